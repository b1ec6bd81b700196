// Starting the desktop's text editor with one file, for the user to edit draw files. On
// Windows that is Notepad. Elsewhere it is the application that the desktop's MIME
// defaults name for text/plain (mimeapps.list, then defaults.list, searched after the XDG
// base directory rules), else the first common graphical editor found on PATH.
//
// The path always reaches the editor as one argument, unchanged: no shell ever sees it.
#pragma once

#include <QString>
#include <QStringList>

struct EditorCommand {
    QString program;
    QStringList before;  // arguments ahead of the file
    QStringList after;   // arguments behind it
    bool isNull() const { return program.isEmpty(); }
};

// The editor that startTextEditor() starts; null when there is none.
EditorCommand findTextEditor();

// Starts the editor detached. Throws ravelo::Error ("无法启动文本编辑器…") when there is
// no editor or it cannot be started.
void startTextEditor(const QString& path);

// A desktop entry's Exec value as words, quoting resolved; the file goes where its field
// code (%f, %F, %u or %U) stood, at fileIndex, or after all words when fileIndex is -1.
// Other field codes are dropped.
struct DesktopExec {
    QStringList words;
    int fileIndex = -1;
};
DesktopExec parseDesktopExec(const QString& exec);
