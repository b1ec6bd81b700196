#include "groupstats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cycle.h"
#include "drawfile.h"
#include "env.h"
#include "errors.h"
#include "support/casenames.h"
#include "support/doubles.h"
#include "support/tempdir.h"
#include "tally.h"

namespace ravelo {
namespace {

// A draw file from its numbers, newest first as in the file.
std::string drawLines(const std::vector<std::string>& numbers) {
    std::string text;
    int issue = 2024001 + static_cast<int>(numbers.size()) - 1;
    for (const auto& n : numbers) text += std::to_string(issue--) + " " + n + "\r\n";
    return text;
}

class GroupStatsTest : public ::testing::Test {
protected:
    GroupStatsTest() { testing::setUpLikeTheMainWindow(tally); }
    // As the window runs it: with a memo, whose last result the figures go by.
    void cycle(const CycleInput& in, const std::string& draws) {
        dir.write(in.xText + ".dat", draws);
        confirmCycle(systemEnv(), dir.path(), in, tally, warnings, store, &memo);
    }
    const CycleResult& last() const { return memo.last(); }
    std::vector<GroupStats> stats() const { return groupStats(tally, last()); }

    testing::TempDir dir;
    Ttally tally;
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
    LoadMemo memo;
};

const CycleInput kTen = {"10", "5", "2", Order::Sequential};

// The figures of group 01.02 (column 2) under X 10 = 5 × 2.
struct Worked {
    const char* name;
    std::vector<std::string> numbers;  // newest first
    int hits;
    int currentMiss;
    int longestMiss;
    int longestMissEnd;
    std::optional<double> averageMiss;
    int recentHits;
};

void PrintTo(const Worked& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> repeated(int count, const std::string& number, const std::string& last) {
    std::vector<std::string> numbers(count, number);
    numbers.back() = last;  // the oldest draw
    return numbers;
}

class WorkedGroupStats : public GroupStatsTest, public ::testing::WithParamInterface<Worked> {};

TEST_P(WorkedGroupStats, firstGroup_matchesTheHandCount) {
    const Worked& w = GetParam();
    cycle(kTen, drawLines(w.numbers));
    const std::vector<GroupStats> all = stats();
    ASSERT_EQ(all.size(), 5u);
    const GroupStats& s = all[0];
    const int n = static_cast<int>(w.numbers.size());
    EXPECT_EQ(s.column, 2);
    EXPECT_EQ(s.numbers, "01.02");
    EXPECT_EQ(s.draws, n);
    EXPECT_EQ(s.hits, w.hits);
    EXPECT_DOUBLE_EQ(s.expectedHits, n * 2 / 10.0);
    EXPECT_EQ(s.currentMiss, w.currentMiss);
    EXPECT_EQ(s.longestMiss, w.longestMiss);
    EXPECT_EQ(s.longestMissEnd, w.longestMissEnd);
    EXPECT_EQ(s.longestMissEndIssue,
              w.longestMissEnd ? std::to_string(2024000 + w.longestMissEnd) : "");
    EXPECT_EQ(s.averageMiss, w.averageMiss);
    EXPECT_EQ(s.recentHits, w.recentHits);
    if (n > 0) {
        EXPECT_EQ(tally.cell(2, n + 1), std::to_string(s.recentHits));
    }
}

// Rows count from the oldest draw: row 1 is the last number listed.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, WorkedGroupStats,
    ::testing::Values(
        Worked{"noDraws", {}, 0, 0, 0, 0, std::nullopt, 0},
        Worked{"noHits", {"05", "07", "09"}, 0, 3, 3, 3, std::nullopt, 0},
        Worked{"oneHit", {"05", "01", "07", "09"}, 1, 1, 2, 2, 2.0, 1},
        Worked{"hitsAtBothEnds", {"02", "05", "05", "01"}, 2, 0, 2, 3, 1.0, 2},
        Worked{"everyDrawHits", {"01", "02", "01"}, 3, 0, 0, 0, 0.0, 3},
        Worked{"equalRuns_newestCounts", {"01", "05", "01", "05"}, 2, 0, 1, 3, 1.0, 2},
        Worked{"thirtyDraws_countsTheOldest", repeated(30, "05", "01"), 1, 29, 29, 30, 0.0, 1},
        Worked{"thirtyOneDraws_dropsTheOldest", repeated(31, "05", "01"), 1, 30, 30, 31, 0.0, 0}),
    [](const ::testing::TestParamInfo<Worked>& info) { return info.param.name; });

TEST_F(GroupStatsTest, workedExample_everyGroup) {
    cycle(kTen, "2024003 04\r\n2024002 09\r\n2024001 01\r\n");
    const std::vector<GroupStats> all = stats();
    ASSERT_EQ(all.size(), 5u);
    struct Row {
        int hits, current, longest, end;
        std::optional<double> average;
    };
    const Row expected[] = {{1, 2, 2, 3, 0.0},
                            {1, 0, 2, 2, 2.0},
                            {0, 3, 3, 3, std::nullopt},
                            {0, 3, 3, 3, std::nullopt},
                            {1, 1, 1, 3, 1.0}};
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(all[g].numbers);
        EXPECT_EQ(all[g].column, g + 2);
        EXPECT_EQ(all[g].hits, expected[g].hits);
        EXPECT_EQ(all[g].currentMiss, expected[g].current);
        EXPECT_EQ(all[g].longestMiss, expected[g].longest);
        EXPECT_EQ(all[g].longestMissEnd, expected[g].end);
        EXPECT_EQ(all[g].averageMiss, expected[g].average);
        EXPECT_EQ(all[g].recentHits, expected[g].hits);
        EXPECT_DOUBLE_EQ(all[g].expectedHits, 0.6);
        EXPECT_EQ(missCounts(tally, g + 2, 3), (std::vector<int>{std::stoi(tally.cell(g + 2, 1)),
                                                                 std::stoi(tally.cell(g + 2, 2)),
                                                                 std::stoi(tally.cell(g + 2, 3))}));
    }
}

TEST_F(GroupStatsTest, oneColumn_isThatColumnOfAll) {
    cycle(kTen, drawLines({"04", "09", "01"}));
    const std::vector<GroupStats> all = stats();
    for (int c = 2; c <= 6; ++c) {
        const std::optional<GroupStats> one = groupStatsAt(tally, last(), c);
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(one->numbers, all[c - 2].numbers);
        EXPECT_EQ(one->longestMissEnd, all[c - 2].longestMissEnd);
        EXPECT_EQ(one->averageMiss, all[c - 2].averageMiss);
    }
    for (const int c : {-1, 0, 1, 7}) EXPECT_EQ(groupStatsAt(tally, last(), c), std::nullopt) << c;
    cycle({"12", "5", "2", Order::Sequential}, drawLines({"04", "09", "01"}));
    EXPECT_EQ(groupStatsAt(tally, last(), 2), std::nullopt);
}

// Texts that are not the table's layout leave no statistics, whatever the table holds.
TEST_F(GroupStatsTest, layoutNotTheTables_hasNone) {
    const std::string draws = drawLines({"04", "09", "01"});
    cycle(kTen, draws);
    ASSERT_EQ(stats().size(), 5u);

    struct Case {
        const char* name;
        CycleInput input;
    };
    const Case cases[] = {
        {"rejected, A smaller", {"10", "4", "2", Order::Sequential}},
        {"rejected, A larger", {"10", "6", "2", Order::Sequential}},
        {"rejected, X out of range", {"12", "5", "2", Order::Sequential}},
        {"skipped, empty B", {"10", "5", "", Order::Sequential}},
        {"skipped, empty X", {"", "5", "2", Order::Sequential}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cycle(c.input, draws);
        EXPECT_TRUE(stats().empty());
        cycle(kTen, draws);  // back to a table with statistics
        EXPECT_EQ(stats().size(), 5u);
    }
}

TEST_F(GroupStatsTest, failedLoad_hasNone) {
    cycle(kTen, drawLines({"04", "09", "01"}));
    // A new layout accepted, then its draw file cannot be read: the rows are the old load's.
    const CycleInput six = {"12", "6", "2", Order::Sequential};
    std::filesystem::create_directory(dir / "12.dat");
    EXPECT_THROW(confirmCycle(systemEnv(), dir.path(), six, tally, warnings, store, &memo),
                 FileOpenError);
    ASSERT_EQ(tally.colCount(), 8);
    EXPECT_TRUE(stats().empty());
    EXPECT_EQ(last().layout, LayoutVerdict::Accepted);
    EXPECT_FALSE(last().finished);
    EXPECT_EQ(last().draws, std::nullopt);
}

TEST_F(GroupStatsTest, freshTable_hasNone) {
    EXPECT_TRUE(stats().empty());
    tally.setColCount(7);
    EXPECT_TRUE(stats().empty());
}

// A plain recount from the draws themselves, against the statistics of the loaded table.
class RandomGroupStats : public GroupStatsTest,
                         public ::testing::WithParamInterface<std::tuple<int, int, Order>> {};

TEST_P(RandomGroupStats, matchARecountFromTheDraws) {
    const auto [x, a, order] = GetParam();
    const int b = x / a;
    std::mt19937 random(x * 131 + a);
    // Long droughts too: some stretches draw from a few numbers only.
    std::vector<int> drawn;  // oldest first
    for (int k = 0; k < 700; ++k) {
        const int top = (k / 100) % 2 ? 3 : x;
        drawn.push_back(std::uniform_int_distribution<int>(1, top)(random));
    }
    std::vector<std::string> numbers;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) numbers.push_back(numberLabel(*it));
    const CycleInput in = {std::to_string(x), std::to_string(a), std::to_string(b), order};
    cycle(in, drawLines(numbers));

    const std::vector<GroupStats> all = stats();
    ASSERT_EQ(all.size(), static_cast<size_t>(a));
    const int n = static_cast<int>(drawn.size());
    for (int g = 0; g < a; ++g) {
        SCOPED_TRACE(g);
        const auto inGroup = [&](int number) {
            const int p = number - 1;
            return order == Order::Sequential ? p / b == g : p % a == g;
        };
        std::vector<int> runs;  // finished runs, each ended by a hit
        int run = 0, hits = 0, recent = 0, longest = 0, end = 0;
        std::vector<int> counts;
        for (int k = 1; k <= n; ++k) {
            if (inGroup(drawn[k - 1])) {
                runs.push_back(run);
                run = 0;
                ++hits;
                recent += k > n - 30;
            } else {
                ++run;
                if (run >= longest) longest = run, end = k;
            }
            counts.push_back(run);
        }
        const GroupStats& s = all[g];
        EXPECT_EQ(s.hits, hits);
        EXPECT_DOUBLE_EQ(s.expectedHits, double(n) * b / x);
        EXPECT_EQ(s.currentMiss, run);
        EXPECT_EQ(s.longestMiss, longest);
        EXPECT_EQ(s.longestMissEnd, end);
        EXPECT_EQ(s.longestMissEndIssue, end ? tally.cell(0, end) : "");
        // A run that reaches the longest at the newest draw has not ended.
        EXPECT_EQ(s.longestMissRunning, end == n && run == longest && run > 0);
        if (runs.empty()) {
            EXPECT_EQ(s.averageMiss, std::nullopt);
        } else {
            double sum = 0;
            for (int r : runs) sum += r;
            ASSERT_TRUE(s.averageMiss.has_value());
            EXPECT_DOUBLE_EQ(*s.averageMiss, sum / runs.size());
        }
        EXPECT_EQ(s.recentHits, recent);
        EXPECT_EQ(tally.cell(g + 2, n + 1), std::to_string(recent));
        EXPECT_EQ(missCounts(tally, g + 2, n), counts);
    }
}

// The figures the load counts as it writes the columns are those counted from the
// table afterwards, and a cycle that keeps the rows keeps them.
TEST_P(RandomGroupStats, countedByTheLoad_asFromTheTable) {
    const auto [x, a, order] = GetParam();
    std::mt19937 random(x * 17 + a);
    std::vector<std::string> numbers;
    for (int k = 0; k < 900; ++k) {
        const int top = (k / 150) % 2 ? 2 : x;
        numbers.push_back(numberLabel(std::uniform_int_distribution<int>(1, top)(random)));
    }
    const CycleInput in = {std::to_string(x), std::to_string(a), std::to_string(x / a), order};
    cycle(in, drawLines(numbers));
    ASSERT_EQ(last().groupCounts.size(), static_cast<std::size_t>(a)) << "the load counted";
    CycleResult fromTable = last();
    fromTable.groupCounts.clear();
    const std::vector<GroupStats> counted = stats(), recounted = groupStats(tally, fromTable);
    ASSERT_EQ(counted.size(), recounted.size());
    for (std::size_t g = 0; g < counted.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(counted[g].hits, recounted[g].hits);
        EXPECT_EQ(counted[g].currentMiss, recounted[g].currentMiss);
        EXPECT_EQ(counted[g].longestMiss, recounted[g].longestMiss);
        EXPECT_EQ(counted[g].longestMissEnd, recounted[g].longestMissEnd);
        EXPECT_EQ(counted[g].longestMissRunning, recounted[g].longestMissRunning);
        EXPECT_EQ(counted[g].averageMiss, recounted[g].averageMiss);
        EXPECT_EQ(counted[g].recentHits, recounted[g].recentHits);
    }
    // A clock long after the file's last change, so that its stamp is trusted.
    LoadMemo settled([] { return std::int64_t{1} << 62; });
    confirmCycle(systemEnv(), dir.path(), in, tally, warnings, store, &settled);
    confirmCycle(systemEnv(), dir.path(), in, tally, warnings, store, &settled);
    ASSERT_FALSE(settled.last().reloaded);
    EXPECT_EQ(settled.last().groupCounts.size(), static_cast<std::size_t>(a));
}

std::string layoutName(const ::testing::TestParamInfo<RandomGroupStats::ParamType>& info) {
    const auto [x, a, order] = info.param;
    return "x" + std::to_string(x) + "_a" + std::to_string(a) +
           (order == Order::Sequential ? "_sequential" : "_interval");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RandomGroupStats,
                         ::testing::Values(std::make_tuple(10, 5, Order::Sequential),
                                           std::make_tuple(36, 6, Order::Interval),
                                           std::make_tuple(50, 50, Order::Sequential),
                                           std::make_tuple(12, 1, Order::Interval)),
                         layoutName);

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

// Lines of every length a hand-edited file has: whole draws, empty lines, an issue alone,
// a one-digit number, a number without its separator.
std::string randomDrawFile(std::mt19937& random, int lines, int x) {
    std::string text;
    for (int k = 0; k < lines; ++k) {
        const std::string number = numberLabel(std::uniform_int_distribution<int>(1, x)(random));
        const std::string issue = std::to_string(2024000 + lines - k);
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
                break;  // empty
            case 1:
                text += issue;
                break;
            case 2:
                text += issue + " " + number.substr(1);
                break;
            case 3:
                text += issue + number;
                break;
            default:
                text += issue + " " + number;
        }
        text += "\n";
    }
    return text;
}

