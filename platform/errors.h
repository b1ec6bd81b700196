// Error kinds raised by our stand-ins for the platform services. Each carries the
// message the user sees in the error box, worded as the platform words it.
#pragma once

#include <stdexcept>
#include <string>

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

}  // namespace ravelo
