#include "drawfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "env.h"
#include "errors.h"
#include "intconv.h"
#include "pageblock.h"
#include "parallel.h"
#include "tally.h"
#include "tallyrows.h"
#include "tallyshape.h"
#include "textfile.h"

namespace ravelo {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// What is needed rounds up and what is free rounds down, so the two never read alike.
std::uint64_t mibUp(std::uint64_t bytes) { return bytes / kMiB + (bytes % kMiB != 0); }
std::uint64_t mibDown(std::uint64_t bytes) { return bytes / kMiB; }

[[noreturn]] void throwMemoryError(ErrorKind kind, const std::filesystem::path& drawFile,
                                   std::vector<std::uint64_t> figures) {
    throw Error(kind, ErrorValues{pathText(drawFile), {}, {}, false, std::move(figures)});
}

// Counts every large block a load takes against the memory free when it starts: the
// file's bytes, its decoded text and line views (told by the reader), then the table's
// growth, the new pool of long texts and the per-line data. Nothing is subtracted for
// what the rest of the process may free meanwhile, so the sum bounds the load's peak.
class LoadBudget : public MemoryLedger {
public:
    LoadBudget(const std::filesystem::path& drawFile, std::optional<std::uint64_t> free)
        : drawFile_(drawFile), free_(free) {}

    void acquire(std::uint64_t bytes, Use use) override {
        held_ += bytes;
        if (!free_ || held_ <= *free_) return;
        throwMemoryError(
            use == Use::FileBytes ? ErrorKind::DrawFileTooLarge : ErrorKind::DrawFileNeedsMemory,
            drawFile_, {mibUp(held_), mibDown(*free_)});
    }
    void release(std::uint64_t bytes) override { held_ -= std::min(bytes, held_); }

    // The table's part, all at once.
    void acquireTally(std::uint64_t bytes, std::size_t lines) {
        held_ += bytes;
        if (!free_ || held_ <= *free_) return;
        throwMemoryError(ErrorKind::TallyNeedsMemory, drawFile_,
                         {lines, mibUp(held_), mibDown(*free_)});
    }

private:
    const std::filesystem::path& drawFile_;
    const std::optional<std::uint64_t> free_;
    std::uint64_t held_ = 0;
};

// Gives each distinct number text a small id, so that the hit test runs once per
// distinct text and load instead of once per draw and group. Two ASCII digits, nearly
// every number, are their own id (their value), so that lines can be looked at by
// several threads with nothing shared; other texts get ids from 100 on, one at a time.
class NumberIds {
public:
    // What an id costs beyond the direct table: its map node, its view and its code.
    static constexpr std::uint64_t kBytesPerId = 64 + 16 + 4;
    static constexpr std::uint32_t kDigitIds = 100;
    static constexpr std::uint32_t kOther = ~std::uint32_t{0};

    // The number's own id when it is two ASCII digits, otherwise kOther.
    static std::uint32_t digitId(std::string_view number) {
        if (number.size() == 2 && isDigit(number[0]) && isDigit(number[1]))
            return static_cast<std::uint32_t>((number[0] - '0') * 10 + (number[1] - '0'));
        return kOther;
    }

