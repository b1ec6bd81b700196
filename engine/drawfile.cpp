#include "drawfile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "errors.h"
#include "intconv.h"
#include "tally.h"
#include "tallyrows.h"
#include "textfile.h"

namespace ravelo {

namespace {

AvailableMemorySource memorySource = nullptr;

std::optional<std::uint64_t> freeMemory() {
    return memorySource ? memorySource() : availableMemory();
}

constexpr std::uint64_t kMiB = 1024 * 1024;

// What is needed rounds up and what is free rounds down, so the two never read alike.
std::string mibUp(std::uint64_t bytes) {
    return std::to_string(bytes / kMiB + (bytes % kMiB != 0));
}
std::string mibDown(std::uint64_t bytes) { return std::to_string(bytes / kMiB); }

// Before the read: the file's bytes alone must fit. A file that cannot be sized is left
// to the read, which names the reason.
void checkFileFits(const std::filesystem::path& drawFile) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(drawFile, ec);
    if (ec) return;
    const std::optional<std::uint64_t> free = freeMemory();
    if (free && size > *free) {
        throw Error("The draw file \"" + drawFile.string() + "\" is " + mibUp(size) +
                    " MB large but only " + mibDown(*free) + " MB of memory is free.");
    }
}

// Before the table grows: its cells and the per-line data must fit. A reload of the same
// or a shorter file reuses the rows the table holds already, so only growth counts.
void checkTallyFits(const std::filesystem::path& drawFile, std::size_t lines, const Ttally& tally) {
    const std::optional<std::uint64_t> free = freeMemory();
    if (!free) return;
    const std::uint64_t rows = static_cast<std::uint64_t>(lines) + 3;
    const std::uint64_t held = static_cast<std::uint64_t>(tally.rowCount());
    const std::uint64_t newRows = rows <= held ? 0 : rows;
    const std::uint64_t need =
        newRows * static_cast<std::uint64_t>(tally.colCount()) * kTallyBytesPerCell +
        static_cast<std::uint64_t>(lines) * kTallyBytesPerLine;
    if (need > *free) {
        throw Error("The draw file \"" + drawFile.string() + "\" holds " + std::to_string(lines) +
                    " draws; tallying them needs about " + mibUp(need) + " MB but only " +
                    mibDown(*free) + " MB of memory is free.");
    }
}

// Gives each distinct number text a small id, so that the hit test runs once per
// distinct text and load instead of once per draw and group.
class NumberIds {
public:
    int idOf(std::string_view number) {
        if (number.size() <= 2) {  // nearly always two ASCII digits: a direct table
            const std::size_t key = number.size() << 16 |
                                    (number.size() > 0 ? std::uint8_t(number[0]) << 8 : 0) |
                                    (number.size() > 1 ? std::uint8_t(number[1]) : 0);
            if (shortIds_.empty()) shortIds_.assign(3 << 16, -1);
            int& id = shortIds_[key];
            if (id < 0) id = add(number);
            return id;
        }
        auto [it, inserted] = longIds_.try_emplace(number, 0);
        if (inserted) it->second = add(number);
        return it->second;
    }
    const std::vector<std::string_view>& texts() const { return texts_; }

private:
    int add(std::string_view number) {
        texts_.push_back(number);
        return static_cast<int>(texts_.size() - 1);
    }
    std::vector<int> shortIds_;
    std::unordered_map<std::string_view, int> longIds_;
    std::vector<std::string_view> texts_;
};

// Every row below the header, written in bulk: issue and number per draw, the miss
// counts column by column, the statistics row and the footer.
void fillDraws(const std::vector<std::string_view>& lines, int a, Ttally& tally) {
    const int n = static_cast<int>(lines.size());
    const int cols = tally.colCount();
    TallyRows rows(tally, n + 3);

    // Row k holds line n - k: the oldest draw at the top.
    NumberIds ids;
    std::vector<int> rowNumber(n + 1, 0);
    {
        TallyRows::Column issues = cols > 0 ? rows.column(0) : TallyRows::Column();
        TallyRows::Column numbers = cols > 1 ? rows.column(1) : TallyRows::Column();
        for (int k = 1; k <= n; ++k) {
            const std::string_view line = lines[n - k];
            const std::string_view number = utf8Mid(line, 8, 2);
            if (cols > 0) issues.put(k, utf8Mid(line, 0, 7));
            if (cols > 1) numbers.put(k, number);
            rowNumber[k] = ids.idOf(number);
        }
    }

    // Groups at or beyond the column count (after a rejected layout) store nothing and
    // so are not counted at all; group columns beyond A stay empty and count no hits.
    const int groups = std::clamp(a, 0, std::max(cols - 2, 0));
    const auto& numbers = ids.texts();
    // Per number id: all ones when it misses the group, zero when it hits, so that the
    // count runs on without a branch.
    std::vector<unsigned> missMask(numbers.size());
    const int first = std::max(1, n - (kStatisticsDraws - 1));
    for (int c = 2; c < cols; ++c) {
        TallyRows::Column column = rows.column(c);
        unsigned recentHits = 0;
        if (c - 2 < groups) {
            const std::string_view header = tally.cellView(c, 0);
            for (std::size_t id = 0; id < numbers.size(); ++id) {
                const bool hit =
                    !numbers[id].empty() && header.find(numbers[id]) != std::string::npos;
                missMask[id] = hit ? 0u : ~0u;
            }
            unsigned misses = 0;
            for (int k = 1; k <= n; ++k) {
                misses = (misses + 1) & missMask[rowNumber[k]];
                column.putCount(k, misses);
            }
            for (int k = first; k <= n; ++k) recentHits += missMask[rowNumber[k]] == 0;
        } else {
            for (int k = 1; k <= n; ++k) column.put(k, {});
        }
        column.putCount(n + 1, recentHits);
    }

    if (cols > 0) rows.column(0).put(n + 1, kStatisticsTitle);
    if (cols > 1) rows.column(1).put(n + 1, {});
    for (int c = 0; c < cols; ++c) rows.column(c).put(n + 2, tally.cellView(c, 0));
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
    return dataFolder / (xText + ".dat");
}

std::optional<std::uint64_t> availableMemory() {
#ifdef __linux__
    std::ifstream in("/proc/meminfo");
    std::string line;
    constexpr std::string_view kKey = "MemAvailable:";
    while (std::getline(in, line)) {
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        const char* p = line.data() + kKey.size();
        const char* const end = line.data() + line.size();
        while (p < end && *p == ' ') ++p;
        std::uint64_t kib = 0;
        if (std::from_chars(p, end, kib).ec != std::errc()) break;
        return kib * 1024;
    }
#endif
    return std::nullopt;
}

void setAvailableMemoryForTesting(AvailableMemorySource source) { memorySource = source; }

void loaddata(const std::filesystem::path& drawFile, const std::string& aText, Ttally& tally) {
    try {
        checkFileFits(drawFile);
        const TextLines file = readTextLines(drawFile);
        if (file.lines.size() > static_cast<std::size_t>(INT_MAX - 3)) throw std::bad_alloc();
        checkTallyFits(drawFile, file.lines.size(), tally);

        TallyUpdate update(tally);
        const std::optional<int> a = file.lines.empty() ? std::nullopt : tryStrToInt(aText);
        if (a) {
            fillDraws(file.lines, *a, tally);
        } else {
            tally.setRowCount(2);
            for (int c = 0; c < tally.colCount(); ++c) tally.setCell(c, 1, {});
            if (!file.lines.empty()) {
                // As the table stands when the A text is read: the header and N empty rows.
                const int n = static_cast<int>(file.lines.size());
                tally.reserveRows(n + 3);
                tally.setRowCount(n + 1);
                strToInt(aText);  // throws the conversion error
            }
        }
        tally.setCurrentRow(tally.rowCount() - 1);
    } catch (const std::bad_alloc&) {
        throw Error("The draw file \"" + drawFile.string() +
                    "\" holds more draws than fit into memory.");
    }
}

}  // namespace ravelo
