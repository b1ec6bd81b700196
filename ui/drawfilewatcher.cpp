#include "drawfilewatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

DrawFileWatcher::DrawFileWatcher(ravelo::Env& env, QObject* parent)
    : QObject(parent), env_(env), watcher_(new QFileSystemWatcher(this)), quiet_(new QTimer(this)) {
    quiet_->setSingleShot(true);
    quiet_->setInterval(kQuietMs);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DrawFileWatcher::noticed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DrawFileWatcher::noticed);
    connect(quiet_, &QTimer::timeout, this, &DrawFileWatcher::settled);
}

void DrawFileWatcher::follow(const std::filesystem::path& file, const ravelo::FileStamp& stamp) {
    if (file != file_) {
        quiet_->stop();
        const QStringList watched = watcher_->files() + watcher_->directories();
        if (!watched.isEmpty()) watcher_->removePaths(watched);
        file_ = file;
        if (!file_.empty()) watcher_->addPath(QFileInfo(file_.parent_path()).filePath());
    }
    if (file_.empty()) return;
    stamp_ = stamp;
    watchFile();
}

void DrawFileWatcher::watchFile() {
    // A watch ends when its file is removed or replaced; the new file needs one of its own.
    const QString path = QFileInfo(file_).filePath();
    if (!watcher_->files().contains(path) && QFileInfo::exists(path)) watcher_->addPath(path);
}

void DrawFileWatcher::noticed() {
    if (file_.empty()) return;
    watchFile();
    quiet_->start();
}

void DrawFileWatcher::settled() {
    const ravelo::FileStamp now = env_.stamp(file_);
    if (!now.exists || now == stamp_) return;
    stamp_ = now;
    emit changed();
}
