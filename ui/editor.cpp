#include "editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "errors.h"

#ifndef Q_OS_WIN
// GIO's headers name a struct member "signals", which Qt's headers made a keyword.
#undef signals
#include <gio/gio.h>
#endif

namespace {

QString message(const QString& reason, const QString& path) {
    return QCoreApplication::translate("Editor", "无法启动文本编辑器：%1\n%2").arg(reason, path);
}

// A program's name and what went wrong with it.
QString programSaid(const QString& program, const QString& reason) {
    return QCoreApplication::translate("Editor", "%1：%2").arg(program, reason);
}

[[noreturn]] void fail(const QString& reason, const QString& path) {
    throw ravelo::Error(message(reason, path).toStdString());
}

#ifndef Q_OS_WIN

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, Unref>;
using File = std::unique_ptr<GFile, Unref>;

// A lookup of the desktop's default on a thread of its own, and what it found; shared
// with the thread, which may outlive the wait.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    GAppInfo* found = nullptr;
};

// The desktop's default for text/plain; null when it has none that can run here. GIO
// reads the lists and entries with plain blocking reads, and a FIFO among them would stop
// it for good: a lookup that has not answered within a few seconds counts as none, and
// while it stays stopped (holding GIO's lock) no other is started.
AppInfo desktopDefault() {
    static std::shared_ptr<Lookup> stopped;
    if (stopped) {
        const std::lock_guard<std::mutex> lock(stopped->mutex);
        if (!stopped->finished) return nullptr;
    }
    stopped.reset();
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup] {
        GAppInfo* found = g_app_info_get_default_for_type("text/plain", FALSE);
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->finished = true;
        if (lookup->abandoned) {
            if (found) g_object_unref(found);
        } else {
            lookup->found = found;
        }
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    if (!lookup->done.wait_for(lock, std::chrono::seconds(3), [&] { return lookup->finished; })) {
        lookup->abandoned = true;
        stopped = lookup;
        return nullptr;
    }
    return AppInfo(lookup->found);
}

// The program as the entry's command line names it (GIO's own executable keeps the quotes
// of a quoted program).
QString programOf(GAppInfo* app) {
    const char* commandLine = g_app_info_get_commandline(app);
    gchar** words = nullptr;
    QString program;
    if (commandLine && g_shell_parse_argv(commandLine, nullptr, &words, nullptr)) {
        program = QFile::decodeName(words[0]);
        g_strfreev(words);
    } else if (const char* executable = g_app_info_get_executable(app)) {
        program = QFile::decodeName(executable);
    }
    return program;
}

// GIO builds the command line from the entry (field codes, a terminal where it asks for
// one) and starts it without a shell; a program that cannot be started is reported here.
void launch(GAppInfo* app, const QString& path) {
    const File file(g_file_new_for_path(QFile::encodeName(path).constData()));
    GList files{file.get(), nullptr, nullptr};
    GError* error = nullptr;
    if (g_app_info_launch(app, &files, nullptr, &error)) return;
    const QString reason = QString::fromUtf8(error->message);
    g_error_free(error);
    fail(programSaid(programOf(app), reason), path);
}

// Launchers that are still running; never owned by a window, whose end would kill them.
QList<QProcess*>& runningLaunchers() {
    static QList<QProcess*> launchers;
    return launchers;
}

#endif

// What is started when the desktop names no editor.
EditorCommand fallbackEditor() {
#ifdef Q_OS_WIN
    return {{}, QStringLiteral("notepad.exe"), false};
#else
    static const char* const kEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                           "mousepad",          "pluma", "xed",  "featherpad",
                                           "leafpad",           "geany"};
    for (const char* name : kEditors) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) return {{}, program, false};
    }
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) return {{}, launcher, true};
    return {};
#endif
}

}  // namespace

EditorCommand findTextEditor() {
#ifndef Q_OS_WIN
    if (const AppInfo app = desktopDefault())
        return {QString::fromUtf8(g_app_info_get_id(app.get())), programOf(app.get()), false};
#endif
    return fallbackEditor();
}

int launchersRunning() {
#ifdef Q_OS_WIN
    return 0;
#else
    return int(runningLaunchers().size());
#endif
}

void startTextEditor(const QString& path, std::function<void(const QString&)> failed) {
#ifndef Q_OS_WIN
    if (const AppInfo app = desktopDefault()) {
        launch(app.get(), path);
        return;
    }
#endif
    const EditorCommand editor = fallbackEditor();
    if (editor.isNull()) fail(QCoreApplication::translate("Editor", "找不到文本编辑器。"), path);
    const QStringList arguments{QDir::toNativeSeparators(path)};
#ifndef Q_OS_WIN
    if (editor.reportsExit) {
        auto* process = new QProcess;
        process->setProgram(editor.program);
        process->setArguments(arguments);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted()) {
            const QString reason = process->errorString();
            delete process;
            fail(programSaid(editor.program, reason), path);
        }
        runningLaunchers().append(process);
        const QString program = QFileInfo(editor.program).fileName();
        // Its own words say best what was missing; the end of them is enough, and all of
        // them may be long when it runs the editor itself.
        auto said = std::make_shared<QByteArray>();
        QObject::connect(process, &QProcess::readyReadStandardError, process, [process, said] {
            said->append(process->readAllStandardError());
            if (said->size() > 4096) *said = said->right(4096);
        });
        QObject::connect(
            process, &QProcess::finished, process,
            [process, program, path, failed, said](int code, QProcess::ExitStatus status) {
                runningLaunchers().removeOne(process);
                process->deleteLater();
                if (status == QProcess::NormalExit && code == 0) return;
                said->append(process->readAllStandardError());
                const QStringList lines =
                    QString::fromLocal8Bit(*said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                QString reason =
                    status == QProcess::NormalExit
                        ? QCoreApplication::translate("Editor", "%1 以代码 %2 退出。")
                              .arg(program)
                              .arg(code)
                        : QCoreApplication::translate("Editor", "%1 异常终止。").arg(program);
                if (!lines.isEmpty()) reason += QLatin1Char(' ') + lines.last().trimmed().left(300);
                if (failed) failed(message(reason, path));
            });
        return;
    }
#else
    Q_UNUSED(failed);  // Notepad is started detached and reports nothing back
#endif
    QProcess process;
    process.setProgram(editor.program);
    process.setArguments(arguments);
    if (!process.startDetached()) fail(programSaid(editor.program, process.errorString()), path);
}
