#include "editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "env.h"
#include "errors.h"
#include "inifile.h"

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

QString envOr(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList envList(const char* name, const QString& fallback) {
    return envOr(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString configHome() { return envOr("XDG_CONFIG_HOME", QDir::homePath() + "/.config"); }
QString dataHome() { return envOr("XDG_DATA_HOME", QDir::homePath() + "/.local/share"); }
QStringList configDirs() { return envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")); }
QStringList dataDirs() {
    return envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The MIME association files, most important first.
QStringList mimeListFiles() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                                     .toLower()
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList files;
    const auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : desktops) files << folder + '/' + desktop + "-mimeapps.list";
        files << folder + "/mimeapps.list";
    };
    addFolder(configHome());
    for (const QString& folder : configDirs()) addFolder(folder);
    addFolder(dataHome() + "/applications");
    for (const QString& folder : dataDirs()) addFolder(folder + "/applications");
    files << dataHome() + "/applications/defaults.list";
    for (const QString& folder : dataDirs()) files << folder + "/applications/defaults.list";
    return files;
}

// A desktop entry or MIME list through our INI layer: only a regular file is read, and
// without blocking; a missing or unreadable one holds nothing.
std::string readListFile(const QString& file) {
    try {
        return ravelo::systemEnv()
            .readFile(std::filesystem::path(QFile::encodeName(file).toStdString()))
            .bytes;
    } catch (const ravelo::Error&) {
        return {};
    }
}

// The value as written: desktop entries quote and escape in their own way.
QString valueIn(const std::string& content, const char* group, const QString& key) {
    const std::optional<std::string> value =
        ravelo::IniFile::findRawValue(content, group, key.toStdString());
    return value ? QString::fromUtf8(value->data(), qsizetype(value->size())) : QString();
}

// The desktop entry string escapes: \s \n \t \r \\.
QString unescapeValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch != QLatin1Char('\\') || i + 1 == value.size()) {
            out += ch;
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(next);
    }
    return out;
}

QString resolveProgram(const QString& program) {
    if (program.isEmpty()) return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isAbsolute() && info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

EditorCommand commandFromDesktopEntry(const QString& id) {
    QStringList folders{dataHome() + "/applications"};
    for (const QString& folder : dataDirs()) folders << folder + "/applications";
    for (const QString& folder : folders) {
        const QString file = folder + '/' + id;
        if (!QFileInfo::exists(file)) continue;
        const std::string entry = readListFile(file);
        const auto value = [&](const char* key) {
            return unescapeValue(valueIn(entry, "Desktop Entry", QLatin1String(key)));
        };
        // An editor in a terminal cannot be started on its own.
        if (value("Hidden") == QLatin1String("true") || value("Terminal") == QLatin1String("true"))
            return {};
        const QString tryExec = value("TryExec");
        if (!tryExec.isEmpty() && resolveProgram(tryExec).isEmpty()) return {};
        EditorCommand command = commandFromExec(value("Exec"), value("Icon"), value("Name"), file);
        command.program = resolveProgram(command.program);
        if (command.program.isEmpty()) return {};
        return command;
    }
    return {};
}

EditorCommand mimeDefaultEditor() {
    for (const QString& file : mimeListFiles()) {
        const QString ids =
            valueIn(readListFile(file), "Default Applications", QStringLiteral("text/plain"));
        for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            EditorCommand command = commandFromDesktopEntry(id.trimmed());
            if (!command.isNull()) return command;
        }
    }
    return {};
}

// Launchers that are still running; never owned by a window, whose end would kill them.
QList<QProcess*>& runningLaunchers() {
    static QList<QProcess*> launchers;
    return launchers;
}

#endif

// Splits an Exec value into words: blanks separate them, double quotes group them, and
// inside quotes a backslash takes the next character as it is.
QStringList execWords(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar ch = exec[i];
        if (quoted) {
            if (ch == QLatin1Char('"'))
                quoted = false;
            else if (ch == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec[++i];
            else
                word += ch;
        } else if (ch == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words << word;
    return words;
}

}  // namespace

QStringList EditorCommand::argumentsFor(const QString& file) const {
    QStringList words;
    for (const EditorArgument& argument : arguments) {
        QString word = argument.text;
        if (argument.fileAt >= 0) word.insert(argument.fileAt, file);
        words << word;
    }
    return words;
}

EditorCommand commandFromExec(const QString& exec, const QString& icon, const QString& name,
                              const QString& location) {
    EditorCommand command;
    bool fileSeen = false;
    bool first = true;
    for (const QString& word : execWords(exec)) {
        if (first) {
            command.program = word;
            first = false;
            continue;
        }
        if (word == QLatin1String("%i")) {
            if (!icon.isEmpty())
                command.arguments << EditorArgument{"--icon"} << EditorArgument{icon};
            continue;
        }
        // The codes of the word in turn; the file's own code counts once in the whole line.
        EditorArgument argument;
        bool onlyCodes = !word.isEmpty();
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                argument.text += word[i];
                onlyCodes = false;
                continue;
            }
            const char code = word[++i].toLatin1();
            if (code == '%') {
                argument.text += QLatin1Char('%');
                onlyCodes = false;
            } else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
                if (!fileSeen) argument.fileAt = argument.text.size();
                fileSeen = true;
            } else if (code == 'c') {
                argument.text += name;
            } else if (code == 'k') {
                argument.text += location;
            }
            // %d %D %n %N %v %m are deprecated, %i belongs on its own, the rest is reserved:
            // all of them are dropped.
        }
        // A word made of codes that stand for nothing is no argument.
        if (onlyCodes && argument.text.isEmpty() && argument.fileAt < 0) continue;
        command.arguments << argument;
    }
    if (!fileSeen && !command.program.isEmpty()) command.arguments << EditorArgument{{}, 0};
    return command;
}

EditorCommand findTextEditor() {
#ifdef Q_OS_WIN
    return {QStringLiteral("notepad.exe"), {EditorArgument{{}, 0}}, false};
#else
    EditorCommand command = mimeDefaultEditor();
    if (!command.isNull()) return command;
    static const char* const kEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                           "mousepad",          "pluma", "xed",  "featherpad",
                                           "leafpad",           "geany"};
    for (const char* name : kEditors) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) return {program, {EditorArgument{{}, 0}}, false};
    }
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty()) return {launcher, {EditorArgument{{}, 0}}, true};
    return {};
#endif
}

int launchersRunning() {
#ifdef Q_OS_WIN
    return 0;
#else
    return int(runningLaunchers().size());
#endif
}

void startTextEditor(const QString& path, std::function<void(const QString&)> failed) {
    const EditorCommand editor = findTextEditor();
    if (editor.isNull()) fail(QCoreApplication::translate("Editor", "找不到文本编辑器。"), path);
    const QStringList arguments = editor.argumentsFor(QDir::toNativeSeparators(path));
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
