#include "errors.h"

#include <utility>

namespace ravelo {

namespace {

std::string figure(const ErrorValues& values, std::size_t i) {
    return i < values.figures.size() ? std::to_string(values.figures[i]) : std::string("?");
}

std::string reason(const ErrorValues& values) {
    return values.notRegularFile ? std::string("Not a regular file") : values.reason;
}

}  // namespace

std::string englishMessage(ErrorKind kind, const ErrorValues& v) {
    switch (kind) {
        case ErrorKind::Worded:
            return v.text;
        case ErrorKind::NotAnInteger:
            return "'" + v.text + "' is not a valid integer value";
        case ErrorKind::CannotOpenFile:
            return "Cannot open file \"" + v.path + "\". " + reason(v);
        case ErrorKind::CannotCreateFile:
            return "Cannot create file \"" + v.path + "\". " + reason(v);
        case ErrorKind::CannotWriteSettings:
            return "Unable to write to " + v.path;
        case ErrorKind::InvalidDrawFileName:
            return "Invalid draw file name \"" + v.text +
                   ".dat\": the X value may not contain \"/\", \"\\\", \":\", \"..\" or NUL.";
        case ErrorKind::DrawFileTooLarge:
            return "The draw file \"" + v.path + "\" is " + figure(v, 0) + " MB large but only " +
                   figure(v, 1) + " MB of memory is free.";
        case ErrorKind::DrawFileNeedsMemory:
            return "The draw file \"" + v.path + "\" needs about " + figure(v, 0) +
                   " MB of memory to be read but only " + figure(v, 1) + " MB is free.";
        case ErrorKind::TallyNeedsMemory:
            return "The draw file \"" + v.path + "\" holds " + figure(v, 0) +
                   " draws; tallying them needs about " + figure(v, 1) + " MB but only " +
                   figure(v, 2) + " MB of memory is free.";
        case ErrorKind::TooManyDraws:
            return "The draw file \"" + v.path + "\" holds more draws than fit into memory.";
        case ErrorKind::FileNeedsMemory:
            return "The file \"" + v.path + "\" needs about " + figure(v, 0) +
                   " MB of memory to be read but only " + figure(v, 1) + " MB is free.";
    }
    return v.text;
}

Error::Error(ErrorKind kind, ErrorValues values)
    : std::runtime_error(englishMessage(kind, values)), kind_(kind), values_(std::move(values)) {}

ConvertError::ConvertError(std::string_view text)
    : Error(ErrorKind::NotAnInteger, ErrorValues{{}, visibleText(text), {}, false, {}}) {}

FileOpenError::FileOpenError(std::string path, std::string reason)
    : Error(ErrorKind::CannotOpenFile,
            ErrorValues{std::move(path), {}, std::move(reason), false, {}}) {}

FileOpenError::FileOpenError(ErrorValues values)
    : Error(ErrorKind::CannotOpenFile, std::move(values)) {}

FileOpenError FileOpenError::notRegularFile(std::string path) {
    return FileOpenError(ErrorValues{std::move(path), {}, {}, true, {}});
}

FileCreateError::FileCreateError(std::string path, std::string reason)
    : Error(ErrorKind::CannotCreateFile,
            ErrorValues{std::move(path), {}, std::move(reason), false, {}}) {}

IniWriteError::IniWriteError(std::string path)
    : Error(ErrorKind::CannotWriteSettings, ErrorValues{std::move(path), {}, {}, false, {}}) {}

}  // namespace ravelo
