#include "textfile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>

#include "env.h"
#include "gb18030.h"
#include "parallel.h"
#include "utf8.h"

namespace ravelo {

namespace {

using Use = MemoryLedger::Use;

void acquire(MemoryLedger* ledger, std::uint64_t bytes, Use use) {
    if (ledger) ledger->acquire(bytes, use);
}
void release(MemoryLedger* ledger, std::uint64_t bytes) {
    if (ledger) ledger->release(bytes);
}

bool startsWith(std::string_view s, std::string_view mark) {
    return s.substr(0, mark.size()) == mark;
}

// Checks one sequence at p against the well-formed byte ranges of UTF-8. Returns its
// length when it is well formed; otherwise 0 and sets `bad` to the length of the
// maximal ill-formed prefix, which is what one U+FFFD replaces.
std::size_t sequenceLength(const unsigned char* p, std::size_t avail, std::size_t& bad) {
    const unsigned char lead = p[0];
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) lo = 0xA0;  // no overlong forms
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= avail) {
            bad = i;
            return 0;
        }
        const unsigned char c = p[i];
        const bool ok = i == 1 ? (c >= lo && c <= hi) : isContinuation(c);
        if (!ok) {
            bad = i;
            return 0;
        }
    }
    return len;
}

// Length of the longest well-formed UTF-8 prefix of [p, p + n).
std::size_t validPrefix(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Most text is ASCII: test eight bytes at once for a set high bit.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i == n) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t bad;
        const std::size_t len = sequenceLength(p + i, n - i, bad);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

// UTF-8 from a marked file that is not well formed: keep the good parts, replace the rest.
std::string repairUtf8(const char* data, std::size_t n, std::size_t goodPrefix) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    out.reserve(n * 3 + 16);  // the worst case at once: every byte replaced
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = i == 0 ? goodPrefix : validPrefix(p + i, n - i);
        out.append(data + i, run);
        i += run;
        if (i == n) break;
        std::size_t bad;
        sequenceLength(p + i, n - i, bad);
        out += kReplacementUtf8;
        i += bad;
    }
    return out;
}

std::string utf16ToUtf8(const char* data, std::size_t n, bool bigEndian, MemoryLedger* ledger) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const std::size_t units = n / 2;
    auto unitAt = [&](std::size_t k) { return utf16UnitAt(p, k, bigEndian); };

    // A unit yields at most 3 bytes (a pair yields 4 from two units), an odd byte 3.
    acquire(ledger, units * 3 + 3, Use::DecodedText);
    std::string out(units * 3 + 3, '\0');
    char* o = out.data();
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t u = unitAt(k);
        if (isHighSurrogate(u) || isLowSurrogate(u)) {
            const std::uint32_t next = k + 1 < units ? unitAt(k + 1) : 0;
            if (isHighSurrogate(u) && isLowSurrogate(next)) {
                u = fromSurrogates(u, next);
                ++k;
            } else {
                u = 0xFFFD;
            }
        }
        o = putUtf8(o, u);
    }
    if (n % 2 != 0) o = putUtf8(o, 0xFFFD);
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// Turns the file's bytes into UTF-8 where they lie; valid UTF-8 stays untouched.
void decodeInPlace(std::string& bytes, MemoryLedger* ledger) {
    const std::size_t raw = bytes.size();
    if (startsWith(bytes, kUtf8Mark)) {
        const char* body = bytes.data() + kUtf8Mark.size();
        const std::size_t n = bytes.size() - kUtf8Mark.size();
        const std::size_t good = validPrefix(reinterpret_cast<const unsigned char*>(body), n);
        if (good == n) {
            bytes.erase(0, kUtf8Mark.size());
        } else {
            acquire(ledger, n * 3 + 16, Use::DecodedText);
            bytes = repairUtf8(body, n, good);
            release(ledger, raw);
        }
    } else if (startsWith(bytes, kUtf16LeMark)) {
        bytes = utf16ToUtf8(bytes.data() + 2, bytes.size() - 2, false, ledger);
        release(ledger, raw);
    } else if (startsWith(bytes, kUtf16BeMark)) {
        bytes = utf16ToUtf8(bytes.data() + 2, bytes.size() - 2, true, ledger);
        release(ledger, raw);
    } else {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        if (validPrefix(p, bytes.size()) != bytes.size()) {
            // The converter starts at 1.5 bytes a byte and doubles when that is short (a
            // rejected byte gives 3): counted at its worst, then at what it kept.
            const std::uint64_t worst = (raw + raw / 2 + 16) + (raw * 3 + 32);
            acquire(ledger, worst, Use::DecodedText);
            bytes = gb18030ToUtf8(bytes);
            release(ledger, worst + raw);
            acquire(ledger, bytes.capacity(), Use::DecodedText);
        }
    }
}

using lines_detail::findEnd;

