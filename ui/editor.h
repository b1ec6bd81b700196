// Starting the desktop's text editor with one file, for the user to edit draw files. On
// Windows that is Notepad. Elsewhere it is the desktop's default application for
// text/plain as GIO finds it (g_app_info_get_default_for_type), by the desktop's own rules:
// mimeapps.list with its added and removed associations, the desktop entries' syntax,
// field codes and Terminal=true, exactly as `gio mime text/plain` answers. Without one it
// is the first common graphical editor found on PATH, else xdg-open.
//
// The path always reaches the editor as one argument, unchanged: no shell ever sees it.
// GIO reads the desktop's lists once per process and follows their changes on disk.
#pragma once

#include <QString>
#include <functional>

struct EditorCommand {
    // The desktop entry GIO chose ("org.gnome.TextEditor.desktop"); empty for a fallback.
    QString desktopId;
    // The program: the entry's as GIO reads it, or the fallback's full path.
    QString program;
    // A launcher that hands the file on and tells by its exit status whether that
    // worked (xdg-open); a real editor is only watched until it has started.
    bool reportsExit = false;

    bool isNull() const { return program.isEmpty(); }
};

// The editor that startTextEditor() starts; null when there is none.
EditorCommand findTextEditor();

// Starts the editor. Throws ravelo::Error ("无法启动文本编辑器：…") when there is no editor
// or it cannot be started. A launcher that exits with an error later calls `failed`
// with the message for the user, on this thread.
void startTextEditor(const QString& path, std::function<void(const QString&)> failed = {});

// How many launchers started by startTextEditor() have not ended yet.
int launchersRunning();