    NumberIds() : texts_(kDigitIds) {}
    // A digit id seen in the file; ids never seen keep an empty text.
    void addDigits(std::uint32_t id) {
        texts_[id] = std::string_view(kDigitTexts + 2 * id, 2);
        ++used_;
    }
    std::uint32_t idOf(std::string_view number) {
        auto [it, inserted] = otherIds_.try_emplace(number, 0);
        if (inserted) {
            texts_.push_back(number);
            it->second = static_cast<std::uint32_t>(texts_.size() - 1);
            ++used_;
        }
        return it->second;
    }
    const std::vector<std::string_view>& texts() const { return texts_; }
    std::size_t used() const { return used_; }  // distinct numbers in the file

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static constexpr const char* kDigitTexts =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::unordered_map<std::string_view, std::uint32_t> otherIds_;
    std::vector<std::string_view> texts_;
    std::size_t used_ = 0;
};

// Up to this many threads look at the lines and write the columns, one for every
// kWorkPerThread of work, a group cell being one and a line kLineWork: a thread given
// less costs more than it saves (measured: 100,000 draws x 50 groups took a third longer
// on 5 threads than on one).
constexpr unsigned kMaxThreads = 8;
constexpr std::uint64_t kWorkPerThread = 4000000;
constexpr std::uint64_t kLineWork = 8;

// `wanted` 0: as many as the process may run on (`usable`) and the work is worth.
unsigned threadsFor(unsigned wanted, unsigned usable, std::uint64_t lines, int groups) {
    if (wanted == 0) {
        const std::uint64_t work = lines * (static_cast<unsigned>(std::max(groups, 0)) + kLineWork);
        wanted = static_cast<unsigned>(std::min<std::uint64_t>(usable, work / kWorkPerThread));
    }
    return std::clamp(wanted, 1u, kMaxThreads);
}

// Group columns are counted four at a time, a lane each, so that four chains of counts
// run side by side instead of one waiting on itself; with SSE2 the rows go out four at a
// time with stores that bypass the cache, which a table many times its size would only
// thrash.
constexpr int kLanes = 4;

// Per number id and lane: all ones when the id misses the lane's group, 0 when it hits,
// so that a count runs on without a branch: count = (count + 1) & mask.
using LaneMasks = std::vector<std::uint32_t>;

// The counts of rows [from, to) of up to kLanes columns, `counts` holding those of the
// row before `from` on entry and of the row before `to` on return.
void countRows(const std::uint32_t* row, const std::uint32_t* masks, TallyRows::Column* cols,
               int width, int from, int to, std::uint32_t* counts) {
    int k = from;
    auto oneRow = [&](int r) {
        const std::uint32_t* mask = masks + static_cast<std::size_t>(row[r]) * kLanes;
        for (int j = 0; j < width; ++j) {
            counts[j] = (counts[j] + 1) & mask[j];
            cols[j].putCount(r, counts[j]);
        }
    };
#if defined(__SSE2__)
    bool aligned = true;
    for (int j = 0; j < width; ++j)
        aligned = aligned && reinterpret_cast<std::uintptr_t>(cols[j].address(0)) % 16 == 0;
    if (aligned) {
        for (; k < to && k % 4 != 0; ++k) oneRow(k);
        auto maskOf = [&](int r) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                masks + static_cast<std::size_t>(row[r]) * kLanes));
        };
        const __m128i one = _mm_set1_epi32(1);
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts));
        for (; k + 4 <= to; k += 4) {
            const __m128i v0 = _mm_and_si128(_mm_add_epi32(v, one), maskOf(k));
            const __m128i v1 = _mm_and_si128(_mm_add_epi32(v0, one), maskOf(k + 1));
            const __m128i v2 = _mm_and_si128(_mm_add_epi32(v1, one), maskOf(k + 2));
            const __m128i v3 = _mm_and_si128(_mm_add_epi32(v2, one), maskOf(k + 3));
            // Lane j of the four rows is column j's rows k .. k + 3.
            const __m128i t0 = _mm_unpacklo_epi32(v0, v1), t1 = _mm_unpacklo_epi32(v2, v3);
            const __m128i t2 = _mm_unpackhi_epi32(v0, v1), t3 = _mm_unpackhi_epi32(v2, v3);
            const __m128i c[kLanes] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                       _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
            for (int j = 0; j < width; ++j)
                _mm_stream_si128(static_cast<__m128i*>(cols[j].address(k)), c[j]);
            v = v3;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(counts), v);
        _mm_sfence();  // the streamed rows are written before the thread says it is done
    }
#endif
    for (; k < to; ++k) oneRow(k);
}

// Sentinel for a text that needs the pool; no direct code has it.
constexpr std::uint32_t kNeedsPool = ~std::uint32_t{0};

std::uint32_t codeOrSentinel(std::string_view text) {
    // A number of up to 9 digits without a leading zero (an issue such as "2024001") is
    // its own code, worked out here: nearly every issue is one.
    const std::size_t n = text.size();
    if (n >= 1 && n <= 9 && (text[0] != '0' || n == 1)) {
        std::uint32_t value = 0;
        bool digits = true;
        for (const char c : text) {
            const std::uint32_t digit = static_cast<unsigned char>(c) - std::uint32_t{'0'};
            digits = digits && digit <= 9;
            value = value * 10 + digit;
        }
        if (digits) return value;
    }
    return TallyRows::directCode(text).value_or(kNeedsPool);
}

