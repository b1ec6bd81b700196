#include "messageboxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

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

namespace {

// The context of the texts of the error box.
struct ErrorReport {
    Q_DECLARE_TR_FUNCTIONS(ErrorReport)
};

QString utf8(const std::string& text) { return QString::fromStdString(text); }

QString figure(const ravelo::ErrorValues& values, std::size_t i) {
    return i < values.figures.size() ? QString::number(values.figures[i]) : QStringLiteral("?");
}

}  // namespace

QString errorText(const ravelo::Error& error) {
    using ravelo::ErrorKind;
    const ravelo::ErrorValues& v = error.values();
    const QString path = utf8(v.path);
    // The system's words are its own, in its language; ours say what kind of file it is.
    const QString reason = v.notRegularFile ? ErrorReport::tr("不是普通文件") : utf8(v.reason);
    switch (error.kind()) {
        case ErrorKind::Worded:
            break;
        case ErrorKind::NotAnInteger:
            return ErrorReport::tr("'%1' 不是有效的整数值").arg(utf8(v.text));
        case ErrorKind::CannotOpenFile:
            return ErrorReport::tr("无法打开文件 \"%1\"。%2").arg(path, reason);
        case ErrorKind::CannotCreateFile:
            return ErrorReport::tr("无法创建文件 \"%1\"。%2").arg(path, reason);
        case ErrorKind::CannotWriteSettings:
            return ErrorReport::tr("无法写入 %1").arg(path);
        case ErrorKind::InvalidDrawFileName:
            return ErrorReport::
                tr("数据文件名 \"%1.dat\" 无效：X 值不能含有 \"/\"、\"\\\"、\":\"、\"..\" 或 NUL。")
                    .arg(utf8(v.text));
        case ErrorKind::DrawFileTooLarge:
            return ErrorReport::tr("数据文件 \"%1\" 有 %2 MB，但可用内存只有 %3 MB。")
                .arg(path, figure(v, 0), figure(v, 1));
        case ErrorKind::DrawFileNeedsMemory:
            return ErrorReport::tr("读取数据文件 \"%1\" 约需 %2 MB 内存，但可用内存只有 %3 MB。")
                .arg(path, figure(v, 0), figure(v, 1));
        case ErrorKind::TallyNeedsMemory:
            return ErrorReport::tr(
                       "数据文件 \"%1\" 有 %2 期，统计约需 %3 MB 内存，但可用内存只有 %4 MB。")
                .arg(path, figure(v, 0), figure(v, 1), figure(v, 2));
        case ErrorKind::TooManyDraws:
            return ErrorReport::tr("数据文件 \"%1\" 的期数太多，内存容纳不下。").arg(path);
        case ErrorKind::FileNeedsMemory:
            return ErrorReport::tr("读取文件 \"%1\" 约需 %2 MB 内存，但可用内存只有 %3 MB。")
                .arg(path, figure(v, 0), figure(v, 1));
    }
    return QString::fromUtf8(error.what());
}

QString unexpectedErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        return ErrorReport::tr("内存不足，操作未能完成，已停止。");
    }
    return ErrorReport::tr("操作因意外错误而停止（%1）。").arg(QString::fromUtf8(error.what()));
}

QString unknownErrorText() { return ErrorReport::tr("未知错误"); }

QString noProgramFolderText() {
    return ErrorReport::tr(
        "找不到程序所在的文件夹，因此不知道数据文件夹在哪里。"
        "Ravelo 停止运行，没有读写任何文件。");
}

QString currentErrorText() {
    try {
        throw;
    } catch (const ravelo::Error& error) {
        return errorText(error);
    } catch (const std::exception& error) {
        return unexpectedErrorText(error);
    } catch (...) {
        return unknownErrorText();
    }
}

void postErrorReport(QWidget* owner, const QString& message) {
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, [owner = QPointer<QWidget>(owner), message] {
        showErrorReport(owner, message);
        pending = false;
    });
}
