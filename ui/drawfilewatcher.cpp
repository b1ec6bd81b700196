#include "drawfilewatcher.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include "messageboxes.h"
#include "qtpath.h"

DrawFileWatcher::DrawFileWatcher(ravelo::Env& env, QObject* parent)
    : QObject(parent),
      env_(env),
      watcher_(new QFileSystemWatcher(this)),
      quiet_(new QTimer(this)),
      poll_(new QTimer(this)) {
    quiet_->setSingleShot(true);
    quiet_->setInterval(kQuietMs);
    poll_->setInterval(kPollMs);
    // Each handler inside the error report: a notice that runs out of memory is shown
    // and the table stays as it was.
    const auto reported = [this](void (DrawFileWatcher::*handler)()) {
        return [this, handler] { reportErrors(nullptr, [&] { (this->*handler)(); }); };
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, reported(&DrawFileWatcher::noticed));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
            reported(&DrawFileWatcher::noticed));
    connect(poll_, &QTimer::timeout, this, reported(&DrawFileWatcher::noticed));
    connect(quiet_, &QTimer::timeout, this, reported(&DrawFileWatcher::settled));
}

bool DrawFileWatcher::polling() const { return poll_->isActive(); }

bool DrawFileWatcher::addWatch(const QString& path) { return watcher_->addPath(path); }

void DrawFileWatcher::watch(const std::filesystem::path& path) {
    const std::optional<QString> text = qtPath(path);
    if (!text || !addWatch(*text)) poll_->start();
}

void DrawFileWatcher::follow(const std::filesystem::path& file, const ravelo::FileStamp& stamp) {
    if (file != file_) {
        quiet_->stop();
        poll_->stop();
        const QStringList watched = watcher_->files() + watcher_->directories();
        if (!watched.isEmpty()) watcher_->removePaths(watched);
        file_ = file;
        if (!file_.empty()) watch(file_.parent_path());
    }
    if (file_.empty()) return;
    stamp_ = stamp;
    seen_ = stamp_;
    watchFile();
}

void DrawFileWatcher::watchFile() {
    // A watch ends when its file is removed or replaced; the new file needs one of its own.
    const std::optional<QString> path = qtPath(file_);
    if (path && watcher_->files().contains(*path)) return;
    if (env_.stamp(file_).exists) watch(file_);
}

void DrawFileWatcher::noticed() {
    if (file_.empty()) return;
    // Only the file's own changes start the wait or make it longer: another file of the
    // folder saved again and again must not keep this one from being followed.
    const ravelo::FileStamp now = env_.stamp(file_);
    if (now == seen_) return;
    seen_ = now;
    watchFile();
    quiet_->start();
}

void DrawFileWatcher::settled() {
    const ravelo::FileStamp now = env_.stamp(file_);
    if (now != seen_) {
        // Changed again since the last notice, which has not come yet: wait on.
        seen_ = now;
        quiet_->start();
        return;
    }
    if (!now.exists || now == stamp_) return;
    stamp_ = now;
    emit changed();
}
