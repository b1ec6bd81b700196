// GB18030 text to UTF-8 through the system's own converter: iconv on POSIX, the
// code-page functions on Windows. The two agree on what a failure looks like: a byte
// that does not start a sequence the converter knows becomes one U+FFFD, and decoding
// goes on with the next byte, so the text after a bad byte survives.
#pragma once

#include <string>
#include <string_view>

#include "utf8.h"

namespace ravelo {

// What does not decode becomes kReplacementUtf8 (utf8.h).
std::string gb18030ToUtf8(std::string_view bytes);

}  // namespace ravelo
