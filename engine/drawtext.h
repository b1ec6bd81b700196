// Reading a draw line's fields for adding and checking draws (their places are
// tallyshape.h's), and what a plain issue is.
#pragma once

#include <cstddef>
#include <string_view>

#include "tallyshape.h"
#include "textfile.h"

namespace ravelo {

// A line with fewer characters has no whole number field.
inline constexpr std::size_t kDrawLineChars = shape::kNumberFirst + shape::kNumberLength;

// Characters (code points) in UTF-8 text.
inline std::size_t charCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Seven ASCII digits: an issue that counts on, so that order and gaps can be told.
inline bool isPlainIssue(std::string_view issue) {
    if (issue.size() != shape::kIssueLength) return false;
    for (const char c : issue)
        if (c < '0' || c > '9') return false;
    return true;
}

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace ravelo
