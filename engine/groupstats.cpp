#include "groupstats.h"

#include <algorithm>
#include <string_view>

#include "cycle.h"
#include "intconv.h"
#include "tally.h"
#include "tallyshape.h"

namespace ravelo {

namespace {

// The one reading of a group cell: its number, or one more than the draw before it.
int missAt(const Ttally& tally, int column, int row, int above) {
    if (const std::optional<std::uint32_t> count = tally.count(column, row))
        return static_cast<int>(*count);
    return above + 1;
}

// The layout the table's header shows, when it is the one the texts name.
bool headerIsLayoutOf(const Ttally& tally, const CycleInput& input) {
    const std::optional<int> x = tryStrToInt(input.xText);
    const std::optional<int> a = tryStrToInt(input.aText);
    const std::optional<int> b = tryStrToInt(input.bText);
    const int groups = shape::groupsIn(tally.colCount());
    if (!x || !a || !b || groups < 1 || *a != groups) return false;
    const CellText header = tally.cellView(shape::kFirstGroupCol, shape::kHeaderRow);
    const std::string_view first = header.view();
    const auto labels = std::count(first.begin(), first.end(), '.') + 1;
    return *b == labels && static_cast<long long>(*a) * *b == *x;
}

}  // namespace

std::optional<int> loadedDraws(const Ttally& tally) {
    const int rows = tally.rowCount();
    const int cols = tally.colCount();
    if (rows == shape::rowsFor(0)) {
        for (int c = 0; c < cols; ++c)
            if (!tally.cellView(c, shape::kFirstDrawRow).empty()) return std::nullopt;
        return 0;
    }
    const int n = rows - shape::rowsFor(1) + 1;
    if (n < 1 ||
        tally.cellView(shape::kIssueCol, shape::statisticsRow(n)) != shape::kStatisticsTitle)
        return std::nullopt;
    for (int c = 0; c < cols; ++c)
        if (tally.cellView(c, shape::footerRow(n)) != tally.cellView(c, shape::kHeaderRow))
            return std::nullopt;
    return n;
}

std::vector<int> missCounts(const Ttally& tally, int column, int firstRow, int endRow) {
    firstRow = std::max(firstRow, shape::kFirstDrawRow);
    std::vector<int> counts;
    if (endRow <= firstRow) return counts;
    counts.reserve(static_cast<std::size_t>(endRow - firstRow));
    // The draw before the first one asked for: up to the nearest cell with a number.
    int above = 0;
    int from = firstRow - 1;
    while (from >= shape::kFirstDrawRow && !tally.count(column, from)) --from;
    for (int row = std::max(from, shape::kFirstDrawRow); row < firstRow; ++row)
        above = missAt(tally, column, row, above);
    for (int row = firstRow; row < endRow; ++row) {
        above = missAt(tally, column, row, above);
        counts.push_back(above);
    }
    return counts;
}

std::vector<int> missCounts(const Ttally& tally, int column, int draws) {
    return missCounts(tally, column, shape::kFirstDrawRow,
                      shape::kFirstDrawRow + std::max(draws, 0));
}

namespace {

GroupStats countColumn(const Ttally& tally, int c, int n) {
    GroupStats s;
    s.column = c;
    s.numbers = tally.cell(c, shape::kHeaderRow);
    s.draws = n;
    // A × B = X, so B ÷ X is 1 ÷ A.
    s.expectedHits = double(n) / shape::groupsIn(tally.colCount());
    const int recentFrom = shape::firstRecentRow(n);
    int misses = 0;
    for (int k = shape::kFirstDrawRow; k <= shape::lastDrawRow(n); ++k) {
        misses = missAt(tally, c, k, misses);
        if (misses == 0) {
            ++s.hits;
            if (k >= recentFrom) ++s.recentHits;
            continue;
        }
        // >= keeps the newest of equally long runs.
        if (misses >= s.longestMiss) {
            s.longestMiss = misses;
            s.longestMissEnd = k;
        }
    }
    s.currentMiss = misses;
    s.longestMissRunning = s.longestMissEnd == shape::lastDrawRow(n) && misses > 0;
    if (s.longestMissEnd > 0)
        s.longestMissEndIssue = tally.cell(shape::kIssueCol, s.longestMissEnd);
    if (s.hits > 0) s.averageMiss = double(n - s.hits - s.currentMiss) / s.hits;
    return s;
}

std::optional<int> drawsWithStats(const Ttally& tally, const CycleInput& input) {
    if (!headerIsLayoutOf(tally, input)) return std::nullopt;
    return loadedDraws(tally);
}

}  // namespace

std::vector<GroupStats> groupStats(const Ttally& tally, const CycleInput& input) {
    std::vector<GroupStats> all;
    const std::optional<int> n = drawsWithStats(tally, input);
    if (!n) return all;
    all.reserve(static_cast<std::size_t>(shape::groupsIn(tally.colCount())));
    for (int c = shape::kFirstGroupCol; c < tally.colCount(); ++c)
        all.push_back(countColumn(tally, c, *n));
    return all;
}

std::optional<GroupStats> groupStatsAt(const Ttally& tally, const CycleInput& input, int column) {
    const std::optional<int> n = drawsWithStats(tally, input);
    if (!n || !shape::isGroupCol(column) || column >= tally.colCount()) return std::nullopt;
    return countColumn(tally, column, *n);
}

}  // namespace ravelo
