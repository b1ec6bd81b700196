#include "drawfile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "env.h"
#include "errors.h"
#include "intconv.h"
#include "tally.h"
#include "tallyrows.h"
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
// distinct text and load instead of once per draw and group.
class NumberIds {
public:
    // What an id costs beyond the direct table: its map node, its view and its code.
    static constexpr std::uint64_t kBytesPerId = 64 + 16 + 4;

    int idOf(std::string_view number) {
        // Nearly always two ASCII digits: a direct table.
        if (number.size() == 2 && isDigit(number[0]) && isDigit(number[1])) {
            int& id = digitIds_[(number[0] - '0') * 10 + (number[1] - '0')];
            if (id < 0) id = add(number);
            return id;
        }
        auto [it, inserted] = otherIds_.try_emplace(number, 0);
        if (inserted) it->second = add(number);
        return it->second;
    }
    const std::vector<std::string_view>& texts() const { return texts_; }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    int add(std::string_view number) {
        texts_.push_back(number);
        return static_cast<int>(texts_.size() - 1);
    }
    std::array<int, 100> digitIds_ = filled();
    static std::array<int, 100> filled() {
        std::array<int, 100> ids{};
        ids.fill(-1);
        return ids;
    }
    std::unordered_map<std::string_view, int> otherIds_;
    std::vector<std::string_view> texts_;
};

// Up to this many threads tally the group columns; below kParallelCells cells in all
// the threads would cost more than they save.
constexpr unsigned kMaxThreads = 8;
constexpr std::uint64_t kParallelCells = 200000;

