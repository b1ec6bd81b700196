#include "groupstats.h"

#include <algorithm>
#include <string_view>

#include "cycle.h"
#include "drawfile.h"
#include "intconv.h"
#include "tally.h"

namespace ravelo {

namespace {

// The layout the table's header shows, when it is the one the texts name.
bool headerIsLayoutOf(const Ttally& tally, const CycleInput& input) {
    const std::optional<int> x = tryStrToInt(input.xText);
    const std::optional<int> a = tryStrToInt(input.aText);
    const std::optional<int> b = tryStrToInt(input.bText);
    const int groups = tally.colCount() - 2;
    if (!x || !a || !b || groups < 1 || *a != groups) return false;
    const CellText header = tally.cellView(2, 0);
    const std::string_view first = header.view();
    const auto labels = std::count(first.begin(), first.end(), '.') + 1;
    return *b == labels && static_cast<long long>(*a) * *b == *x;
}

}  // namespace

std::optional<int> loadedDraws(const Ttally& tally) {
    const int rows = tally.rowCount();
    const int cols = tally.colCount();
    if (rows == 2) {
        for (int c = 0; c < cols; ++c)
            if (!tally.cellView(c, 1).empty()) return std::nullopt;
        return 0;
    }
    const int n = rows - 3;
    if (n < 1 || tally.cellView(0, n + 1) != kStatisticsTitle) return std::nullopt;
    for (int c = 0; c < cols; ++c)
        if (tally.cellView(c, n + 2) != tally.cellView(c, 0)) return std::nullopt;
    return n;
}

std::vector<int> missCounts(const Ttally& tally, int column, int draws) {
    std::vector<int> counts(static_cast<std::size_t>(std::max(draws, 0)));
    int misses = 0;
    for (int k = 1; k <= draws; ++k) {
        misses = tally.isHit(column, k) ? 0 : misses + 1;
        counts[k - 1] = misses;
    }
    return counts;
}

namespace {

GroupStats countColumn(const Ttally& tally, int c, int n) {
    GroupStats s;
    s.column = c;
    s.numbers = tally.cell(c, 0);
    s.draws = n;
    // A × B = X, so B ÷ X is 1 ÷ A.
    s.expectedHits = double(n) / (tally.colCount() - 2);
    const int recentFrom = std::max(1, n - (kStatisticsDraws - 1));
    int misses = 0;
    for (int k = 1; k <= n; ++k) {
        if (tally.isHit(c, k)) {
            misses = 0;
            ++s.hits;
            if (k >= recentFrom) ++s.recentHits;
            continue;
        }
        ++misses;
        // >= keeps the newest of equally long runs.
        if (misses >= s.longestMiss) {
            s.longestMiss = misses;
            s.longestMissEnd = k;
        }
    }
    s.currentMiss = misses;
    if (s.longestMissEnd > 0) s.longestMissEndIssue = tally.cell(0, s.longestMissEnd);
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
    all.reserve(static_cast<std::size_t>(tally.colCount() - 2));
    for (int c = 2; c < tally.colCount(); ++c) all.push_back(countColumn(tally, c, *n));
    return all;
}

std::optional<GroupStats> groupStatsAt(const Ttally& tally, const CycleInput& input, int column) {
    const std::optional<int> n = drawsWithStats(tally, input);
    if (!n || column < 2 || column >= tally.colCount()) return std::nullopt;
    return countColumn(tally, column, *n);
}

}  // namespace ravelo
