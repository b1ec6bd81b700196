#include "groupstats.h"

#include <algorithm>
#include <string_view>

#include "cycle.h"
#include "parallel.h"
#include "tally.h"
#include "tallyshape.h"

namespace ravelo {

namespace {

constexpr unsigned kMaxThreads = 8;

// The one reading of a group cell: its number, or one more than the draw before it.
int missAt(std::uint32_t count, int above) {
    return count != Ttally::kNoCount ? static_cast<int>(count) : above + 1;
}
int missAt(const Ttally& tally, int column, int row, int above) {
    const std::optional<std::uint32_t> count = tally.count(column, row);
    return missAt(count ? *count : Ttally::kNoCount, above);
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
    tally.forEachCount(column, firstRow, endRow, [&](int, std::uint32_t count) {
        above = missAt(count, above);
        counts.push_back(above);
    });
    return counts;
}

std::vector<int> missCounts(const Ttally& tally, int column, int draws) {
    return missCounts(tally, column, shape::kFirstDrawRow,
                      shape::kFirstDrawRow + std::max(draws, 0));
}

namespace {

GroupCounts countColumn(const Ttally& tally, int c, int n) {
    GroupCounts counts;
    const int recentFrom = shape::firstRecentRow(n);
    int misses = 0;
    tally.forEachCount(c, shape::kFirstDrawRow, shape::lastDrawRow(n) + 1,
                       [&](int k, std::uint32_t count) {
                           misses = missAt(count, misses);
                           if (misses == 0) {
                               ++counts.hits;
                               counts.recentHits += k >= recentFrom;
                           } else if (misses >= counts.longestMiss) {
                               // >= keeps the newest of equally long runs.
                               counts.longestMiss = misses;
                               counts.longestMissEnd = k;
                           }
                       });
    counts.currentMiss = misses;
    return counts;
}

GroupStats statsOf(const Ttally& tally, int c, int n, const GroupCounts& counts) {
    GroupStats s;
    s.column = c;
    s.numbers = tally.cell(c, shape::kHeaderRow);
    s.draws = n;
    // A × B = X, so B ÷ X is 1 ÷ A.
    s.expectedHits = double(n) / shape::groupsIn(tally.colCount());
    s.hits = counts.hits;
    s.recentHits = counts.recentHits;
    s.currentMiss = counts.currentMiss;
    s.longestMiss = counts.longestMiss;
    s.longestMissEnd = counts.longestMissEnd;
    s.longestMissRunning = s.longestMissEnd == shape::lastDrawRow(n) && s.currentMiss > 0;
    if (s.longestMissEnd > 0)
        s.longestMissEndIssue = tally.cell(shape::kIssueCol, s.longestMissEnd);
    if (s.hits > 0) s.averageMiss = double(n - s.hits - s.currentMiss) / s.hits;
    return s;
}

// The load counted every group as it wrote the columns.
bool loadCounted(const Ttally& tally, const CycleResult& last) {
    return last.groupCounts.size() == static_cast<std::size_t>(shape::groupsIn(tally.colCount()));
}

// The group in table column c, from the counts of the load when it made them.
GroupStats statsAt(const Ttally& tally, const CycleResult& last, int c) {
    const int n = *last.draws;
    if (loadCounted(tally, last))
        return statsOf(tally, c, n, last.groupCounts[static_cast<std::size_t>(shape::groupOf(c))]);
    return statsOf(tally, c, n, countColumn(tally, c, n));
}

}  // namespace

std::vector<GroupStats> groupStats(const Ttally& tally, const CycleResult& last, unsigned threads) {
    if (!last.hasFigures()) return {};
    const int n = *last.draws;
    std::vector<GroupStats> all(static_cast<std::size_t>(shape::groupsIn(tally.colCount())));
    // Below this many cells a thread costs more than it saves; counts from the load need
    // no pass over the cells at all.
    constexpr long long kCellsPerThread = 1000000;
    const long long cells = static_cast<long long>(n) * static_cast<long long>(all.size());
    threads = loadCounted(tally, last)
                  ? 1
                  : static_cast<unsigned>(std::clamp<long long>(
                        std::min<long long>(threads, cells / kCellsPerThread), 1, kMaxThreads));
    // Each task writes its own element; the table is only read.
    runOnThreads(threads, static_cast<int>(all.size()), [&](int group, unsigned) {
        all[group] = statsAt(tally, last, shape::groupCol(group));
    });
    return all;
}

std::optional<GroupStats> groupStatsAt(const Ttally& tally, const CycleResult& last, int column) {
    if (!last.hasFigures() || !shape::isGroupCol(column) || column >= tally.colCount())
        return std::nullopt;
    return statsAt(tally, last, column);
}

}  // namespace ravelo
