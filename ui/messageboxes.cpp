#include "messageboxes.h"

#include <QMessageBox>

void MessageBoxWarnings::warning(const std::string& caption, const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), shown, QMessageBox::Ok,
                    nullptr);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showErrorReport(QWidget* owner, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ravelo"), message, QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
