#include "intconv.h"

#include <cstdint>
#include <string>

#include "errors.h"

namespace ravelo {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<int> tryStrToInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Only the space is skipped; a leading tab already makes the text invalid.
    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return std::nullopt;

    if (hex) {
        // Hexadecimal is read as an unsigned 32-bit pattern, so $80000000..$FFFFFFFF
        // come out negative and a sign negates the pattern.
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) return std::nullopt;
            if (significant > 0 || d != 0) {
                if (++significant > 8) return std::nullopt;
            }
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative) value = 0u - value;
        return static_cast<int>(value);
    }

    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the range, so
    // long runs of digits cannot overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

int strToInt(std::string_view text) {
    if (auto value = tryStrToInt(text)) return *value;
    throw ConvertError(text);
}

}  // namespace ravelo
