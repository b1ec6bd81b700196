// The encodings a set.ini may come in, each kept as it is found. 8-bit text, with or
// without a UTF-8 mark, is parsed as it is. UTF-16 with a mark (what Notepad saves as
// "Unicode", little or big endian) is parsed as UTF-8 and written back in UTF-16 behind
// the same mark, so the file never ends up in two encodings.
//
// The round trip is exact for every UTF-16 file: an unpaired surrogate becomes its
// three-byte form and turns back into the same unit, and an odd last byte is kept aside
// and put back at the end; so the lines a write does not touch keep their bytes.
#pragma once

#include <string>

namespace ravelo {

enum class IniEncoding { Bytes, Utf16LE, Utf16BE };

struct IniText {
    IniEncoding encoding = IniEncoding::Bytes;
    std::string text;  // what the parser reads, UTF-8 for UTF-16 files
    std::string tail;  // an odd last byte of a UTF-16 file, or nothing
};

IniText decodeIni(std::string bytes);

// The file's bytes for `text` in the encoding it was read in. Bytes of `text` that are
// not UTF-8 (only a caller's value can bring them into a UTF-16 file) become U+FFFD.
std::string encodeIni(const IniText& text);

}  // namespace ravelo