std::size_t countByte(const char* p, const char* end, char c) {
    std::size_t count = 0;
    for (p = findEnd(p, end, c); p != end; p = findEnd(p + 1, end, c)) ++count;
    return count;
}

bool isAscii(const char* p, std::size_t n) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    if (i < n && n >= 8) {  // the tail, as the last eight bytes
        std::uint64_t word;
        std::memcpy(&word, p + n - 8, 8);
        high |= word;
    } else {
        for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    }
    return (high & 0x8080808080808080ULL) == 0;
}

// The lines of a large text cut by several threads, each share's lines written straight
// to their place; nothing when the text has a lone CR.
std::optional<std::vector<std::string_view>> splitInShares(std::string_view text,
                                                           MemoryLedger* ledger, unsigned parts) {
    std::optional<LineShares> shares = cutLineShares(text, parts);
    if (!shares) return std::nullopt;
    const std::size_t total = shares->first.back();
    acquire(ledger, total * sizeof(std::string_view), Use::LineViews);
    std::vector<std::string_view> lines(total);
    const unsigned used = static_cast<unsigned>(shares->cuts.size() - 1);
    runOnThreads(used, static_cast<int>(used), [&](int i, unsigned) {
        std::size_t at = shares->first[i];
        eachLineInShare(*shares, static_cast<std::size_t>(i),
                        [&](std::string_view line) { lines[at++] = line; });
    });
    return lines;
}

}  // namespace

std::vector<const char*> cutAtLineStarts(std::string_view text, unsigned parts) {
    parts = static_cast<unsigned>(
        std::clamp<std::size_t>(std::min<std::size_t>(parts, text.size() / kShareBytes), 1, 64));
    const char* const base = text.data();
    const char* const end = base + text.size();
    std::vector<const char*> cuts(parts + 1, end);
    cuts[0] = base;
    for (unsigned i = 1; i < parts; ++i) {
        const char* from = std::max(cuts[i - 1], base + text.size() / parts * i);
        const char* lf = findEnd(from, end, '\n');
        cuts[i] = lf == end ? end : lf + 1;
    }
    while (parts > 1 && cuts[parts - 1] == end) --parts;  // no pieces that are empty
    cuts.resize(parts + 1);
    return cuts;
}

std::optional<LineShares> cutLineShares(std::string_view text, unsigned parts) {
    if (text.empty()) return std::nullopt;
    LineShares shares;
    shares.cuts = cutAtLineStarts(text, parts);
    parts = static_cast<unsigned>(shares.cuts.size() - 1);
    // Per share its LFs and its lone CRs, in one pass the compiler can vectorise. A share
    // ends just after an LF or at the text's end, where a CR is lone.
    shares.first.assign(parts + 1, 0);
    std::vector<std::size_t> lone(parts, 0);
    runOnThreads(parts, static_cast<int>(parts), [&](int i, unsigned) {
        const char* const p = shares.cuts[i];
        const std::size_t n = static_cast<std::size_t>(shares.cuts[i + 1] - p);
        // Byte sums in short blocks, which the compiler keeps in vector registers.
        std::size_t lfs = 0, lones = 0;
        constexpr std::size_t kBlock = 255;
        for (std::size_t from = 0; from + 1 < n; from += kBlock) {
            const std::size_t to = std::min(from + kBlock, n - 1);
            unsigned char blockLfs = 0, blockLones = 0;
            for (std::size_t k = from; k < to; ++k) {
                blockLfs += p[k] == '\n';
                blockLones += (p[k] == '\r') & (p[k + 1] != '\n');
            }
            lfs += blockLfs;
            lones += blockLones;
        }
        if (n > 0) {
            lfs += p[n - 1] == '\n';
            lones += p[n - 1] == '\r';
        }
        shares.first[i + 1] = lfs;
        lone[i] = lones;
    });
    for (const std::size_t l : lone)
        if (l != 0) return std::nullopt;
    for (unsigned i = 0; i < parts; ++i) shares.first[i + 1] += shares.first[i];
    if (text.back() != '\n') ++shares.first[parts];  // the last line, without an LF
    return shares;
}

std::vector<std::string_view> splitLines(std::string_view text, MemoryLedger* ledger,
                                         unsigned threads) {
    std::vector<std::string_view> lines;
    if (text.empty()) return lines;
    const unsigned parts =
        static_cast<unsigned>(std::min<std::size_t>(threads, text.size() / kShareBytes));
    if (parts > 1) {
        if (std::optional<std::vector<std::string_view>> shared =
                splitInShares(text, ledger, parts))
            return std::move(*shared);
    }

    const char* p = text.data();
    const char* const end = p + text.size();
    // Counting LFs costs one fast pass and spares the reallocations; CR-only files are rare.
    std::size_t breaks = countByte(p, end, '\n');
    if (breaks == 0) breaks = countByte(p, end, '\r');
    acquire(ledger, (breaks + 1) * sizeof(std::string_view), Use::LineViews);
    lines.reserve(breaks + 1);
    eachLine(p, end, [&](std::string_view line) {
        if (lines.size() == lines.capacity()) {
            // Lone CRs between the LFs: more lines than counted. The larger block is
            // counted before it is taken (the one it replaces stays counted).
            const std::size_t more = lines.capacity() * 2;
            acquire(ledger, more * sizeof(std::string_view), Use::LineViews);
            lines.reserve(more);
        }
        lines.push_back(line);
        return true;
    });
    return lines;
}

