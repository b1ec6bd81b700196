// DrawFileWatcher: tells when the draw file on show has changed on disk, once per burst of
// changes, so that the table can follow edits made in the text editor.
//
// It watches the file and its folder, since editors save by writing a new file and
// renaming it over the old one, which ends a watch on the file itself. A burst ends when
// no change has come for kQuietMs. Then changed() is emitted only if the file exists and
// its stamp differs from the one it was last followed with or told: a file that
// vanished (a cycle would create it again, empty), other files of the folder, or the
// program's own writes tell nothing. A file or folder that cannot be watched (no rights to
// read the folder, a file system without change notices) leaves the watcher silent.
#pragma once

#include <QObject>
#include <filesystem>

#include "env.h"

class QFileSystemWatcher;
class QTimer;

class DrawFileWatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int kQuietMs = 300;

    DrawFileWatcher(ravelo::Env& env, QObject* parent = nullptr);

    // Follows this file from now on, as it was when `stamp` was taken: before the table
    // read it, so that a change made while it was read is told. An empty path follows
    // nothing.
    void follow(const std::filesystem::path& file, const ravelo::FileStamp& stamp);

signals:
    void changed();

private:
    void noticed();
    void settled();
    void watchFile();

    ravelo::Env& env_;
    QFileSystemWatcher* watcher_;
    QTimer* quiet_;
    std::filesystem::path file_;
    ravelo::FileStamp stamp_;
};
