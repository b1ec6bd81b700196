// Reads a whole text file as lines.
//
// A byte-order mark selects the encoding (EF BB BF UTF-8, FF FE UTF-16 LE, FE FF
// UTF-16 BE) and is skipped. Without a mark the file is taken as UTF-8 when it is valid
// UTF-8, otherwise as GB18030. Whatever the source, the text is returned as valid UTF-8;
// bytes that do not decode become U+FFFD. Lines end at CR LF, LF or CR; a break at the
// very end adds no empty line, a last line without one counts. NUL is an ordinary
// character. A plain ASCII or UTF-8 file is not copied for decoding.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pageblock.h"

namespace ravelo {

// Move-only: a copy's views would still point into the text it was copied from.
struct TextLines {
    TextLines() = default;
    TextLines(TextLines&&) = default;
    TextLines& operator=(TextLines&&) = default;
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    std::string text;                     // the decoded file, UTF-8
    std::vector<std::string_view> lines;  // views into text, without line breaks
};

// Told of every large block a read takes before taking it, and of each it gives back;
// acquire throws to refuse the read. The figures are the blocks' sizes as requested.
class MemoryLedger {
public:
    enum class Use { FileBytes, DecodedText, LineViews };
    virtual ~MemoryLedger() = default;
    virtual void acquire(std::uint64_t bytes, Use use) = 0;
    virtual void release(std::uint64_t bytes) = 0;
};

class Env;

// The file as the Env reads it: a regular file, up to its size at open. Throws
// FileOpenError when the file is missing, is not a regular file or cannot be read.
// A large file is cut into lines by up to `threads` threads; the lines are the same.
TextLines readTextLines(Env& env, const std::filesystem::path& path, MemoryLedger* ledger = nullptr,
                        unsigned threads = 1);

// The file's text as readTextLines reads and decodes it, not cut into lines.
std::string readText(Env& env, const std::filesystem::path& path, MemoryLedger* ledger = nullptr);

// The same text, read into fresh pages (PageBlock) and used there when the file is plain
// UTF-8, as nearly every draw file is: a large read then takes neither a string's zero
// fill nor a fault every 4 KB. Move-only; the text stays where it is when moved.
class FileText {
public:
    std::string_view view() const { return view_; }

private:
    friend FileText readFileText(Env&, const std::filesystem::path&, MemoryLedger*);
    friend FileText keepingTheView(FileText&& file);
    std::unique_ptr<PageBlock> block_;
    std::string decoded_;  // when it had to be decoded
    std::string_view view_;
};
FileText readFileText(Env& env, const std::filesystem::path& path, MemoryLedger* ledger = nullptr);

// The decoding and splitting alone, for bytes already in memory.
TextLines decodeTextLines(std::string bytes, MemoryLedger* ledger = nullptr, unsigned threads = 1);

// Splits UTF-8 text into lines by the rules above; the views point into text.
std::vector<std::string_view> splitLines(std::string_view text, MemoryLedger* ledger = nullptr,
                                         unsigned threads = 1);

// The lines of UTF-8 text in shares for several threads, when no line ends at a lone CR:
// share i starts at cuts[i], just after an LF (a line starts there whatever the break),
// and holds lines first[i] .. first[i + 1] - 1, one a break, the last line also when no
// break ends it; first.back() is the count. Without a lone CR every break is an LF.
struct LineShares {
    std::vector<const char*> cuts;  // one more than the shares; the last is the text's end
    std::vector<std::size_t> first;
};
// At most `parts` shares of at least kShareBytes bytes each (one for a shorter text);
// the counting runs on that many threads. Nothing for an empty text or one with a lone CR.
inline constexpr std::size_t kShareBytes = 1 << 20;
std::optional<LineShares> cutLineShares(std::string_view text, unsigned parts);
// Only the cuts: at most `parts` pieces of at least kShareBytes bytes each (one for a
// shorter or empty text), each but the first starting just after an LF, where a line
// starts whatever the breaks; the last cut is the text's end. Each piece may be read
// with eachLine, lone CRs and all.
std::vector<const char*> cutAtLineStarts(std::string_view text, unsigned parts);

namespace lines_detail {
inline const char* findEnd(const char* from, const char* end, char c) {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
}
}  // namespace lines_detail

// Hands each line of [p, end), by the rules above, to put, which returns false to stop
// early (then so does this). The next CR and LF are found with memchr and remembered
// until passed, so each byte is scanned at most once per kind even in files that mix the
// two.
template <class Put>
bool eachLine(const char* p, const char* const end, const Put& put) {
    using lines_detail::findEnd;
    const char* nextLf = findEnd(p, end, '\n');
    const char* nextCr = findEnd(p, end, '\r');
    while (p < end) {
        if (nextLf < p) nextLf = findEnd(p, end, '\n');
        if (nextCr < p) nextCr = findEnd(p, end, '\r');
        const char* brk = nextLf < nextCr ? nextLf : nextCr;
        if (!put(std::string_view(p, static_cast<std::size_t>(brk - p)))) return false;
        if (brk == end) break;
        p = brk + 1;
        if (*brk == '\r' && p < end && *p == '\n') ++p;
    }
    return true;
}

// Whether the bytes are well-formed UTF-8, by the same rules the decoding uses.
bool isValidUtf8(std::string_view bytes);

// Hands each line of share i to put(line), in order. A share has no lone CR, so each
// line ends at an LF, a CR before it being the break's: one search a line.
template <class Put>
void eachLineInShare(const LineShares& shares, std::size_t i, const Put& put) {
    const char* p = shares.cuts[i];
    const char* const end = shares.cuts[i + 1];
    while (p < end) {
        const char* const lf = lines_detail::findEnd(p, end, '\n');
        const char* const stop = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
        put(std::string_view(p, static_cast<std::size_t>(stop - p)));
        p = lf + 1;
    }
}

// The first `count` characters (code points) of UTF-8 text starting at character
// `first` (counted from 0); shorter or empty when the text ends sooner.
std::string_view utf8Mid(std::string_view text, std::size_t first, std::size_t count);

}  // namespace ravelo
