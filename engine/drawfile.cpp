#include "drawfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "env.h"
#include "errors.h"
#include "intconv.h"
#include "parallel.h"
#include "tally.h"
#include "tallyrows.h"
#include "tallyshape.h"
#include "textfile.h"

namespace ravelo {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// What is needed rounds up and what is free rounds down, so the two never read alike.
std::string mibUp(std::uint64_t bytes) {
    return std::to_string(bytes / kMiB + (bytes % kMiB != 0));
}
std::string mibDown(std::uint64_t bytes) { return std::to_string(bytes / kMiB); }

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
        if (use == Use::FileBytes) {
            throw Error("The draw file \"" + pathText(drawFile_) + "\" is " + mibUp(held_) +
                        " MB large but only " + mibDown(*free_) + " MB of memory is free.");
        }
        throw Error("The draw file \"" + pathText(drawFile_) + "\" needs about " + mibUp(held_) +
                    " MB of memory to be read but only " + mibDown(*free_) + " MB is free.");
    }
    void release(std::uint64_t bytes) override { held_ -= std::min(bytes, held_); }

    // The table's part, all at once.
    void acquireTally(std::uint64_t bytes, std::size_t lines) {
        held_ += bytes;
        if (!free_ || held_ <= *free_) return;
        throw Error("The draw file \"" + pathText(drawFile_) + "\" holds " + std::to_string(lines) +
                    " draws; tallying them needs about " + mibUp(held_) + " MB but only " +
                    mibDown(*free_) + " MB of memory is free.");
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

// Up to this many threads look at the lines and write the columns; below kParallelCells
// cells in all the threads would cost more than they save.
constexpr unsigned kMaxThreads = 8;
constexpr std::uint64_t kParallelCells = 200000;

// `wanted` 0: as many as the process may run on (`usable`), one for a small table.
unsigned threadsFor(unsigned wanted, unsigned usable, int columns, std::uint64_t cells) {
    if (wanted == 0) wanted = cells < kParallelCells ? 1 : usable;
    wanted = std::min(wanted, kMaxThreads);
    return std::max(1u, std::min(wanted, static_cast<unsigned>(std::max(columns, 1))));
}

// Sentinel for a text that needs the pool; no direct code has it.
constexpr std::uint32_t kNeedsPool = ~std::uint32_t{0};

std::uint32_t codeOrSentinel(std::string_view text) {
    return TallyRows::directCode(text).value_or(kNeedsPool);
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

// Every row below the header, written in bulk: issue and number per draw, the miss
// counts column by column, the statistics row and the footer. Everything that can fail
// (memory above all) comes before the first change of the table.
void fillDraws(const std::vector<std::string_view>& lines, int a, Ttally& tally, LoadBudget& budget,
               unsigned threadsWanted, unsigned usable) {
    const int n = static_cast<int>(lines.size());
    const int cols = tally.colCount();
    // Groups at or beyond the column count (after a rejected layout) store nothing and
    // so are not counted at all; group columns beyond A stay empty and count no hits.
    const int groups = std::clamp(a, 0, shape::groupsIn(cols));
    const unsigned threads =
        threadsFor(threadsWanted, usable, groups,
                   static_cast<std::uint64_t>(n) * static_cast<unsigned>(groups));

    // Per-line data: the number's id and the issue's code, row k holding line n - k.
    const std::uint64_t perLine = 2 * sizeof(std::uint32_t);
    budget.acquireTally(static_cast<std::uint64_t>(n + 1) * perLine + threads * sizeof(LineShare),
                        lines.size());
    // Left unset here: the shares below set every row, each its own, so the pages are
    // first touched by the threads that fill them.
    const std::unique_ptr<std::uint32_t[]> rowNumber(new std::uint32_t[n + 1]);
    const std::unique_ptr<std::uint32_t[]> issueCode(new std::uint32_t[cols > 0 ? n + 1 : 1]);
    rowNumber[0] = issueCode[0] = 0;
    std::vector<LineShare> shares(threads);
    // The lines in one share per thread; a share is a run of rows.
    runOnThreads(threads, static_cast<int>(threads), [&](int i, unsigned) {
        LineShare& share = shares[i];
        const int from = 1 + static_cast<int>(static_cast<std::int64_t>(n) * i / threads);
        const int to = 1 + static_cast<int>(static_cast<std::int64_t>(n) * (i + 1) / threads);
        for (int k = from; k < to; ++k) {
            const std::string_view line = lines[n - k];
            const std::uint32_t id = NumberIds::digitId(shape::lineNumber(line));
            rowNumber[k] = id;
            if (id == NumberIds::kOther) {
                share.otherNumbers = true;
            } else {
                share.digits[id] = true;
            }
            if (cols > 0) {
                const std::string_view issue = shape::lineIssue(line);
                issueCode[k] = codeOrSentinel(issue);
                if (issueCode[k] == kNeedsPool) {
                    ++share.pooledIssues;
                    share.pooledBytes += Ttally::pooledBytes(issue);
                }
            }
        }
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
    // The rare other numbers, in row order so that their ids come out alike every time.
    if (otherNumbers) {
        for (int k = 1; k <= n; ++k)
            if (rowNumber[k] == NumberIds::kOther)
                rowNumber[k] = ids.idOf(shape::lineNumber(lines[n - k]));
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
    const std::uint64_t masks =
        static_cast<std::uint64_t>(threads) * numbers.size() * sizeof(unsigned);
    budget.acquireTally(TallyRows::growthBytes(tally, shape::rowsFor(n)) + pooledBytes + masks,
                        lines.size());

    TallyRows rows(tally, shape::rowsFor(n), pooledTexts + 1);
    // Staged in the order the writing below takes them.
    if (pooledIssues > 0) {
        for (int k = 1; k <= n; ++k)
            if (issueCode[k] == kNeedsPool) rows.stage(shape::lineIssue(lines[n - k]));
    }
    if (pooledNumbers) {
        for (int k = 1; k <= n; ++k)
            if (numberCode[rowNumber[k]] == kNeedsPool) rows.stage(numbers[rowNumber[k]]);
    }
    if (cols > 0) rows.stage(kStatisticsTitle);
    for (int c = 0; c < cols; ++c)
        if (!TallyRows::directCode(footer[c])) rows.stage(footer[c]);
    std::vector<std::vector<unsigned>> missMasks(threads, std::vector<unsigned>(numbers.size()));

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

    const int first = shape::firstRecentRow(n);
    // One group column; each column is written by one thread only, and only with
    // numbers and empty texts, which need nothing shared.
    auto tallyColumn = [&](int c, std::vector<unsigned>& missMask) {
        TallyRows::Column column = rows.column(c);
        std::uint32_t recentHits = 0;
        if (shape::groupOf(c) < groups) {
            const CellText header = rows.header(c);
            const std::string_view headerText = header.view();
            // Per number id: all ones when it misses the group, zero when it hits, so
            // that the count runs on without a branch.
            for (std::size_t id = 0; id < numbers.size(); ++id) {
                const bool hit =
                    !numbers[id].empty() && headerText.find(numbers[id]) != std::string::npos;
                missMask[id] = hit ? 0u : ~0u;
            }
            // Locals, so that the stores into the column are not taken to change them.
            const std::uint32_t* const row = rowNumber.get();
            const unsigned* const mask = missMask.data();
            const int last = n;
            std::uint32_t misses = 0;
            for (int k = 1; k <= last; ++k) {
                misses = (misses + 1) & mask[row[k]];
                column.putCount(k, misses);
            }
            for (int k = first; k <= n; ++k) recentHits += missMask[rowNumber[k]] == 0;
        } else {
            column.putEmpty(shape::kFirstDrawRow, shape::statisticsRow(n));
        }
        column.putCount(shape::statisticsRow(n), recentHits);
    };
    // Task 0 is the issue and number columns, task t the column t + 1.
    runOnThreads(threads, std::max(cols - 1, 1), [&](int task, unsigned slot) {
        if (task == 0) {
            writeDraws();
        } else {
            tallyColumn(shape::kFirstGroupCol + task - 1, missMasks[slot]);
        }
    });

    const int statistics = shape::statisticsRow(n);
    if (cols > 0) rows.column(shape::kIssueCol).putCode(statistics, std::nullopt);  // its title
    if (cols > 1) rows.column(shape::kNumberCol).put(statistics, {});
    for (int c = 0; c < cols; ++c)
        rows.column(c).putCode(shape::footerRow(n), TallyRows::directCode(footer[c]));
    rows.finish();
}

}  // namespace

unsigned loadThreads(unsigned usable, int draws, int groups) {
    return threadsFor(0, usable, groups,
                      static_cast<std::uint64_t>(std::max(draws, 0)) *
                          static_cast<unsigned>(std::max(groups, 0)));
}

std::filesystem::path drawFilePath(const std::filesystem::path& dataFolder,
                                   const std::string& xText) {
    // The X text comes from a field that takes pasted text and from a hand-editable
    // settings file: it may name a file in the data folder and nothing else.
    const bool unsafe = xText.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos ||
                        xText.find("..") != std::string::npos;
    if (unsafe) {
        throw Error("Invalid draw file name \"" + visibleText(xText) +
                    ".dat\": the X value may not contain \"/\", \"\\\", \":\", \"..\" or NUL.");
    }
    // The text is UTF-8; a path made from a plain string would read it in the ANSI code
    // page on Windows.
    return dataFolder / std::filesystem::u8path(xText + ".dat");
}

int loaddata(Env& env, const std::filesystem::path& drawFile, const std::string& aText,
             Ttally& tally, unsigned threads) {
    try {
        LoadBudget budget(drawFile, env.availableMemory());
        const unsigned usable = threads == 0 ? env.usableProcessors() : threads;
        const TextLines file = readTextLines(env, drawFile, &budget, std::min(usable, kMaxThreads));
        if (file.lines.size() > static_cast<std::size_t>(INT_MAX - 3)) throw std::bad_alloc();

        const std::optional<int> a = file.lines.empty() ? std::nullopt : tryStrToInt(aText);
        if (a) {
            TallyUpdate update(tally);
            fillDraws(file.lines, *a, tally, budget, threads, usable);
            tally.setCurrentRow(tally.rowCount() - 1);
            return static_cast<int>(file.lines.size());
        }
        const int n = static_cast<int>(file.lines.size());
        budget.acquireTally(TallyRows::growthBytes(tally, n + 3), file.lines.size());
        TallyUpdate update(tally);
        tally.setRowCount(2);
        for (int c = 0; c < tally.colCount(); ++c) tally.setCell(c, 1, {});
        if (!file.lines.empty()) {
            // As the table stands when the A text is read: the header and N empty rows.
            tally.reserveRows(n + 3);
            tally.setRowCount(n + 1);
            strToInt(aText);  // throws the conversion error
        }
        tally.setCurrentRow(tally.rowCount() - 1);
        return 0;
    } catch (const std::bad_alloc&) {
        throw Error("The draw file \"" + pathText(drawFile) +
                    "\" holds more draws than fit into memory.");
    }
}

}  // namespace ravelo
