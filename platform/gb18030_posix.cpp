#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "gb18030.h"

namespace ravelo {

namespace {

// Used when iconv itself is unavailable: ASCII is the same in GB18030, the rest is lost.
std::string asciiOnly(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += kReplacementUtf8;
        }
    }
    return out;
}

}  // namespace

std::string gb18030ToUtf8(std::string_view bytes) {
    iconv_t cd = ::iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return asciiOnly(bytes);

    // A GB18030 byte yields at most 1.5 UTF-8 bytes, a rejected byte 3; grow on demand.
    std::string out(bytes.size() + bytes.size() / 2 + 16, '\0');
    std::size_t used = 0;
    // iconv's input is not const in its signature but is only read.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t rc = ::iconv(cd, &in, &inLeft, &o, &outLeft);
        used = static_cast<std::size_t>(o - out.data());
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // EILSEQ or EINVAL (a sequence cut off at the end): give up on one byte only,
            // so the bytes after it still decode.
            if (out.size() - used < kReplacementUtf8.size()) out.resize(out.size() * 2);
            std::memcpy(out.data() + used, kReplacementUtf8.data(), kReplacementUtf8.size());
            used += kReplacementUtf8.size();
            ++in;
            --inLeft;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    ::iconv_close(cd);
    out.resize(used);
    return out;
}

}  // namespace ravelo