// A draw line's fields as shape::lineIssue and shape::lineNumber give them, without their
// general path when the line starts with ten ASCII bytes not followed by a continuation
// byte, as nearly every line does: then its characters there are bytes.
struct LineFields {
    std::string_view issue, number;
};
LineFields fieldsOf(std::string_view line) {
    constexpr std::size_t end = shape::kNumberFirst + shape::kNumberLength;
    static_assert(shape::kIssueFirst == 0 && end == 10, "the ten bytes tested below");
    const bool cleanEnd =
        line.size() == end ||
        (line.size() > end && (static_cast<unsigned char>(line[end]) & 0xC0) != 0x80);
    if (cleanEnd) {
        std::uint64_t word;
        std::memcpy(&word, line.data(), 8);
        const unsigned tail =
            static_cast<unsigned char>(line[8]) | static_cast<unsigned char>(line[9]);
        if ((word & 0x8080808080808080ULL) == 0 && (tail & 0x80) == 0)
            return {line.substr(shape::kIssueFirst, shape::kIssueLength),
                    line.substr(shape::kNumberFirst, shape::kNumberLength)};
    }
    return {shape::lineIssue(line), shape::lineNumber(line)};
}
std::optional<std::uint32_t> unlessSentinel(std::uint32_t code) {
    return code == kNeedsPool ? std::nullopt : std::optional<std::uint32_t>(code);
}

// What one share of the lines found, for adding up afterwards.
struct LineShare {
    std::size_t pooledIssues = 0;
    std::uint64_t pooledBytes = 0;
    bool otherNumbers = false;  // a number that is not two ASCII digits
    std::array<bool, NumberIds::kDigitIds> digits{};
};

// The draw file's lines, row k holding line n - k: in the shares of the text when no
// line ends at a lone CR, which spares a view of every line; otherwise as views.
struct DrawLines {
    FileText file;
    std::string_view text;
    std::optional<LineShares> shares;
    std::vector<std::string_view> views;  // only without shares

    std::size_t size() const { return shares ? shares->first.back() : views.size(); }
    std::size_t shareCount() const { return shares ? shares->cuts.size() - 1 : 1; }
    // put(share, row, line) for every line of the share.
    template <class Put>
    void eachInShare(std::size_t share, const Put& put) const {
        const int n = static_cast<int>(size());
        if (!shares) {
            for (int i = 0; i < n; ++i) put(share, n - i, views[i]);
            return;
        }
        int row = n - static_cast<int>(shares->first[share]);
        eachLineInShare(*shares, share, [&](std::string_view line) { put(share, row--, line); });
    }
    // put(row, line) for every line, in the file's order (the newest row first).
    template <class Put>
    void each(const Put& put) const {
        for (std::size_t i = 0; i < shareCount(); ++i)
            eachInShare(i, [&](std::size_t, int row, std::string_view line) { put(row, line); });
    }
};

// The per-line data a load keeps while it writes: the number's id and the issue's code.
constexpr std::uint64_t kPerLineBytes = 2 * sizeof(std::uint32_t);

