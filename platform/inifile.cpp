#include "inifile.h"

#include <new>
#include <utility>
#include <vector>

#include "env.h"
#include "errors.h"
#include "iniencoding.h"
#include "intconv.h"
#include "textfile.h"
#include "utf8.h"

namespace ravelo {

namespace fs = std::filesystem;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// One line of the file: [begin, end) is its text, [end, next) its line break (empty on a
// last line without one).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

// The file's lines by the text-file reader's rules, with where each one's break ends.
class LineReader {
public:
    explicit LineReader(std::string_view content) : content_(content) {
        // A UTF-8 mark written by an editor must not hide the first section header.
        const std::size_t start =
            content_.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
        lines_ = splitLines(content_.substr(start));
    }

    bool next(Line& line) {
        if (index_ >= lines_.size()) return false;
        const std::string_view text = lines_[index_++];
        line.begin = static_cast<std::size_t>(text.data() - content_.data());
        line.end = line.begin + text.size();
        line.next = index_ < lines_.size()
                        ? static_cast<std::size_t>(lines_[index_].data() - content_.data())
                        : content_.size();
        return true;
    }

private:
    std::string_view content_;
    std::vector<std::string_view> lines_;
    std::size_t index_ = 0;
};

enum class Kind { Other, Blank, Comment, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes still on
};

// A header needs its closing bracket; "[Ravelo" is an ordinary line.
Parsed parse(std::string_view text) {
    Parsed p;
    const std::string_view t = trim(text);
    if (t.empty()) {
        p.kind = Kind::Blank;
    } else if (t.front() == ';') {
        p.kind = Kind::Comment;
    } else if (t.front() == '[' && t.find(']') != std::string_view::npos) {
        p.kind = Kind::Section;
        p.name = trim(t.substr(1, t.find(']') - 1));
    } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
        p.kind = Kind::Key;
        p.name = trim(t.substr(0, eq));
        p.value = trim(t.substr(eq + 1));
    }
    return p;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool endsWithBreak(std::string_view s) {
    return !s.empty() && (s.back() == '\n' || s.back() == '\r');
}

}  // namespace

IniFile::IniFile(Env& env, fs::path path) : env_(env), path_(std::move(path)) {}

std::optional<std::string> IniFile::findValue(std::string_view content, std::string_view section,
                                              std::string_view key) {
    std::optional<std::string> value = findRawValue(content, section, key);
    if (value) *value = std::string(unquote(*value));
    return value;
}

std::optional<std::string> IniFile::findRawValue(std::string_view content, std::string_view section,
                                                 std::string_view key) {
    LineReader reader(content);
    Line line;
    bool inSection = false;
    while (reader.next(line)) {
        const Parsed p = parse(content.substr(line.begin, line.end - line.begin));
        if (p.kind == Kind::Section) {
            // Only the first section of the name counts; a repeat of it is never read.
            if (inSection) return std::nullopt;
            inSection = equalsIgnoreCase(p.name, trim(section));
        } else if (inSection && p.kind == Kind::Key && equalsIgnoreCase(p.name, trim(key))) {
            return std::string(p.value);
        }
    }
    return std::nullopt;
}

// A new key goes right after the last non-blank line of its section (comments count), so
// blank lines that set the next section apart stay in front of it.
std::string IniFile::withValue(std::string_view content, std::string_view section,
                               std::string_view key, std::string_view value) {
    std::string entry;
    entry.reserve(key.size() + value.size() + 3);
    entry.append(key).append("=").append(value);

    LineReader reader(content);
    Line line;
    bool inSection = false;
    bool found = false;
    std::size_t insertAt = 0;
    bool insertAfterBreak = true;
    while (reader.next(line)) {
        const Parsed p = parse(content.substr(line.begin, line.end - line.begin));
        if (p.kind == Kind::Section) {
            if (inSection) break;
            if (!found && equalsIgnoreCase(p.name, trim(section))) {
                inSection = found = true;
                insertAt = line.next;
                insertAfterBreak = line.next > line.end;
            }
            continue;
        }
        if (!inSection) continue;
        if (p.kind == Kind::Key && equalsIgnoreCase(p.name, trim(key))) {
            // The line keeps its own line break; everything else stays as it was.
            std::string out;
            out.reserve(content.size() + entry.size());
            out.append(content.substr(0, line.begin))
                .append(entry)
                .append(content.substr(line.end));
            return out;
        }
        if (p.kind != Kind::Blank) {
            insertAt = line.next;
            insertAfterBreak = line.next > line.end;
        }
    }

    std::string out;
    if (found) {
        out.reserve(content.size() + entry.size() + 4);
        out.append(content.substr(0, insertAt));
        if (!insertAfterBreak) out.append("\r\n");
        out.append(entry).append("\r\n").append(content.substr(insertAt));
        return out;
    }
    out.reserve(content.size() + section.size() + entry.size() + 8);
    out.append(content);
    // A mark alone is no line to end.
    if (!content.empty() && !endsWithBreak(content) && content != kUtf8Mark) out.append("\r\n");
    out.append("[").append(section).append("]\r\n").append(entry).append("\r\n");
    return out;
}

