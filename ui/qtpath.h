// Paths at the border to Qt. Our paths are the system's own (bytes on POSIX); Qt's file
// classes take text, which on POSIX is turned back into bytes by the locale's encoding.
// A name whose bytes are not valid there (a GBK folder under a UTF-8 locale) comes back
// as other bytes, and Qt would act on another file. So every path goes to Qt through
// qtPath, and an action that gets nothing says it cannot, instead of guessing.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

// The path as Qt's file classes take it, or nothing when Qt would name another file.
std::optional<QString> qtPath(const std::filesystem::path& path);

// The path for showing only: every valid part as it is, the rest as U+FFFD.
QString shownPath(const std::filesystem::path& path);

// Qt's path back in the system's form; nothing when that form names another file.
std::optional<std::filesystem::path> fromQtPath(const QString& path);
