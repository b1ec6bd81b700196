// libFuzzer target for the settings file's reader and editor: the encoding of the file
// (decodeIni, encodeIni), IniFile::findValue and IniFile::withValue on content in memory.
//
// Input: a first line "section|key|value" naming the write (the value takes the rest of
// the line), then the file's bytes. Decoding and encoding again gives the same bytes,
// and an edited text survives the trip through its file's encoding. Checked for every
// write: the old lines all stay,
// byte for byte and in order, except the one replaced line, or one new line in the
// section, or a new section at the end (the line before may only gain a CR LF). When the
// file can hold what is written, reading it back gives the value, and every other key
// named in the file reads as before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check.h"
#include "iniencoding.h"
#include "inifile.h"

namespace {

using ravelo::IniFile;

constexpr std::string_view kMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool hasBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

struct Line {
    std::string_view text;
    std::string_view brk;  // "", "\r\n", "\n" or "\r"
    bool operator==(const Line& o) const { return text == o.text && brk == o.brk; }
};

struct Split {
    std::string_view mark;
    std::vector<Line> lines;
};

Split split(std::string_view content) {
    Split s;
    if (content.substr(0, kMark.size()) == kMark) {
        s.mark = kMark;
        content.remove_prefix(kMark.size());
    }
    while (!content.empty()) {
        std::size_t end = content.find_first_of("\r\n");
        if (end == std::string_view::npos) end = content.size();
        std::size_t next = end;
        if (next < content.size()) {
            next += content[next] == '\r' && next + 1 < content.size() && content[next + 1] == '\n'
                        ? 2
                        : 1;
        }
        s.lines.push_back({content.substr(0, end), content.substr(end, next - end)});
        content.remove_prefix(next);
    }
    return s;
}

// The old lines with one new line at `at`; the old last line may gain a CR LF when the
// new one follows it.
bool keptAround(const std::vector<Line>& oldLines, const std::vector<Line>& newLines,
                std::size_t at) {
    if (newLines.size() != oldLines.size() + 1) return false;
    for (std::size_t i = 0; i < oldLines.size(); ++i) {
        const std::size_t j = i < at ? i : i + 1;
        if (newLines[j] == oldLines[i]) continue;
        const bool gainedBreak = i + 1 == oldLines.size() && j + 1 == at &&
                                 oldLines[i].brk.empty() && newLines[j].text == oldLines[i].text &&
                                 newLines[j].brk == "\r\n";
        if (!gainedBreak) return false;
    }
    return true;
}

void checkLinesKept(std::string_view before, std::string_view after, std::string_view section,
                    const std::string& entry) {
    const Split o = split(before);
    const Split n = split(after);
    CHECK(o.mark == n.mark);
    const Line newEntry{entry, "\r\n"};

    // Replaced in place: one line's text, its break kept.
    if (n.lines.size() == o.lines.size()) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < o.lines.size(); ++i) {
            if (n.lines[i] == o.lines[i]) continue;
            ++changed;
            CHECK(n.lines[i].text == entry && n.lines[i].brk == o.lines[i].brk);
        }
        CHECK(changed <= 1);
        return;
    }
    // A new key line somewhere, everything else kept.
    if (n.lines.size() == o.lines.size() + 1) {
        for (std::size_t at = 0; at < n.lines.size(); ++at) {
            if (n.lines[at] == newEntry && keptAround(o.lines, n.lines, at)) return;
        }
        CHECK(false);
    }
    // A new section at the end.
    const std::string header = "[" + std::string(section) + "]";
    const std::vector<Line> tail{{header, "\r\n"}, newEntry};
    std::vector<Line> expected = o.lines;
    if (!expected.empty() && expected.back().brk.empty()) expected.back().brk = "\r\n";
    expected.insert(expected.end(), tail.begin(), tail.end());
    CHECK(n.lines == expected);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Names that a file of this content can hold and give back: a value that survives the
// trimming and unquoting of a read, a key that reads as a key, a header that reads whole.
bool readsBack(std::string_view section, std::string_view key, std::string_view value) {
    if (hasBreak(section) || section.find(']') != std::string_view::npos) return false;
    const std::string_view k = trim(key);
    if (hasBreak(key) || key.find('=') != std::string_view::npos) return false;
    if (!k.empty() && (k.front() == ';' || k.front() == '[')) return false;
    if (hasBreak(value) || trim(value) != value) return false;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !quoted;
}

// A few section and key names that occur in the content, for the lookups that must not
// change.
std::vector<std::pair<std::string_view, std::string_view>> namesIn(std::string_view content) {
    std::vector<std::string_view> sections{"Ravelo"}, keys{"X", "R1"};
    for (const Line& line : split(content).lines) {
        const std::string_view t = trim(line.text);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            if (sections.size() < 5) sections.push_back(t.substr(1, t.find(']') - 1));
        } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
            if (keys.size() < 6) keys.push_back(t.substr(0, eq));
        }
    }
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (const auto s : sections)
        for (const auto k : keys) pairs.emplace_back(s, k);
    return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = std::min(input.find('\n'), input.size());
    const std::string_view command = input.substr(0, eol);
    const std::string_view bytes = eol < input.size() ? input.substr(eol + 1) : "";
    const ravelo::IniText decoded = ravelo::decodeIni(std::string(bytes));
    CHECK(ravelo::encodeIni(decoded) == bytes);
    const std::string_view content = decoded.text;

    const std::size_t bar1 = std::min(command.find('|'), command.size());
    const std::size_t bar2 = std::min(command.find('|', bar1 + 1), command.size());
    const std::string_view section = command.substr(0, bar1);
    const std::string_view key =
        bar1 < command.size() ? command.substr(bar1 + 1, bar2 - bar1 - 1) : "";
    const std::string_view value = bar2 < command.size() ? command.substr(bar2 + 1) : "";

    const std::string updated = IniFile::withValue(content, section, key, value);
    (void)IniFile::findValue(content, section, key);
    // What a UTF-16 file cannot hold, a caller's bytes that are not UTF-8, is replaced.
    if (decoded.encoding == ravelo::IniEncoding::Bytes || isAscii(command)) {
        const ravelo::IniText written{decoded.encoding, updated, decoded.tail};
        const ravelo::IniText reread = ravelo::decodeIni(ravelo::encodeIni(written));
        CHECK(reread.text == updated && reread.tail == decoded.tail);
    }
    // A CR in a name or value makes lines of its own; only the lack of a crash counts then.
    if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return 0;
    std::string entry(key);
    entry.append("=").append(value);
    checkLinesKept(content, updated, section, entry);

    if (!readsBack(section, key, value)) return 0;
    const std::optional<std::string> back = IniFile::findValue(updated, section, key);
    CHECK(back && *back == value);
    for (const auto& [s, k] : namesIn(content)) {
        if (sameName(s, section) && sameName(k, key)) continue;
        CHECK(IniFile::findValue(content, s, k) == IniFile::findValue(updated, s, k));
    }
    // Writing the same again changes nothing more.
    CHECK(IniFile::withValue(updated, section, key, value) == updated);
    return 0;
}
