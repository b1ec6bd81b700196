#include "messageboxes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "enginetexts.h"

void MessageBoxWarnings::warning(const std::string& caption, const std::string& text) {
    if (muted) return;
    QString shown = engineText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, engineText(caption), shown, QMessageBox::Ok, nullptr);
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
        return QCoreApplication::translate("ErrorReport", "内存不足，操作未能完成，已停止。");
    }
    return QCoreApplication::translate("ErrorReport", "操作因意外错误而停止（%1）。")
        .arg(QString::fromUtf8(error.what()));
}

QString unknownErrorText() { return QCoreApplication::translate("ErrorReport", "未知错误"); }

QString noProgramFolderText() {
    return QCoreApplication::translate("ErrorReport",
                                       "找不到程序所在的文件夹，因此不知道数据文件夹在哪里。"
                                       "Ravelo 停止运行，没有读写任何文件。");
}
