// Reading a draw line's fields for adding and checking draws: where the issue and the
// number stand (characters, not bytes, as the table reads them) and what a plain issue is.
#pragma once

#include <cstddef>
#include <string_view>

#include "textfile.h"

namespace ravelo {

inline constexpr std::size_t kIssueChars = 7;   // characters 0..6
inline constexpr std::size_t kNumberAt = 8;     // after one separator
inline constexpr std::size_t kNumberChars = 2;  // characters 8 and 9
inline constexpr std::size_t kDrawLineChars = kNumberAt + kNumberChars;

inline std::string_view issueField(std::string_view line) { return utf8Mid(line, 0, kIssueChars); }
inline std::string_view numberField(std::string_view line) {
    return utf8Mid(line, kNumberAt, kNumberChars);
}

// Characters (code points) in UTF-8 text.
inline std::size_t charCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Seven ASCII digits: an issue that counts on, so that order and gaps can be told.
inline bool isPlainIssue(std::string_view issue) {
    if (issue.size() != kIssueChars) return false;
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
