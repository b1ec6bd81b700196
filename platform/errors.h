// Error kinds raised by our stand-ins for the platform services. Each carries the
// message the user sees in the error box, worded as the platform words it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ravelo {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not an integer: "'<text>' is not a valid integer value".
class ConvertError : public Error {
public:
    using Error::Error;
};

// A file that cannot be opened or read: Cannot open file "<path>". <reason>
class FileOpenError : public Error {
public:
    using Error::Error;
};

// A file that cannot be created: Cannot create file "<path>". <reason>
class FileCreateError : public Error {
public:
    using Error::Error;
};

// A settings file that cannot be written: "Unable to write to <path>".
class IniWriteError : public Error {
public:
    using Error::Error;
};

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
