// The trend line of a group's miss counts, made small enough to draw: a line of a
// million draws shown on a few hundred pixels would hand the chart a million points for
// what it can only paint as a few hundred columns.
#pragma once

#include <vector>

namespace ravelo {

struct TrendPoint {
    int index;  // into the values
    int value;
};

// The points of values[first, last) to draw across `columns` pixel columns. Up to two
// points a column, every point passes; beyond that the range is cut into `columns`
// buckets of (nearly) equal size and each bucket gives its minimum and its maximum, in
// the order they occur (one point when they are the same). So every peak and every zero
// (a hit) of the range is kept, and the result has at most 2 × columns points. The range
// is clamped to the values; columns below 1 count as 1.
std::vector<TrendPoint> reduceMinMax(const std::vector<int>& values, long long first,
                                     long long last, int columns);

}  // namespace ravelo
