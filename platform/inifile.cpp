#include "inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include "errors.h"
#include "iniencoding.h"
#include "intconv.h"

namespace ravelo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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

class LineReader {
public:
    explicit LineReader(std::string_view content) : content_(content) {
        // A UTF-8 mark written by an editor must not hide the first section header.
        if (content_.substr(0, 3) == kUtf8Mark) pos_ = 3;
    }

    bool next(Line& line) {
        if (pos_ >= content_.size()) return false;
        line.begin = pos_;
        std::size_t i = content_.find_first_of("\r\n", pos_);
        if (i == std::string_view::npos) i = content_.size();
        line.end = i;
        if (i < content_.size()) {
            ++i;
            if (content_[i - 1] == '\r' && i < content_.size() && content_[i] == '\n') ++i;
        }
        line.next = pos_ = i;
        return true;
    }

private:
    std::string_view content_;
    std::size_t pos_ = 0;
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

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return content;
}

std::string randomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string s(6, '0');
    for (char& c : s) c = kChars[pick(rd)];
    return s;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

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
    std::optional<std::string> content = readFile(path_);
    if (!content) return std::nullopt;
    return findValue(decodeIni(std::move(*content)).text, section, key);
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
    auto fail = [this]() { throw IniWriteError("Unable to write to " + path_.string()); };

    // Write through a link to the file it names, so the link itself survives.
    fs::path target = path_;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path_, ec))) {
        fs::path resolved = fs::canonical(path_, ec);
        if (!ec) target = std::move(resolved);
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) fail();

    IniText content;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) fail();
        // Root may write anything, so the owner's write bit decides what read-only means;
        // access() covers files of other owners.
        if ((st.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) fail();
        std::optional<std::string> old = readFile(target);
        if (!old) fail();
        content = decodeIni(std::move(*old));
    } else if (errno != ENOENT) {
        fail();
    }

    std::string updated = withValue(content.text, section, key, value);
    // The file already says so: every start rewrites the same settings, and each
    // replacement costs a flush to disk.
    if (exists && updated == content.text) return;
    content.text = std::move(updated);
    const std::string bytes = encodeIni(content);

    // Create the temporary file exclusively; mode 0666 lets the umask decide for a new file.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / (target.filename().string() + ".tmp-" + randomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail();

    bool ok = writeAll(fd, bytes);
    if (ok && exists) {
        // The new file takes over the old one's owner where we may give it away (chown
        // first, as it clears set-id bits) and its mode in any case.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only root may hand a file to someone else; our own ownership will do.
        }
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        fail();
    }

    // Make the rename itself durable; the file is already complete either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace ravelo
