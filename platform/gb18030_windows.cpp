#include <windows.h>

#include <algorithm>

#include "gb18030.h"

namespace ravelo {

namespace {

// GB18030 is code page 54936. Where the system lacks it (Wine has only GBK), 936 still
// decodes the one- and two-byte part, which is all of GBK.
UINT codePage() {
    static const UINT page = ::IsValidCodePage(54936) ? 54936 : 936;
    return page;
}

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isDigit(unsigned char c) { return c >= 0x30 && c <= 0x39; }

// The length of the sequence at p by GB18030's byte ranges alone, 0 when it is malformed or
// cut off. Checking the form here keeps a bad byte from swallowing the next one: the
// code-page functions would replace a lead byte together with whatever follows it.
std::size_t sequenceLength(const unsigned char* p, std::size_t avail) {
    if (p[0] < 0x80) return 1;
    if (!isLead(p[0]) || avail < 2) return 0;
    const unsigned char second = p[1];
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
    if (isDigit(second) && avail >= 4 && isLead(p[2]) && isDigit(p[3])) return 4;
    return 0;
}

// Appends the UTF-8 for well-formed sequences; false (and nothing appended) when the code
// page does not know one of them.
bool appendDecoded(const char* p, std::size_t n, std::wstring& wide, std::string& out) {
    const int len = static_cast<int>(n);
    const int units = ::MultiByteToWideChar(codePage(), MB_ERR_INVALID_CHARS, p, len, nullptr, 0);
    if (units <= 0) return false;
    wide.resize(static_cast<std::size_t>(units));
    ::MultiByteToWideChar(codePage(), MB_ERR_INVALID_CHARS, p, len, wide.data(), units);
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(bytes));
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data() + at, bytes, nullptr, nullptr);
    return true;
}

}  // namespace

std::string gb18030ToUtf8(std::string_view bytes) {
    // Runs of well-formed sequences go to the system in one call each, bounded so that the
    // counts fit an int. A run the code page refuses is redone one sequence at a time.
    constexpr std::size_t kMaxRun = 1 << 20;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string out;
    out.reserve(n + n / 2 + 16);
    std::wstring wide;
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i;
        while (end < n && end - i < kMaxRun) {
            const std::size_t len = sequenceLength(p + end, n - end);
            if (len == 0) break;
            end += len;
        }
        if (end > i && appendDecoded(bytes.data() + i, end - i, wide, out)) {
            i = end;
            continue;
        }
        // One at a time up to the end of the run, or just the bad byte at i.
        const std::size_t stop = std::max(end, i + 1);
        while (i < stop) {
            const std::size_t len = sequenceLength(p + i, n - i);
            if (len > 0 && appendDecoded(bytes.data() + i, len, wide, out)) {
                i += len;
            } else {
                out += kReplacementUtf8;
                ++i;
            }
        }
    }
    return out;
}

}  // namespace ravelo
