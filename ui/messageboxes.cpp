#include "messageboxes.h"

#include <QMessageBox>

void MessageBoxWarnings::warning(const std::string& caption, const std::string& text) {
    if (muted) return;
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

QString unexpectedErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        return QStringLiteral("Not enough memory to finish the operation; it was stopped.");
    }
    return QStringLiteral("The operation was stopped by an unexpected error (%1).")
        .arg(QString::fromUtf8(error.what()));
}