class OneReading : public GroupStatsTest, public ::testing::WithParamInterface<unsigned> {};

// The figures, a column read whole and any stretch of it read alone say the same.
TEST_P(OneReading, figuresAndAnyStretchOfTheColumnAgree) {
    std::mt19937 random(GetParam());
    const CycleInput in = {"36", "6", "6", GetParam() % 2 ? Order::Interval : Order::Sequential};
    const int n = std::uniform_int_distribution<int>(1, 400)(random);
    cycle(in, randomDrawFile(random, n, 36));
    const std::vector<GroupStats> all = stats();
    ASSERT_EQ(all.size(), 6u);
    for (const GroupStats& s : all) {
        SCOPED_TRACE(s.numbers);
        const std::vector<int> whole = missCounts(tally, s.column, n);
        ASSERT_EQ(static_cast<int>(whole.size()), n);
        EXPECT_EQ(s.currentMiss, whole.back());
        EXPECT_EQ(s.longestMiss, *std::max_element(whole.begin(), whole.end()));
        EXPECT_EQ(s.hits, std::count(whole.begin(), whole.end(), 0));
        for (int i = 0; i < 20; ++i) {
            const int from = std::uniform_int_distribution<int>(1, n)(random);
            const int to = std::uniform_int_distribution<int>(from, n + 1)(random);
            EXPECT_EQ(missCounts(tally, s.column, from, to),
                      std::vector<int>(whole.begin() + (from - 1), whole.begin() + (to - 1)))
                << from << ".." << to;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RandomFiles, OneReading, ::testing::Range(1u, 9u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "file" + std::to_string(info.param);
                         });

// Cells without a number (a column the last load left empty, a foreign text) read as one
// miss more than the draw before, alone or as part of the column.
TEST(MissReading, cellWithoutANumber_isOneMoreThanTheDrawBefore) {
    Ttally tally;
    tally.setColCount(3);
    tally.setRowCount(9);
    const char* cells[] = {"", "", "3", "0", "", "x", "", "0"};  // rows 1..8
    for (int r = 1; r <= 8; ++r) tally.setCell(2, r, cells[r - 1]);
    const std::vector<int> whole = {1, 2, 3, 0, 1, 2, 3, 0};
    EXPECT_EQ(missCounts(tally, 2, 8), whole);
    for (int from = 1; from <= 8; ++from)
        for (int to = from; to <= 9; ++to)
            EXPECT_EQ(missCounts(tally, 2, from, to),
                      std::vector<int>(whole.begin() + (from - 1), whole.begin() + (to - 1)))
                << from << ".." << to;
}

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

bool sameFigures(const GroupStats& a, const GroupStats& b) {
    return a.column == b.column && a.numbers == b.numbers && a.draws == b.draws &&
           a.hits == b.hits && a.expectedHits == b.expectedHits && a.currentMiss == b.currentMiss &&
           a.longestMiss == b.longestMiss && a.longestMissEnd == b.longestMissEnd &&
           a.longestMissEndIssue == b.longestMissEndIssue &&
           a.longestMissRunning == b.longestMissRunning && a.averageMiss == b.averageMiss &&
           a.recentHits == b.recentHits;
}

// Enough cells for several threads: the columns counted apart give the same figures.
TEST_F(GroupStatsTest, anyThreadCount_givesTheSameFigures) {
    std::mt19937 random(50);
    std::vector<std::string> numbers;
    for (int k = 0; k < 60000; ++k)
        numbers.push_back(numberLabel(std::uniform_int_distribution<int>(1, 50)(random)));
    const CycleInput in = {"50", "50", "1", Order::Sequential};
    cycle(in, drawLines(numbers));
    const std::vector<GroupStats> one = groupStats(tally, last(), 1);
    ASSERT_EQ(one.size(), 50u);
    for (const unsigned threads : {2u, 3u, 8u, 64u}) {
        const std::vector<GroupStats> many = groupStats(tally, last(), threads);
        ASSERT_EQ(many.size(), one.size()) << threads;
        for (std::size_t g = 0; g < one.size(); ++g)
            EXPECT_TRUE(sameFigures(many[g], one[g])) << threads << " threads, group " << g;
    }
}

}  // namespace
}  // namespace ravelo
