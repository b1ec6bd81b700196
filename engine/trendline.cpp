#include "trendline.h"

#include <algorithm>

namespace ravelo {

TrendLine::TrendLine(std::vector<int> values) : values_(std::move(values)) {
    const std::size_t n = values_.size();
    blocks_.reserve(n / kBlock + 1);
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        Extremes e{static_cast<std::int32_t>(begin), static_cast<std::int32_t>(begin)};
        const std::size_t end = std::min(n, begin + kBlock);
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (values_[i] < values_[e.low]) e.low = static_cast<std::int32_t>(i);
            if (values_[i] > values_[e.high]) e.high = static_cast<std::int32_t>(i);
        }
        blocks_.push_back(e);
    }
}

void TrendLine::take(long long i, long long& low, long long& high) const {
    const int v = values_[static_cast<std::size_t>(i)];
    if (v < values_[static_cast<std::size_t>(low)]) low = i;
    if (v > values_[static_cast<std::size_t>(high)]) high = i;
}

void TrendLine::takeBlock(std::size_t block, long long& low, long long& high) const {
    const Extremes& e = blocks_[block];
    if (values_[e.low] < values_[static_cast<std::size_t>(low)]) low = e.low;
    if (values_[e.high] > values_[static_cast<std::size_t>(high)]) high = e.high;
}

std::vector<TrendPoint> TrendLine::reduce(long long first, long long last, int columns) const {
    const long long size = static_cast<long long>(values_.size());
    first = std::clamp(first, 0LL, size);
    last = std::clamp(last, first, size);
    columns = std::max(columns, 1);
    const long long count = last - first;
    std::vector<TrendPoint> points;
    const auto add = [&](long long i) {
        points.push_back({static_cast<int>(i), values_[static_cast<std::size_t>(i)]});
    };
    if (count <= 2LL * columns) {
        points.reserve(static_cast<std::size_t>(count));
        for (long long i = first; i < last; ++i) add(i);
        return points;
    }
    points.reserve(2 * static_cast<std::size_t>(columns));
    for (long long c = 0; c < columns; ++c) {
        const long long begin = first + count * c / columns;
        const long long end = first + count * (c + 1) / columns;
        long long low = begin, high = begin;
        // Loose values up to the first whole block, whole blocks, loose values after.
        long long i = begin + 1;
        const long long blocksFrom = (i + kBlock - 1) / kBlock * kBlock;
        const long long blocksTo = end / kBlock * kBlock;
        if (blocksTo > blocksFrom) {
            for (; i < blocksFrom; ++i) take(i, low, high);
            for (; i < blocksTo; i += kBlock)
                takeBlock(static_cast<std::size_t>(i / kBlock), low, high);
        }
        for (; i < end; ++i) take(i, low, high);
        add(std::min(low, high));
        if (low != high) add(std::max(low, high));
    }
    return points;
}

}  // namespace ravelo
