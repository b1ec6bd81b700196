// The trend line of a group's miss counts, made small enough to draw: a line of a
// million draws shown on a few hundred pixels would hand the chart a million points for
// what it can only paint as a few hundred columns.
#pragma once

#include <cstdint>
#include <vector>

namespace ravelo {

struct TrendPoint {
    int index;  // into the values
    int value;
};

// A line of values with the lowest and highest value of each block of kBlock values
// noted, so that a reduction over a long range reads the blocks instead of the values.
class TrendLine {
public:
    static constexpr int kBlock = 64;

    explicit TrendLine(std::vector<int> values);  // linear in the values

    const std::vector<int>& values() const { return values_; }

    // The points of values[first, last) to draw across `columns` pixel columns. Up to two
    // points a column, every point passes; beyond that the range is cut into `columns`
    // buckets of (nearly) equal size and each bucket gives its minimum and its maximum,
    // in the order they occur (one point when they are the same; the first of equal
    // values). So every peak and every zero (a hit) of the range is kept, and the result
    // has at most 2 × columns points. The range is clamped to the values; columns below
    // 1 count as 1. The work per bucket is at most its size, and at most about
    // size ÷ kBlock + 2 × kBlock.
    std::vector<TrendPoint> reduce(long long first, long long last, int columns) const;

private:
    struct Extremes {
        std::int32_t low, high;  // indices into values_
    };
    void take(long long i, long long& low, long long& high) const;
    void takeBlock(std::size_t block, long long& low, long long& high) const;

    std::vector<int> values_;
    std::vector<Extremes> blocks_;
};

}  // namespace ravelo
