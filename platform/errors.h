// Errors raised by the platform layer and by the engine. Each says what went wrong as a
// kind with its values (a path, the system's reason, a text, some figures), so that the
// window words it in the user's language; what() is the English wording.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

enum class ErrorKind {
    Worded,               // the message is the user's text already, worded by the window
    NotAnInteger,         // text: "'<text>' is not a valid integer value"
    CannotOpenFile,       // path, reason: Cannot open file "<path>". <reason>
    CannotCreateFile,     // path, reason: Cannot create file "<path>". <reason>
    CannotWriteSettings,  // path: Unable to write to <path>
    InvalidDrawFileName,  // text: the X text, which names no file in the data folder
    DrawFileTooLarge,     // path, figures {MB the file takes, MB free}
    DrawFileNeedsMemory,  // path, figures {MB the read needs, MB free}
    TallyNeedsMemory,     // path, figures {draws, MB the tally needs, MB free}
    TooManyDraws,         // path: more draws than fit into memory
    FileNeedsMemory,      // path, figures {MB reading it needs, MB free}: a file read whole
};

struct ErrorValues {
    std::string path;  // as the user reads it, in UTF-8
    std::string text;  // a text the user gave, a NUL shown as "\0"
    // Why a file could not be opened or created: the system's words, in the language
    // the system gives them in; or, when notRegularFile, that it is no regular file.
    std::string reason;
    bool notRegularFile = false;
    std::vector<std::uint64_t> figures;
};

class Error : public std::runtime_error {
public:
    // A message the window has worded already.
    explicit Error(const std::string& worded) : std::runtime_error(worded) {}
    Error(ErrorKind kind, ErrorValues values);

    ErrorKind kind() const { return kind_; }
    const ErrorValues& values() const { return values_; }

private:
    ErrorKind kind_ = ErrorKind::Worded;
    ErrorValues values_;
};

// A text that is not an integer.
class ConvertError : public Error {
public:
    explicit ConvertError(std::string_view text);
};

// A file that cannot be opened or read.
class FileOpenError : public Error {
public:
    FileOpenError(std::string path, std::string reason);
    // The file is a folder, a FIFO, a device: anything but a regular file.
    static FileOpenError notRegularFile(std::string path);

private:
    explicit FileOpenError(ErrorValues values);
};

// A file that cannot be created.
class FileCreateError : public Error {
public:
    FileCreateError(std::string path, std::string reason);
};

// A settings file that cannot be written.
class IniWriteError : public Error {
public:
    explicit IniWriteError(std::string path);
};

// The English wording of an error, as what() gives it.
std::string englishMessage(ErrorKind kind, const ErrorValues& values);

// A text for a message: the error box takes it as a C string, so a NUL shows as "\0"
// instead of cutting the message short.
inline std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace ravelo
