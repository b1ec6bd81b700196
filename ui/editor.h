// Starting the desktop's text editor with one file, for the user to edit draw files. On
// Windows that is Notepad. Elsewhere it is the application that the desktop's MIME
// defaults name for text/plain (mimeapps.list, then defaults.list, searched after the XDG
// base directory rules), else the first common graphical editor found on PATH, else
// xdg-open. The desktop entries and MIME lists are read by our INI layer.
//
// The path always reaches the editor as one argument, unchanged: no shell ever sees it.
// Where a desktop entry puts its field code inside a word (--file=%f), the path goes
// into that word, as desktop launchers do.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One argument of an editor's command line; the file's path goes into text at fileAt.
struct EditorArgument {
    QString text;
    qsizetype fileAt = -1;
    bool operator==(const EditorArgument& o) const { return text == o.text && fileAt == o.fileAt; }
};

struct EditorCommand {
    QString program;
    QList<EditorArgument> arguments;  // the file's place is among them
    // A launcher that hands the file on and tells by its exit status whether that
    // worked (xdg-open); a real editor is only watched until it has started.
    bool reportsExit = false;

    bool isNull() const { return program.isEmpty(); }
    QStringList argumentsFor(const QString& file) const;
};

// The editor that startTextEditor() starts; null when there is none.
EditorCommand findTextEditor();

// Starts the editor. Throws ravelo::Error ("无法启动文本编辑器：…") when there is no editor
// or it cannot be started. A launcher that exits with an error later calls `failed`
// with the message for the user, on this thread.
void startTextEditor(const QString& path, std::function<void(const QString&)> failed = {});

// A desktop entry's Exec value, its string escapes already resolved, as a command: words
// split and unquoted by the entry's rules; %f, %u, %F or %U marks the file's place, also
// inside a word, and when there is none the file goes last; %i gives "--icon" and the
// icon, %c the name, %k the entry's location, %% a percent sign; deprecated and unknown
// codes are dropped. The program is the first word as written, not yet looked up.
EditorCommand commandFromExec(const QString& exec, const QString& icon = {},
                              const QString& name = {}, const QString& location = {});

// How many launchers started by startTextEditor() have not ended yet.
int launchersRunning();
