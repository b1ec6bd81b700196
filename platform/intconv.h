// Integer conversion of texts: leading spaces skipped, one optional sign, decimal in
// the 32-bit range or hexadecimal with a "$", "0x" or "0X" prefix (at most 8 significant
// digits, $80000000..$FFFFFFFF wrap to negative). Anything else, trailing blanks
// included, does not convert.
#pragma once

#include <optional>
#include <string_view>

namespace ravelo {

std::optional<int> tryStrToInt(std::string_view text);

// Throws ConvertError "'<text>' is not a valid integer value".
int strToInt(std::string_view text);

}  // namespace ravelo