std::optional<std::string> IniFile::readString(std::string_view section,
                                               std::string_view key) const {
    return readStrings(section, {key}).front();
}

std::optional<IniText> IniFile::content(const FileStamp& stamp, std::optional<Error>& problem,
                                        FileStamp* readStamp) const {
    // A folder, a FIFO, a link to a device or to nothing: no settings file, the defaults.
    if (!stamp.exists || !stamp.regular) return IniText();
    constexpr std::uint64_t kMiB = 1024 * 1024;
    const std::optional<std::uint64_t> free = env_.availableMemory();
    const auto tooLarge = [&] {
        const std::uint64_t needed = stamp.size * kMemoryPerByte;
        ErrorValues values;
        values.path = pathText(path_);
        values.figures = {needed / kMiB + (needed % kMiB != 0), free ? *free / kMiB : 0};
        problem.emplace(ErrorKind::FileNeedsMemory, std::move(values));
    };
    if (free && stamp.size > *free / kMemoryPerByte) {
        tooLarge();
        return std::nullopt;
    }
    try {
        FileBytes file = env_.readFile(path_);
        if (readStamp) *readStamp = file.stamp;
        return decodeIni(std::move(file.bytes));
    } catch (const FileOpenError& error) {
        // Gone or replaced by something else between the stamp and the read: missing.
        const FileStamp now = env_.stamp(path_);
        if (!now.exists || !now.regular) return IniText();
        problem.emplace(error);
    } catch (const std::bad_alloc&) {
        tooLarge();
    }
    return std::nullopt;
}

std::vector<std::optional<std::string>> IniFile::readStrings(
    std::string_view section, const std::vector<std::string_view>& keys,
    std::optional<Error>* problem) const {
    std::optional<Error> why;
    const std::optional<IniText> text = content(env_.stamp(path_), why);
    if (problem) *problem = why;
    std::vector<std::optional<std::string>> values;
    values.reserve(keys.size());
    for (const std::string_view key : keys) {
        values.push_back(text ? findValue(text->text, section, key) : std::nullopt);
    }
    return values;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const std::optional<std::string> text = readString(section, key);
    if (!text) return defaultValue;
    return tryStrToInt(*text).value_or(defaultValue);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    writeStrings(section, {{key, value}});
}

FileStamp IniFile::writeStrings(std::string_view section, const std::vector<Entry>& entries) {
    auto fail = [this]() { throw IniWriteError(pathText(path_)); };

    // What the Env may replace: a regular file, a link to one, or a plain name yet to be
    // made. Anything else is never opened for writing, and neither is a file whose lines
    // could not all be kept because it cannot be read whole.
    FileStamp stamp = env_.stamp(path_);
    if (stamp.exists && (!stamp.regular || !env_.isWritable(path_))) fail();
    std::optional<Error> problem;
    std::optional<IniText> read = content(stamp, problem, &stamp);
    if (!read) fail();
    IniText& content = *read;

    bool changed = false;
    for (const auto& [key, value] : entries) {
        std::string updated = withValue(content.text, section, key, value);
        // The file already says so: every start rewrites the same settings, and each
        // replacement costs a flush to disk.
        if (updated == content.text) continue;
        content.text = std::move(updated);
        changed = true;
    }
    if (!changed) return stamp;
    try {
        if (!env_.replaceFile(path_, encodeIni(content))) fail();
    } catch (const std::bad_alloc&) {
        fail();
    }
    return env_.stamp(path_);
}

}  // namespace ravelo
