// DrawFileWatcher: tells when the draw file on show has changed on disk, once per burst of
// changes, so that the table can follow edits made in the text editor.
//
// It watches the file and its folder, since editors save by writing a new file and
// renaming it over the old one, which ends a watch on the file itself. Every notice is
// checked against the file's own stamp, so that changes to other files of the folder
// neither start nor prolong the wait: a burst is the file's own, and ends when the file
// has not changed for kQuietMs. Then changed() is emitted only if the file exists and
// its stamp differs from the one it was last followed with or told: a file that vanished
// (a cycle would create it again, empty), other files of the folder, or the program's own
// writes tell nothing. Where the system refuses a watch (its watches used up, a file system
// without change notices, a folder that cannot be listed) or Qt cannot name the path
// (see qtPath), the file's stamp is checked every kPollMs instead, so the table never
// stops following its file.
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
    static constexpr int kPollMs = 2000;

    DrawFileWatcher(ravelo::Env& env, QObject* parent = nullptr);

    // Follows this file from now on, as it was when `stamp` was taken: before the table
    // read it, so that a change made while it was read is told. An empty path follows
    // nothing.
    void follow(const std::filesystem::path& file, const ravelo::FileStamp& stamp);

    // Whether the stamp is checked on a timer, because a watch was refused.
    bool polling() const;

signals:
    void changed();

protected:
    // Asks the system to watch the path; false when it refuses.
    virtual bool addWatch(const QString& path);

private:
    void noticed();
    void settled();
    void watchFile();
    void watch(const std::filesystem::path& path);

    ravelo::Env& env_;
    QFileSystemWatcher* watcher_;
    QTimer* quiet_;
    QTimer* poll_;
    std::filesystem::path file_;
    ravelo::FileStamp stamp_;  // as last followed or told
    ravelo::FileStamp seen_;   // as at the last notice
};
