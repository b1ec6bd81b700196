// The UTF helpers shared by the readers and writers of draw files and of set.ini: the
// byte-order marks, the replacement character, UTF-8 continuation bytes, UTF-16 units
// and surrogate pairs, and writing a code point as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ravelo {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// U+FFFD, for what does not decode.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// A byte 10xxxxxx, which only follows a lead byte in UTF-8.
inline bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The k-th 16-bit unit of the UTF-16 text at p, in the given byte order.
inline std::uint32_t utf16UnitAt(const unsigned char* p, std::size_t k, bool bigEndian) {
    const unsigned a = p[2 * k], b = p[2 * k + 1];
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
}

inline bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point of a high and a low surrogate.
inline std::uint32_t fromSurrogates(std::uint32_t high, std::uint32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Writes cp's one to four bytes at out and returns the end; surrogates are written as
// their three-byte form, as they are. out must have room for four bytes.
inline char* putUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace ravelo