// Every row below the header, written in bulk: issue and number per draw, the miss
// counts column by column, the statistics row and the footer. Everything that can fail
// (memory above all) comes before the first change of the table.
void fillDraws(const DrawLines& lines, int a, Ttally& tally, LoadBudget& budget,
               unsigned threadsWanted, unsigned usable, std::vector<GroupCounts>* counts) {
    const int n = static_cast<int>(lines.size());
    const int cols = tally.colCount();
    // Groups at or beyond the column count (after a rejected layout) store nothing and
    // so are not counted at all; group columns beyond A stay empty and count no hits.
    const int groups = std::clamp(a, 0, shape::groupsIn(cols));
    const unsigned threads =
        threadsFor(threadsWanted, usable, static_cast<std::uint64_t>(n), groups);

    // Per-line data: the number's id and the issue's code, row k holding line n - k;
    // counted with the lines (see loaddata).
    budget.acquireTally(lines.shareCount() * sizeof(LineShare), lines.size());
    // Left unset here: the shares below set every row, each its own, so the pages are
    // first touched by the threads that fill them.
    const PageBlock perLine(2 * (static_cast<std::size_t>(n) + 1) * sizeof(std::uint32_t));
    std::uint32_t* const rowNumber = static_cast<std::uint32_t*>(perLine.data());
    std::uint32_t* const issueCode = rowNumber + n + 1;
    rowNumber[0] = issueCode[0] = 0;
    std::vector<LineShare> shares(lines.shareCount());
    // The lines share by share, each share a run of rows.
    runOnThreads(threads, static_cast<int>(shares.size()), [&](int i, unsigned) {
        LineShare& share = shares[i];
        lines.eachInShare(i, [&](std::size_t, int k, std::string_view line) {
            const LineFields fields = fieldsOf(line);
            const std::uint32_t id = NumberIds::digitId(fields.number);
            rowNumber[k] = id;
            if (id == NumberIds::kOther) {
                share.otherNumbers = true;
            } else {
                share.digits[id] = true;
            }
            if (cols > 0) {
                const std::string_view issue = fields.issue;
                issueCode[k] = codeOrSentinel(issue);
                if (issueCode[k] == kNeedsPool) {
                    ++share.pooledIssues;
                    share.pooledBytes += Ttally::pooledBytes(issue);
                }
            }
        });
    });
    NumberIds ids;
    std::size_t pooledIssues = 0;
    std::uint64_t pooledBytes = 0;
    bool otherNumbers = false;
    for (std::uint32_t id = 0; id < NumberIds::kDigitIds; ++id) {
        if (std::any_of(shares.begin(), shares.end(),
                        [id](const LineShare& share) { return share.digits[id]; }))
            ids.addDigits(id);
    }
    for (const LineShare& share : shares) {
        pooledIssues += share.pooledIssues;
        pooledBytes += share.pooledBytes;
        otherNumbers = otherNumbers || share.otherNumbers;
    }
    // The rare other numbers, in the file's order so that their ids come out alike
    // every time.
    if (otherNumbers) {
        lines.each([&](int k, std::string_view line) {
            if (rowNumber[k] == NumberIds::kOther) rowNumber[k] = ids.idOf(shape::lineNumber(line));
        });
    }
    const std::vector<std::string_view>& numbers = ids.texts();
    budget.acquireTally(ids.used() * NumberIds::kBytesPerId, lines.size());
    std::vector<std::uint32_t> numberCode(numbers.size());
    bool pooledNumbers = false;
    for (std::size_t id = 0; id < numbers.size(); ++id) {
        numberCode[id] = codeOrSentinel(numbers[id]);
        pooledNumbers = pooledNumbers || numberCode[id] == kNeedsPool;
    }
    pooledNumbers = pooledNumbers && cols > 1;
    std::size_t pooledTexts = pooledIssues;
    if (pooledNumbers) {
        for (int k = 1; k <= n; ++k) {
            if (numberCode[rowNumber[k]] != kNeedsPool) continue;
            ++pooledTexts;
            pooledBytes += Ttally::pooledBytes(numbers[rowNumber[k]]);
        }
    }
    // The statistics title and the footer's copies of the headers: each header is held
    // here, in the new pool and in the footer.
    std::vector<std::string> footer(cols);
    pooledBytes += static_cast<std::uint64_t>(cols) * sizeof(std::string);
    for (int c = 0; c < cols; ++c) {
        footer[c] = std::string(tally.cellView(c, shape::kHeaderRow).view());
        pooledBytes += 3 * Ttally::pooledBytes(footer[c]);
        pooledTexts += Ttally::pooledBytes(footer[c]) != 0;
    }
    if (cols > 0) {
        pooledBytes += Ttally::pooledBytes(kStatisticsTitle);
        ++pooledTexts;
    }
    const int batches = (groups + kLanes - 1) / kLanes;
    const std::uint64_t masks =
        static_cast<std::uint64_t>(batches) * numbers.size() * kLanes * sizeof(std::uint32_t);
    // The pooled issues are gathered in the file's order to be staged in the rows'.
    const std::uint64_t pooledIssueViews = pooledIssues * sizeof(std::string_view);
    budget.acquireTally(
        TallyRows::growthBytes(tally, shape::rowsFor(n)) + pooledBytes + masks + pooledIssueViews,
        lines.size());

    TallyRows rows(tally, shape::rowsFor(n), pooledTexts + 1);
    // Staged in the order the writing below takes them.
    if (pooledIssues > 0) {
        std::vector<std::string_view> issues;
        issues.reserve(pooledIssues);
        lines.each([&](int k, std::string_view line) {
            if (issueCode[k] == kNeedsPool) issues.push_back(shape::lineIssue(line));
        });
        for (auto it = issues.rbegin(); it != issues.rend(); ++it) rows.stage(*it);
    }
    if (pooledNumbers) {
        for (int k = 1; k <= n; ++k)
            if (numberCode[rowNumber[k]] == kNeedsPool) rows.stage(numbers[rowNumber[k]]);
    }
    if (cols > 0) rows.stage(kStatisticsTitle);
    for (int c = 0; c < cols; ++c)
        if (!TallyRows::directCode(footer[c])) rows.stage(footer[c]);
    std::vector<LaneMasks> laneMasks(batches, LaneMasks(numbers.size() * kLanes, ~0u));

    // Which groups each number id hits.
    for (int g = 0; g < groups; ++g) {
        const CellText header = rows.header(shape::groupCol(g));
        const std::string_view headerText = header.view();
        std::uint32_t* const masks = laneMasks[g / kLanes].data() + g % kLanes;
        for (std::size_t id = 0; id < numbers.size(); ++id) {
            if (!numbers[id].empty() && headerText.find(numbers[id]) != std::string::npos)
                masks[id * kLanes] = 0;
        }
    }
    // The groups each number id hits, ids in turn, for counting the figures.
    std::vector<std::uint32_t> hitFirst(counts ? numbers.size() + 1 : 0, 0);
    std::vector<int> hitGroups;
    // The figures are counted in bands of rows, one per thread, hit by hit: per band and
    // group its first and last hit (row 0 for none), its hits and the longest run of
    // misses between two of its hits; the bands are joined in row order afterwards.
    struct BandFigures {
        int firstHit = 0, lastHit = 0, hits = 0, longest = 0, longestEnd = 0;
    };
    const int figureBands = counts ? static_cast<int>(threads) : 0;
    std::vector<BandFigures> bandFigures;
    if (counts) {
        for (std::size_t id = 0; id < numbers.size(); ++id) {
            for (int g = 0; g < groups; ++g)
                if (laneMasks[g / kLanes][id * kLanes + g % kLanes] == 0) hitGroups.push_back(g);
            hitFirst[id + 1] = static_cast<std::uint32_t>(hitGroups.size());
        }
        counts->assign(static_cast<std::size_t>(groups), GroupCounts());
        bandFigures.resize(static_cast<std::size_t>(figureBands) * groups);
    }
    auto countFigures = [&](int band) {
        const int from = 1 + static_cast<int>(static_cast<std::int64_t>(n) * band / figureBands);
        const int to =
            1 + static_cast<int>(static_cast<std::int64_t>(n) * (band + 1) / figureBands);
        BandFigures* const figures = bandFigures.data() + static_cast<std::size_t>(band) * groups;
        for (int k = from; k < to; ++k) {
            const std::uint32_t id = rowNumber[k];
            for (std::uint32_t i = hitFirst[id]; i < hitFirst[id + 1]; ++i) {
                BandFigures& f = figures[hitGroups[i]];
                if (f.hits == 0) {
                    f.firstHit = k;
                } else if (k - f.lastHit - 1 > 0 && k - f.lastHit - 1 >= f.longest) {
                    f.longest = k - f.lastHit - 1;  // >= keeps the newest of equal runs
                    f.longestEnd = k - 1;
                }
                f.lastHit = k;
                ++f.hits;
            }
        }
    };
    // A run of misses ends at the row before a hit, or at the newest row when it is still
    // going; the runs come in row order.
    auto joinFigures = [&] {
        auto endRun = [](GroupCounts& c, int run, int end) {
            if (run > 0 && run >= c.longestMiss) {
                c.longestMiss = run;
                c.longestMissEnd = end;
            }
        };
        for (int g = 0; g < groups; ++g) {
            GroupCounts& c = (*counts)[g];
            int lastHit = 0;
            for (int band = 0; band < figureBands; ++band) {
                const BandFigures& f = bandFigures[static_cast<std::size_t>(band) * groups + g];
                if (f.hits == 0) continue;
                endRun(c, f.firstHit - lastHit - 1, f.firstHit - 1);
                endRun(c, f.longest, f.longestEnd);
                lastHit = f.lastHit;
                c.hits += f.hits;
            }
            c.currentMiss = n - lastHit;
            endRun(c, c.currentMiss, n);
        }
    };
    // Rows are cut into bands as well when there are fewer batches than threads; each
    // band starts from the counts its first row continues, known from the band before:
    // the rows since the last hit in it, or since the hit the band before that knew of
    // (row 0, before any draw, counting as one).
    const int bands =
        batches == 0 ? 1 : std::max(1, static_cast<int>((threads + batches - 1) / batches));
    std::vector<int> bandStart(bands + 1, n + 1);
    bandStart[0] = shape::kFirstDrawRow;
    for (int b = 1; b < bands; ++b)  // after the first, at a multiple of 4 rows
        bandStart[b] = std::max(bandStart[b - 1],
                                static_cast<int>(static_cast<std::int64_t>(n) * b / bands) & ~3);
    // Per batch and band, kLanes counts of the row before the band.
    std::vector<std::uint32_t> startCounts(static_cast<std::size_t>(batches) * bands * kLanes, 0);
    for (int batch = 0; batch < batches; ++batch) {
        const std::uint32_t* const masks = laneMasks[batch].data();
        std::array<int, kLanes> lastHit{};  // row 0 when none yet
        for (int b = 1; b < bands; ++b) {
            for (int j = 0; j < kLanes; ++j) {
                for (int k = bandStart[b] - 1; k >= bandStart[b - 1]; --k) {
                    if (masks[rowNumber[k] * kLanes + j] == 0) {
                        lastHit[j] = k;
                        break;
                    }
                }
                startCounts[(static_cast<std::size_t>(batch) * bands + b) * kLanes + j] =
                    static_cast<std::uint32_t>(bandStart[b] - 1 - lastHit[j]);
            }
        }
    }
    // From here on nothing fails.
    rows.begin();
    // The issue and number columns, in this order: they take the staged texts in turn.
    auto writeDraws = [&] {
        if (cols > 0) {
            TallyRows::Column issues = rows.column(shape::kIssueCol);
            for (int k = 1; k <= n; ++k) issues.putCode(k, unlessSentinel(issueCode[k]));
        }
        if (cols > 1) {
            TallyRows::Column column = rows.column(shape::kNumberCol);
            for (int k = 1; k <= n; ++k)
                column.putCode(k, unlessSentinel(numberCode[rowNumber[k]]));
        }
    };

    // One task per batch and band, each writing only counts, which need nothing shared;
    // task 0 is the issue and number columns and the columns beyond the groups, task 1
    // the figures when asked for.
    runOnThreads(threads, 1 + figureBands + batches * bands, [&](int task, unsigned) {
        if (task >= 1 && task <= figureBands) {
            countFigures(task - 1);
            return;
        }
        if (task > 0) task -= figureBands;
        if (task == 0) {
            writeDraws();
            for (int c = shape::groupCol(groups); c < cols; ++c) {
                TallyRows::Column column = rows.column(c);
                column.putEmpty(shape::kFirstDrawRow, shape::statisticsRow(n));
                column.putCount(shape::statisticsRow(n), 0);
            }
            return;
        }
        const int batch = (task - 1) / bands, b = (task - 1) % bands;
        const int width = std::min(kLanes, groups - batch * kLanes);
        TallyRows::Column columns[kLanes];
        for (int j = 0; j < width; ++j)
            columns[j] = rows.column(shape::groupCol(batch * kLanes + j));
        std::uint32_t* const counts =
            startCounts.data() + (static_cast<std::size_t>(batch) * bands + b) * kLanes;
        countRows(rowNumber, laneMasks[batch].data(), columns, width, bandStart[b],
                  bandStart[b + 1], counts);
    });
    // Each group's hits among the newest draws, in the statistics row.
    for (int g = 0; g < groups; ++g) {
        const std::uint32_t* const masks = laneMasks[g / kLanes].data() + g % kLanes;
        std::uint32_t recentHits = 0;
        for (int k = shape::firstRecentRow(n); k <= n; ++k)
            recentHits += masks[rowNumber[k] * kLanes] == 0;
        rows.column(shape::groupCol(g)).putCount(shape::statisticsRow(n), recentHits);
        if (counts) (*counts)[g].recentHits = static_cast<int>(recentHits);
    }
    if (counts) joinFigures();

    const int statistics = shape::statisticsRow(n);
    if (cols > 0) rows.column(shape::kIssueCol).putCode(statistics, std::nullopt);  // its title
    if (cols > 1) rows.column(shape::kNumberCol).put(statistics, {});
    for (int c = 0; c < cols; ++c)
        rows.column(c).putCode(shape::footerRow(n), TallyRows::directCode(footer[c]));
    rows.finish();
}

}  // namespace

