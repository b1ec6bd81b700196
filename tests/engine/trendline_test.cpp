#include "trendline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace ravelo {
namespace {

std::vector<int> valuesOf(const std::vector<TrendPoint>& points) {
    std::vector<int> v;
    for (const TrendPoint& p : points) v.push_back(p.value);
    return v;
}

TEST(TrendLine, fewPoints_passWhole) {
    const std::vector<int> values = {1, 2, 0, 1, 2, 3};
    const auto points = TrendLine(values).reduce(1, 5, 2);
    EXPECT_EQ(valuesOf(points), (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(points.front().index, 1);
    EXPECT_EQ(points.back().index, 4);
}

TEST(TrendLine, rangeBeyondTheValues_isClamped) {
    const TrendLine line({1, 0, 1});
    EXPECT_EQ(line.reduce(-5, 99, 10).size(), 3u);
    EXPECT_TRUE(line.reduce(7, 9, 10).empty());
    EXPECT_TRUE(line.reduce(2, 1, 10).empty());
    EXPECT_TRUE(TrendLine({}).reduce(0, 1, 0).empty());
}

// Against a plain per-bucket scan: at most two points a column, in order, and each
// bucket's lowest and highest value among them, at their first place; buckets smaller
// and larger than a block, on block bounds and off them.
TEST(TrendLine, manyPoints_keepEachBucketsMinimumAndMaximum) {
    std::mt19937 random(7);
    std::vector<int> values;
    int misses = 0;
    for (int i = 0; i < 100000; ++i) {
        misses = random() % 6 == 0 ? 0 : misses + 1;
        values.push_back(misses);
    }
    const TrendLine line(values);
    for (const auto& [first, last, columns] :
         {std::tuple(0LL, 100000LL, 800), std::tuple(12345LL, 67890LL, 333),
          std::tuple(500LL, 2100LL, 799), std::tuple(0LL, 100000LL, 1),
          std::tuple(64LL, 64LL * 801, 800), std::tuple(63LL, 99999LL, 77)}) {
        SCOPED_TRACE(columns);
        const auto points = line.reduce(first, last, columns);
        ASSERT_LE(points.size(), 2u * columns);
        for (std::size_t i = 1; i < points.size(); ++i)
            ASSERT_LT(points[i - 1].index, points[i].index);
        const long long count = last - first;
        std::size_t p = 0;
        for (long long c = 0; c < columns; ++c) {
            const long long begin = first + count * c / columns;
            const long long end = first + count * (c + 1) / columns;
            const auto lo = std::min_element(values.begin() + begin, values.begin() + end);
            const auto hi = std::max_element(values.begin() + begin, values.begin() + end);
            std::vector<int> inBucket;
            while (p < points.size() && points[p].index < end) {
                ASSERT_GE(points[p].index, begin);
                EXPECT_EQ(points[p].value, values[points[p].index]);
                inBucket.push_back(points[p++].value);
            }
            ASSERT_FALSE(inBucket.empty());
            EXPECT_EQ(*std::min_element(inBucket.begin(), inBucket.end()), *lo);
            EXPECT_EQ(*std::max_element(inBucket.begin(), inBucket.end()), *hi);
            const auto at = [&](auto it) { return int(it - values.begin()); };
            for (std::size_t q = p - inBucket.size(); q < p; ++q)
                EXPECT_TRUE(points[q].index == at(lo) || points[q].index == at(hi));
        }
        EXPECT_EQ(p, points.size());
    }
}

}  // namespace
}  // namespace ravelo
