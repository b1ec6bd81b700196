// libFuzzer target for the text decoders and the line splitter on large inputs, which the
// fuzzers' 64 KB input cap would otherwise never reach: buffer growth in the decoders,
// the splitter's counting passes, the eight-byte ASCII scans, iconv's chunking.
//
// Input: a scale byte, a head byte, then the body. The body's first `head` bytes (head
// byte modulo the body's size) are written once, the rest is repeated 2^(scale % 24)
// times after them, up to 2 MB in all: a byte-order mark or a GB18030 line ahead of a
// long run of draws.
//
// Checked on the whole: decodeTextLines gives valid UTF-8 whose lines cover it exactly,
// one line break between lines and at most one at the end, none inside a line; valid
// UTF-8 without a mark is not changed; decodeIni and encodeIni give back every byte.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "iniencoding.h"
#include "textfile.h"

namespace {

constexpr std::size_t kLimit = std::size_t{2} << 20;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Well-formed UTF-8 by the Unicode table of byte ranges.
bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        std::size_t len = 1;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if (!isContinuation(p[i + k])) return false;
        i += len;
    }
    return true;
}

bool isBreak(std::string_view s) { return s == "\r\n" || s == "\n" || s == "\r"; }

void checkLines(const ravelo::TextLines& decoded) {
    const std::string_view text = decoded.text;
    CHECK(validUtf8(text));
    std::size_t pos = 0;
    for (std::size_t i = 0; i < decoded.lines.size(); ++i) {
        const std::string_view line = decoded.lines[i];
        CHECK(line.data() >= text.data() && line.data() + line.size() <= text.data() + text.size());
        const auto begin = static_cast<std::size_t>(line.data() - text.data());
        if (i == 0) {
            CHECK(begin == 0);
        } else {
            CHECK(isBreak(text.substr(pos, begin - pos)));
            // "\r" then "\n" would have been one break.
            CHECK(!(begin - pos == 1 && text[pos] == '\r' && begin < text.size() &&
                    text[begin] == '\n'));
        }
        CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        pos = begin + line.size();
    }
    const std::string_view rest = text.substr(pos);
    CHECK(decoded.lines.empty() ? text.empty() : rest.empty() || isBreak(rest));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t repeat = std::size_t{1} << (data[0] % 24);
    const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t head = data[1] % body.size();
    const std::string_view unit = body.substr(head);

    std::string bytes(body.substr(0, head));
    if (!unit.empty()) {
        const std::size_t times = std::min(repeat, (kLimit - bytes.size()) / unit.size() + 1);
        bytes.reserve(bytes.size() + times * unit.size());
        for (std::size_t i = 0; i < times; ++i) bytes.append(unit);
    }

    const ravelo::IniText ini = ravelo::decodeIni(bytes);
    CHECK(ravelo::encodeIni(ini) == bytes);

    const bool plain = bytes.compare(0, 3, "\xEF\xBB\xBF") != 0 &&
                       bytes.compare(0, 2, "\xFF\xFE") != 0 &&
                       bytes.compare(0, 2, "\xFE\xFF") != 0 && validUtf8(bytes);
    const std::string copy = plain ? bytes : std::string();
    const ravelo::TextLines decoded = ravelo::decodeTextLines(std::move(bytes));
    if (plain) CHECK(decoded.text == copy);
    checkLines(decoded);
    return 0;
}
