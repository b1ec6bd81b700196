// An INI file in the Windows private-profile form, read and written at every call,
// with no caching.
//
// Section and key names match case-insensitively; blanks around names and values are
// ignored; one pair of outer quotes around a value is removed on read; whole lines that
// start with ';' are comments; lines without '=' are not keys; lines before the first
// section are never read; the first occurrence of a section or key wins. A write
// replaces the value on its line, or appends the key at the end of its section, or the
// section at the end of the file, and keeps every other line byte for byte. New lines
// end in CR LF. The new content goes to a temporary file in the same folder which is
// then renamed over the old one, so the file is either wholly old or wholly new.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ravelo {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The value of the key, or nothing when the file, the section or the key is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;

    // The integer by the library's conversion rules, or the default.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Throws IniWriteError "Unable to write to <path>" when the file cannot be written
    // (missing folder, read-only file, the path is a directory).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);

    // The edit itself, on file content in memory, for tests and fuzzing.
    static std::optional<std::string> findValue(std::string_view content, std::string_view section,
                                                std::string_view key);
    // The value as it stands, quotes and all, for files that quote in their own way
    // (desktop entries).
    static std::optional<std::string> findRawValue(std::string_view content,
                                                   std::string_view section, std::string_view key);
    static std::string withValue(std::string_view content, std::string_view section,
                                 std::string_view key, std::string_view value);

private:
    std::filesystem::path path_;
};

}  // namespace ravelo
