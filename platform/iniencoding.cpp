#include "iniencoding.h"

#include <cstdint>
#include <utility>

#include "utf8.h"

namespace ravelo {

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    char bytes[4];
    out.append(bytes, putUtf8(bytes, cp));
}

void putUnit(std::string& out, std::uint32_t unit, bool big) {
    const char hi = static_cast<char>(unit >> 8);
    const char lo = static_cast<char>(unit & 0xFF);
    out += big ? hi : lo;
    out += big ? lo : hi;
}

// The code point of the UTF-8 sequence at text[i], surrogates allowed; advances i. A
// byte that starts no well-formed sequence gives U+FFFD and is passed alone.
std::uint32_t nextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t len = 0;
    std::uint32_t cp = 0, min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    }
    if (len == 0 || i + len > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (!isContinuation(byte(i + k))) {
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

}  // namespace

IniText decodeIni(std::string bytes) {
    IniText result;
    const bool little = bytes.compare(0, kUtf16LeMark.size(), kUtf16LeMark) == 0;
    const bool big = bytes.compare(0, kUtf16BeMark.size(), kUtf16BeMark) == 0;
    if (!little && !big) {
        result.text = std::move(bytes);
        return result;
    }
    result.encoding = big ? IniEncoding::Utf16BE : IniEncoding::Utf16LE;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
    const std::size_t units = (bytes.size() - 2) / 2;
    if ((bytes.size() - 2) % 2 != 0) result.tail = bytes.substr(bytes.size() - 1);
    const auto unitAt = [&](std::size_t k) { return utf16UnitAt(p, k, big); };
    result.text.reserve(units * 3 / 2);
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t u = unitAt(k);
        if (isHighSurrogate(u) && k + 1 < units) {
            const std::uint32_t next = unitAt(k + 1);
            if (isLowSurrogate(next)) {
                u = fromSurrogates(u, next);
                ++k;
            }
        }
        appendUtf8(result.text, u);
    }
    return result;
}

std::string encodeIni(const IniText& text) {
    if (text.encoding == IniEncoding::Bytes) return text.text + text.tail;
    const bool big = text.encoding == IniEncoding::Utf16BE;
    std::string out(big ? kUtf16BeMark : kUtf16LeMark);
    out.reserve(2 + text.text.size() * 2 + text.tail.size());
    for (std::size_t i = 0; i < text.text.size();) {
        const std::uint32_t cp = nextCodePoint(text.text, i);
        if (cp >= 0x10000) {
            putUnit(out, 0xD800 + ((cp - 0x10000) >> 10), big);
            putUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), big);
        } else {
            putUnit(out, cp, big);
        }
    }
    out += text.tail;
    return out;
}

}  // namespace ravelo
