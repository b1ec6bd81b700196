// Text conversions for building test input and checking results, done by the system's
// own converter (iconv, or the Win32 code-page functions), not by the code under test.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace ravelo::testing {

#ifdef _WIN32

// False under Wine, which has GBK (936) but not GB18030 (54936): there the four-byte
// sequences do not decode.
inline bool systemHasGb18030() { return ::IsValidCodePage(54936); }

inline std::wstring wideFromUtf8(const std::string& utf8, DWORD flags = 0) {
    const int n = static_cast<int>(utf8.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), n, nullptr, 0);
    std::wstring wide(units > 0 ? static_cast<std::size_t>(units) : 0, L'\0');
    if (units > 0) ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), n, wide.data(), units);
    return wide;
}

// Well-formed UTF-8: the strict decoder rejects overlongs, surrogates and code points
// above U+10FFFF.
inline bool isValidUtf8(const std::string& s) {
    return s.empty() || !wideFromUtf8(s, MB_ERR_INVALID_CHARS).empty();
}

// `encoding` is "GB18030", "UTF-16LE" or "UTF-16BE".
inline std::string fromUtf8(const std::string& utf8, const std::string& encoding) {
    const std::wstring wide = wideFromUtf8(utf8);
    std::string out;
    if (encoding == "GB18030") {
        const UINT page = systemHasGb18030() ? 54936 : 936;
        const int units = static_cast<int>(wide.size());
        const int n =
            ::WideCharToMultiByte(page, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<std::size_t>(n));
        ::WideCharToMultiByte(page, 0, wide.data(), units, out.data(), n, nullptr, nullptr);
        return out;
    }
    const bool big = encoding == "UTF-16BE";
    for (const wchar_t u : wide) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    }
    return out;
}

#else

inline bool systemHasGb18030() { return true; }

inline bool convert(const std::string& in, std::string& out, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string src = in;
    out.assign(in.size() * 4 + 8, '\0');
    char* ip = src.data();
    char* op = out.data();
    std::size_t il = src.size(), ol = out.size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0;
    iconv_close(cd);
    out.resize(out.size() - ol);
    return ok;
}

// Well-formed UTF-8: glibc's decoder rejects overlongs, surrogates and code points above
// U+10FFFF.
inline bool isValidUtf8(const std::string& s) {
    std::string out;
    return convert(s, out, "UTF-32LE", "UTF-8");
}

// `encoding` is "GB18030", "UTF-16LE" or "UTF-16BE".
inline std::string fromUtf8(const std::string& utf8, const std::string& encoding) {
    std::string out;
    convert(utf8, out, encoding.c_str(), "UTF-8");
    return out;
}

#endif

}  // namespace ravelo::testing
