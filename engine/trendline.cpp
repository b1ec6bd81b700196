#include "trendline.h"

#include <algorithm>

namespace ravelo {

std::vector<TrendPoint> reduceMinMax(const std::vector<int>& values, long long first,
                                     long long last, int columns) {
    const long long size = static_cast<long long>(values.size());
    first = std::clamp(first, 0LL, size);
    last = std::clamp(last, first, size);
    columns = std::max(columns, 1);
    const long long count = last - first;
    std::vector<TrendPoint> points;
    if (count <= 2LL * columns) {
        points.reserve(static_cast<std::size_t>(count));
        for (long long i = first; i < last; ++i)
            points.push_back({static_cast<int>(i), values[static_cast<std::size_t>(i)]});
        return points;
    }
    points.reserve(2 * static_cast<std::size_t>(columns));
    for (long long c = 0; c < columns; ++c) {
        const long long begin = first + count * c / columns;
        const long long end = first + count * (c + 1) / columns;
        long long low = begin, high = begin;
        for (long long i = begin + 1; i < end; ++i) {
            const int v = values[static_cast<std::size_t>(i)];
            if (v < values[static_cast<std::size_t>(low)]) low = i;
            if (v > values[static_cast<std::size_t>(high)]) high = i;
        }
        const long long a = std::min(low, high), b = std::max(low, high);
        points.push_back({static_cast<int>(a), values[static_cast<std::size_t>(a)]});
        if (b != a) points.push_back({static_cast<int>(b), values[static_cast<std::size_t>(b)]});
    }
    return points;
}

}  // namespace ravelo
