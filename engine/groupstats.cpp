#include "groupstats.h"

#include <algorithm>
#include <string_view>

#include "cycle.h"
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

}  // namespace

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

}  // namespace

std::vector<GroupStats> groupStats(const Ttally& tally, const CycleResult& last) {
    std::vector<GroupStats> all;
    if (!last.hasFigures()) return all;
    const int n = *last.draws;
    all.reserve(static_cast<std::size_t>(shape::groupsIn(tally.colCount())));
    for (int c = shape::kFirstGroupCol; c < tally.colCount(); ++c)
        all.push_back(countColumn(tally, c, n));
    return all;
}

std::optional<GroupStats> groupStatsAt(const Ttally& tally, const CycleResult& last, int column) {
    if (!last.hasFigures() || !shape::isGroupCol(column) || column >= tally.colCount())
        return std::nullopt;
    return countColumn(tally, column, *last.draws);
}

}  // namespace ravelo
