#include "editor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

#include "errors.h"

namespace {

[[noreturn]] void fail(const QString& reason, const QString& path) {
    throw ravelo::Error(
        QStringLiteral("无法启动文本编辑器：%1\n%2").arg(reason, path).toStdString());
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

// The keys of one group of an INI-like file (desktop entries, MIME lists), values raw.
QHash<QString, QString> readGroup(const QString& file, const QString& group) {
    QHash<QString, QString> keys;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    QTextStream stream(&in);
    bool inside = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == '[' + group + ']';
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inside || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key)) keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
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
        const QHash<QString, QString> entry = readGroup(file, QStringLiteral("Desktop Entry"));
        // An editor in a terminal cannot be started on its own.
        if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
            entry.value(QStringLiteral("Terminal")) == QLatin1String("true"))
            return {};
        const QString tryExec = unescapeValue(entry.value(QStringLiteral("TryExec")));
        if (!tryExec.isEmpty() && resolveProgram(tryExec).isEmpty()) return {};
        DesktopExec exec = parseDesktopExec(unescapeValue(entry.value(QStringLiteral("Exec"))));
        if (exec.words.isEmpty()) return {};
        EditorCommand command;
        command.program = resolveProgram(exec.words.takeFirst());
        if (command.program.isEmpty()) return {};
        const int fileIndex =
            exec.fileIndex < 0 ? int(exec.words.size()) : std::max(exec.fileIndex - 1, 0);
        command.before = exec.words.mid(0, fileIndex);
        command.after = exec.words.mid(fileIndex);
        return command;
    }
    return {};
}

EditorCommand mimeDefaultEditor() {
    for (const QString& file : mimeListFiles()) {
        const QString ids = readGroup(file, QStringLiteral("Default Applications"))
                                .value(QStringLiteral("text/plain"));
        for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            EditorCommand command = commandFromDesktopEntry(id.trimmed());
            if (!command.isNull()) return command;
        }
    }
    return {};
}

#endif

}  // namespace

DesktopExec parseDesktopExec(const QString& exec) {
    DesktopExec result;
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

    static const QStringList fileCodes{"%f", "%F", "%u", "%U"};
    for (const QString& w : std::as_const(words)) {
        if (fileCodes.contains(w)) {
            if (result.fileIndex < 0) result.fileIndex = int(result.words.size());
            continue;
        }
        // Inside a word: "%%" is a percent sign, any other code is dropped.
        QString literal;
        bool dropped = false;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] == QLatin1Char('%') && i + 1 < w.size()) {
                if (w[++i] == QLatin1Char('%'))
                    literal += QLatin1Char('%');
                else
                    dropped = true;
            } else {
                literal += w[i];
            }
        }
        if (!(dropped && literal.isEmpty())) result.words << literal;
    }
    return result;
}

EditorCommand findTextEditor() {
#ifdef Q_OS_WIN
    return {QStringLiteral("notepad.exe"), {}, {}};
#else
    EditorCommand command = mimeDefaultEditor();
    if (!command.isNull()) return command;
    static const char* const kEditors[] = {"gnome-text-editor", "gedit", "kate",    "kwrite",
                                           "mousepad",          "pluma", "xed",     "featherpad",
                                           "leafpad",           "geany", "xdg-open"};
    for (const char* name : kEditors) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) return {program, {}, {}};
    }
    return {};
#endif
}

void startTextEditor(const QString& path) {
    const EditorCommand editor = findTextEditor();
    if (editor.isNull()) fail(QStringLiteral("找不到文本编辑器。"), path);
    QProcess process;
    process.setProgram(editor.program);
    process.setArguments(editor.before + QStringList{QDir::toNativeSeparators(path)} +
                         editor.after);
    if (!process.startDetached())
        fail(editor.program + QStringLiteral("：") + process.errorString(), path);
}