TextLines decodeTextLines(std::string bytes, MemoryLedger* ledger, unsigned threads) {
    TextLines result;
    result.text = std::move(bytes);
    decodeInPlace(result.text, ledger);
    // The views must survive moving the result; a short string kept in place inside the
    // object would move with it, so make sure the text lives on the heap.
    if (result.text.capacity() < 64) result.text.reserve(64);
    result.lines = splitLines(result.text, ledger, threads);
    return result;
}

namespace {

std::string readBytes(Env& env, const std::filesystem::path& path, MemoryLedger* ledger) {
    // The ledger hears of the file's size before the read takes it. The Env reads no more
    // than the file held when opened; one that grew since it was sized is counted after.
    const FileStamp stamp = env.stamp(path);
    const std::uint64_t expected = stamp.regular ? stamp.size : 0;
    acquire(ledger, expected, Use::FileBytes);
    std::string bytes = env.readFile(path).bytes;
    if (bytes.size() > expected) acquire(ledger, bytes.size() - expected, Use::FileBytes);
    return bytes;
}

}  // namespace

TextLines readTextLines(Env& env, const std::filesystem::path& path, MemoryLedger* ledger,
                        unsigned threads) {
    return decodeTextLines(readBytes(env, path, ledger), ledger, threads);
}

// The view of a decoded text, which must survive moving the FileText: a short string kept
// inside the object would move with it, so the text is made to live on the heap.
FileText keepingTheView(FileText&& file) {
    if (file.decoded_.capacity() < 64) file.decoded_.reserve(64);
    file.view_ = file.decoded_;
    return std::move(file);
}

FileText readFileText(Env& env, const std::filesystem::path& path, MemoryLedger* ledger) {
    FileText file;
    const FileStamp stamp = env.stamp(path);
    const std::uint64_t expected = stamp.regular ? stamp.size : 0;
    acquire(ledger, expected, Use::FileBytes);
    file.block_ = std::make_unique<PageBlock>(static_cast<std::size_t>(expected));
    char* const data = static_cast<char*>(file.block_->data());
    const std::optional<std::size_t> got =
        env.readFileInto(path, data, static_cast<std::size_t>(expected));
    if (!got) {  // it grew since it was sized: as readText reads it
        file.block_.reset();
        release(ledger, expected);
        file.decoded_ = readText(env, path, ledger);
        return keepingTheView(std::move(file));
    }
    const std::string_view raw(data, *got);
    const bool utf16 = startsWith(raw, kUtf16LeMark) || startsWith(raw, kUtf16BeMark);
    const std::string_view body = startsWith(raw, kUtf8Mark) ? raw.substr(kUtf8Mark.size()) : raw;
    if (!utf16 && validPrefix(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ==
                      body.size()) {
        file.view_ = body;
        return file;
    }
    // Decoded as readText decodes, from a copy of the bytes.
    acquire(ledger, raw.size(), Use::DecodedText);
    std::string bytes(raw);
    file.block_.reset();
    release(ledger, expected);
    decodeInPlace(bytes, ledger);
    file.decoded_ = std::move(bytes);
    return keepingTheView(std::move(file));
}

std::string readText(Env& env, const std::filesystem::path& path, MemoryLedger* ledger) {
    std::string text = readBytes(env, path, ledger);
    decodeInPlace(text, ledger);
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    return validPrefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ==
           bytes.size();
}

std::string_view utf8Mid(std::string_view text, std::size_t first, std::size_t count) {
    // Plain ASCII up to the end of the part, with no stray continuation byte after it:
    // characters are bytes. Nearly every draw line is so.
    if (count <= text.size() && first <= text.size() - count) {
        const std::size_t end = first + count;
        const bool cleanEnd =
            end == text.size() || !isContinuation(static_cast<unsigned char>(text[end]));
        if (cleanEnd && isAscii(text.data(), end)) return text.substr(first, count);
    }
    auto skip = [&](std::size_t pos, std::size_t chars) {
        const std::size_t n = text.size();
        while (chars > 0 && pos < n) {
            ++pos;
            while (pos < n && isContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
            --chars;
        }
        return pos;
    };
    const std::size_t begin = skip(0, first);
    const std::size_t stop = skip(begin, count);
    return text.substr(begin, stop - begin);
}

}  // namespace ravelo