unsigned loadThreads(unsigned usable, int draws, int groups) {
    return threadsFor(0, usable, static_cast<std::uint64_t>(std::max(draws, 0)), groups);
}

std::filesystem::path drawFilePath(const std::filesystem::path& dataFolder,
                                   const std::string& xText) {
    // The X text comes from a field that takes pasted text and from a hand-editable
    // settings file: it may name a file in the data folder and nothing else.
    const bool unsafe = xText.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos ||
                        xText.find("..") != std::string::npos;
    if (unsafe) {
        throw Error(ErrorKind::InvalidDrawFileName,
                    ErrorValues{{}, visibleText(xText), {}, false, {}});
    }
    // The text is UTF-8; a path made from a plain string would read it in the ANSI code
    // page on Windows.
    return dataFolder / std::filesystem::u8path(xText + ".dat");
}

int loaddata(Env& env, const std::filesystem::path& drawFile, const std::string& aText,
             Ttally& tally, unsigned threads, std::vector<GroupCounts>* counts) {
    if (counts) counts->clear();
    try {
        LoadBudget budget(drawFile, env.availableMemory());
        const unsigned usable = threads == 0 ? env.usableProcessors() : threads;
        DrawLines file;
        file.file = readFileText(env, drawFile, &budget);
        file.text = file.file.view();
        const unsigned cutters = std::min(usable, kMaxThreads);
        file.shares = cutLineShares(file.text, cutters);
        if (!file.shares) file.views = splitLines(file.text, &budget, cutters);
        const std::size_t count = file.size();
        if (count > static_cast<std::size_t>(INT_MAX - 3)) throw std::bad_alloc();
        // What the lines take beyond the text: the per-line data, in place of a view each.
        budget.acquire((count + 1) * kPerLineBytes, MemoryLedger::Use::LineViews);

        const std::optional<int> a = count == 0 ? std::nullopt : tryStrToInt(aText);
        if (a) {
            TallyUpdate update(tally);
            fillDraws(file, *a, tally, budget, threads, usable, counts);
            tally.setCurrentRow(tally.rowCount() - 1);
            return static_cast<int>(count);
        }
        const int n = static_cast<int>(count);
        budget.acquireTally(TallyRows::growthBytes(tally, n + 3), count);
        TallyUpdate update(tally);
        tally.setRowCount(2);
        for (int c = 0; c < tally.colCount(); ++c) tally.setCell(c, 1, {});
        if (count != 0) {
            // As the table stands when the A text is read: the header and N empty rows.
            tally.reserveRows(n + 3);
            tally.setRowCount(n + 1);
            strToInt(aText);  // throws the conversion error
        }
        tally.setCurrentRow(tally.rowCount() - 1);
        return 0;
    } catch (const std::bad_alloc&) {
        throw Error(ErrorKind::TooManyDraws, ErrorValues{pathText(drawFile), {}, {}, false, {}});
    }
}

}  // namespace ravelo