unsigned threadsFor(unsigned wanted, int columns, std::uint64_t cells) {
    if (wanted == 0) {
        wanted = std::thread::hardware_concurrency();
        if (wanted == 0) wanted = 1;
        if (cells < kParallelCells) wanted = 1;
    }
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

// Every row below the header, written in bulk: issue and number per draw, the miss
// counts column by column, the statistics row and the footer. Everything that can fail
// (memory above all) comes before the first change of the table.
void fillDraws(const std::vector<std::string_view>& lines, int a, Ttally& tally, LoadBudget& budget,
               unsigned threadsWanted) {
    const int n = static_cast<int>(lines.size());
    const int cols = tally.colCount();
    // Groups at or beyond the column count (after a rejected layout) store nothing and
    // so are not counted at all; group columns beyond A stay empty and count no hits.
    const int groups = std::clamp(a, 0, std::max(cols - 2, 0));
    const unsigned threads = threadsFor(
        threadsWanted, groups, static_cast<std::uint64_t>(n) * static_cast<unsigned>(groups));

    // Per-line data: the number's id and the issue's code, row k holding line n - k.
    const std::uint64_t perLine = 2 * sizeof(std::uint32_t);
    budget.acquireTally(static_cast<std::uint64_t>(n + 1) * perLine, lines.size());
    NumberIds ids;
    std::vector<std::uint32_t> rowNumber(n + 1, 0);
    std::vector<std::uint32_t> issueCode(cols > 0 ? n + 1 : 0, 0);
    std::size_t pooledTexts = 0;
    std::uint64_t pooledBytes = 0;
    for (int k = 1; k <= n; ++k) {
        const std::string_view line = lines[n - k];
        rowNumber[k] = static_cast<std::uint32_t>(ids.idOf(utf8Mid(line, 8, 2)));
        if (cols > 0) {
            const std::string_view issue = utf8Mid(line, 0, 7);
            issueCode[k] = codeOrSentinel(issue);
            if (issueCode[k] == kNeedsPool) {
                ++pooledTexts;
                pooledBytes += Ttally::pooledBytes(issue);
            }
        }
    }
    const std::vector<std::string_view>& numbers = ids.texts();
    budget.acquireTally(numbers.size() * NumberIds::kBytesPerId, lines.size());
    std::vector<std::uint32_t> numberCode(numbers.size());
    for (std::size_t id = 0; id < numbers.size(); ++id)
        numberCode[id] = codeOrSentinel(numbers[id]);
    if (cols > 1) {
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
        footer[c] = std::string(tally.cellView(c, 0).view());
        pooledBytes += 3 * Ttally::pooledBytes(footer[c]);
        pooledTexts += Ttally::pooledBytes(footer[c]) != 0;
    }
    if (cols > 0) {
        pooledBytes += Ttally::pooledBytes(kStatisticsTitle);
        ++pooledTexts;
    }
    const std::uint64_t masks =
        static_cast<std::uint64_t>(threads) * numbers.size() * sizeof(unsigned);
    budget.acquireTally(TallyRows::growthBytes(tally, n + 3) + pooledBytes + masks, lines.size());

    TallyRows rows(tally, n + 3, pooledTexts + 1);
    // Staged in the order the writing below takes them.
    if (cols > 0) {
        for (int k = 1; k <= n; ++k)
            if (issueCode[k] == kNeedsPool) rows.stage(utf8Mid(lines[n - k], 0, 7));
    }
    if (cols > 1) {
        for (int k = 1; k <= n; ++k)
            if (numberCode[rowNumber[k]] == kNeedsPool) rows.stage(numbers[rowNumber[k]]);
    }
    if (cols > 0) rows.stage(kStatisticsTitle);
    for (int c = 0; c < cols; ++c)
        if (!TallyRows::directCode(footer[c])) rows.stage(footer[c]);
    std::vector<std::vector<unsigned>> missMasks(threads, std::vector<unsigned>(numbers.size()));

    // From here on nothing fails.
    rows.begin();
    if (cols > 0) {
        TallyRows::Column issues = rows.column(0);
        for (int k = 1; k <= n; ++k) issues.putCode(k, unlessSentinel(issueCode[k]));
    }
    if (cols > 1) {
        TallyRows::Column column = rows.column(1);
        for (int k = 1; k <= n; ++k) column.putCode(k, unlessSentinel(numberCode[rowNumber[k]]));
    }

    const int first = std::max(1, n - (kStatisticsDraws - 1));
    // One group column; each column is written by one thread only, and only with
    // numbers and empty texts, which need nothing shared.
    auto tallyColumn = [&](int c, std::vector<unsigned>& missMask) {
        TallyRows::Column column = rows.column(c);
        std::uint32_t recentHits = 0;
        if (c - 2 < groups) {
            const CellText header = rows.header(c);
            const std::string_view headerText = header.view();
            // Per number id: all ones when it misses the group, zero when it hits, so
            // that the count runs on without a branch.
            for (std::size_t id = 0; id < numbers.size(); ++id) {
                const bool hit =
                    !numbers[id].empty() && headerText.find(numbers[id]) != std::string::npos;
                missMask[id] = hit ? 0u : ~0u;
            }
            std::uint32_t misses = 0;
            for (int k = 1; k <= n; ++k) {
                misses = (misses + 1) & missMask[rowNumber[k]];
                column.putCount(k, misses);
            }
            for (int k = first; k <= n; ++k) recentHits += missMask[rowNumber[k]] == 0;
        } else {
            column.putEmpty(1, n + 1);
        }
        column.putCount(n + 1, recentHits);
    };
    std::atomic<int> nextColumn{2};
    auto worker = [&](std::vector<unsigned>& missMask) {
        for (int c = nextColumn++; c < cols; c = nextColumn++) tallyColumn(c, missMask);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(worker, std::ref(missMasks[t]));
        } catch (...) {
            break;  // no thread to be had: the rest is done on this one
        }
    }
    worker(missMasks[0]);
    for (std::thread& helper : helpers) helper.join();

    if (cols > 0) rows.column(0).putCode(n + 1, std::nullopt);  // the statistics title
    if (cols > 1) rows.column(1).put(n + 1, {});
    for (int c = 0; c < cols; ++c) rows.column(c).putCode(n + 2, TallyRows::directCode(footer[c]));
    rows.finish();
}

}  // namespace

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

void loaddata(Env& env, const std::filesystem::path& drawFile, const std::string& aText,
              Ttally& tally, unsigned threads) {
    try {
        LoadBudget budget(drawFile, env.availableMemory());
        const TextLines file = readTextLines(env, drawFile, &budget);
        if (file.lines.size() > static_cast<std::size_t>(INT_MAX - 3)) throw std::bad_alloc();

        const std::optional<int> a = file.lines.empty() ? std::nullopt : tryStrToInt(aText);
        if (a) {
            TallyUpdate update(tally);
            fillDraws(file.lines, *a, tally, budget, threads);
            tally.setCurrentRow(tally.rowCount() - 1);
            return;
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
    } catch (const std::bad_alloc&) {
        throw Error("The draw file \"" + pathText(drawFile) +
                    "\" holds more draws than fit into memory.");
    }
}

}  // namespace ravelo
