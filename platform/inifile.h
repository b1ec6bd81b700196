// An INI file in the Windows private-profile form, read and written at every call,
// with no caching.
//
// Section and key names match case-insensitively; blanks around names and values are
// ignored; one pair of outer quotes around a value is removed on read; whole lines that
// start with ';' are comments; lines without '=' are not keys; lines before the first
// section are never read; the first occurrence of a section or key wins. A write
// replaces the value on its line, or appends the key at the end of its section, or the
// section at the end of the file, and keeps every other line byte for byte. New lines
// end in CR LF. The Env replaces the file as a whole, so it is either wholly old or
// wholly new. A file that is no regular file reads like a missing one, and so does one
// that cannot be read, unless the caller asks why (readStrings' `problem`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "env.h"
#include "errors.h"
#include "iniencoding.h"

namespace ravelo {

class IniFile {
public:
    IniFile(Env& env, std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The value of the key, or nothing when the file, the section or the key is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;

    // The value as an integer, decimal or "$" hex (strToInt), or the default when it is
    // missing or does not convert.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // The values of several keys of one section from one read of the file. A regular
    // file that cannot be read whole (an I/O error, no permission, more than the memory
    // free can hold, see kMemoryPerByte) gives nothing for every key, and `problem`, when
    // given, says why; otherwise it is left empty.
    std::vector<std::optional<std::string>> readStrings(
        std::string_view section, const std::vector<std::string_view>& keys,
        std::optional<Error>* problem = nullptr) const;

    // What a read and a write of the file are counted at, in bytes of memory a byte of
    // the file, before any is taken: the bytes, their decoded text (up to 1.5 times as
    // long, from UTF-16), the edited text and the encoded new file.
    static constexpr std::uint64_t kMemoryPerByte = 4;

    // Throws IniWriteError "Unable to write to <path>" when the file cannot be written
    // (missing folder, read-only file, the path is a directory, a FIFO, a device or a
    // dangling link) or the file there cannot be read whole first.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);

    // Writes several keys of one section in turn, with one read of the file and at most
    // one replacement of it, so they change together; when the file already holds them
    // all it is not written. Returns the file's stamp afterwards: the one it had when it
    // was read, or the new file's. Throws IniWriteError as writeString does.
    using Entry = std::pair<std::string_view, std::string_view>;
    FileStamp writeStrings(std::string_view section, const std::vector<Entry>& entries);

    // The edit itself, on file content in memory, for tests and fuzzing.
    static std::optional<std::string> findValue(std::string_view content, std::string_view section,
                                                std::string_view key);
    // The value as it stands, quotes and all.
    static std::optional<std::string> findRawValue(std::string_view content,
                                                   std::string_view section, std::string_view key);
    static std::string withValue(std::string_view content, std::string_view section,
                                 std::string_view key, std::string_view value);

private:
    // The file's text; nothing, with the reason in `problem`, when a regular file is
    // there but cannot be read whole. A missing file, or one that is no regular file,
    // is empty text.
    std::optional<IniText> content(const FileStamp& stamp, std::optional<Error>& problem,
                                   FileStamp* readStamp = nullptr) const;

    Env& env_;
    std::filesystem::path path_;
};

}  // namespace ravelo
