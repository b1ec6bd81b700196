#include "qtpath.h"

#include <QDir>
#include <QFile>

std::optional<QString> qtPath(const std::filesystem::path& path) {
#ifdef _WIN32
    // Both sides are UTF-16.
    return QString::fromStdWString(path.native());
#else
    const QByteArray bytes = QByteArray::fromStdString(path.native());
    QString text = QFile::decodeName(bytes);
    if (QFile::encodeName(text) != bytes) return std::nullopt;
    return text;
#endif
}

QString shownPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::optional<std::filesystem::path> fromQtPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    const QByteArray bytes = QFile::encodeName(path);
    if (QFile::decodeName(bytes) != path) return std::nullopt;
    return std::filesystem::path(bytes.toStdString());
#endif
}
