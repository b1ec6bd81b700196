#include "drawfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "env.h"
#include "errors.h"
#include "groupstats.h"
#include "layout.h"
#include "support/casenames.h"
#include "support/codec.h"
#include "support/doubles.h"
#include "support/fakeenv.h"
#include "support/tempdir.h"
#include "tally.h"

namespace ravelo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A temporary data folder and a table laid out like the main window's.
class DrawFileTest : public ::testing::Test {
protected:
    DrawFileTest() { testing::setUpLikeTheMainWindow(tally); }
    void layout(const std::string& x, const std::string& a, const std::string& b,
                Order order = Order::Sequential) {
        gridcol({x, a, b, order}, tally, warnings, store);
    }
    void load(const std::string& bytes, const std::string& aText = "5") {
        dir.write("10.dat", bytes);
        loaddata(systemEnv(), dir / "10.dat", aText, tally);
    }
    // Lines newest first, as in a draw file.
    static std::string lines(const std::vector<std::string>& numbers) {
        std::string text;
        int issue = 2024001 + static_cast<int>(numbers.size()) - 1;
        for (const auto& n : numbers) text += std::to_string(issue--) + " " + n + "\r\n";
        return text;
    }

    testing::TempDir dir;
    Ttally tally;
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
};

TEST_F(DrawFileTest, threeDraws_giveTheWholeTable) {
    layout("10", "5", "2");
    load("2024003 04\r\n2024002 09\r\n2024001 01\r\n");
    const Rows expected = {
        {"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"},
        {"2024001", "01", "0", "1", "1", "1", "1"},
        {"2024002", "09", "1", "2", "2", "2", "0"},
        {"2024003", "04", "2", "0", "3", "3", "1"},
        {"30行统计", "", "1", "1", "0", "0", "1"},
        {"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"},
    };
    EXPECT_EQ(testing::snapshot(tally), expected);
    EXPECT_EQ(tally.currentRow(), 5);
}

TEST_F(DrawFileTest, emptyFile_leavesHeaderAndOneEmptyRowAndNeverReadsA) {
    layout("10", "5", "2");
    load(lines({"01", "02", "03"}));
    load("", "not a number");
    ASSERT_EQ(tally.rowCount(), 2);
    EXPECT_EQ(tally.cell(2, 0), "01.02");
    for (int c = 0; c < tally.colCount(); ++c) EXPECT_EQ(tally.cell(c, 1), "");
    EXPECT_EQ(tally.currentRow(), 1);
}

TEST_F(DrawFileTest, oneDraw_statisticsMirrorTheRow) {
    layout("10", "5", "2");
    load("2024001 07");
    ASSERT_EQ(tally.rowCount(), 4);
    EXPECT_EQ(testing::column(tally, 5), (std::vector<std::string>{"0", "1", "07.08"}));
    EXPECT_EQ(testing::column(tally, 2), (std::vector<std::string>{"1", "0", "01.02"}));
}

struct WindowCase {
    int draws;
    int hitsOfFirstGroup;  // 01.02: the oldest and the newest draw
    int hitsOfLastGroup;   // 09.10: every draw in between
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.draws << " draws: " << c.hitsOfFirstGroup << " and " << c.hitsOfLastGroup << " hits";
}

class StatisticsWindowTest : public DrawFileTest,
                             public ::testing::WithParamInterface<WindowCase> {};

// The oldest draw is the only hit of 01.02; it falls out of the window at 31 draws.
TEST_P(StatisticsWindowTest, countsTheLastThirtyDraws) {
    layout("10", "5", "2");
    std::vector<std::string> numbers(GetParam().draws, "10");
    numbers.back() = "01";
    numbers.front() = "02";
    load(lines(numbers));
    const int n = GetParam().draws;
    EXPECT_EQ(tally.cell(0, n + 1), "30行统计");
    EXPECT_EQ(tally.cell(2, n + 1), std::to_string(GetParam().hitsOfFirstGroup));
    EXPECT_EQ(tally.cell(6, n + 1), std::to_string(GetParam().hitsOfLastGroup));
}

INSTANTIATE_TEST_SUITE_P(Bounds, StatisticsWindowTest,
                         ::testing::Values(WindowCase{2, 2, 0}, WindowCase{29, 2, 27},
                                           WindowCase{30, 2, 28}, WindowCase{31, 1, 29}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return "draws" + std::to_string(info.param.draws);
                         });

struct LineCase {
    const char* name;
    std::string line;
    std::string issue;
    std::string number;
    std::vector<std::string> row;  // columns 2 .. 6 under 01.02 .. 09.10
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineShapeTest : public DrawFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineShapeTest, fieldsAreTakenByPositionWithoutTrimming) {
    layout("10", "5", "2");
    load(GetParam().line + "\r\n");
    EXPECT_EQ(tally.cell(0, 1), GetParam().issue);
    EXPECT_EQ(tally.cell(1, 1), GetParam().number);
    std::vector<std::string> row;
    for (int c = 2; c < 7; ++c) row.push_back(tally.cell(c, 1));
    EXPECT_EQ(row, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LineShapeTest,
    ::testing::Values(
        LineCase{"full", "2024001 05 extra", "2024001", "05", {"1", "1", "0", "1", "1"}},
        LineCase{"one_digit", "2024001 5", "2024001", "5", {"1", "1", "0", "1", "1"}},
        LineCase{"digit_in_every_group", "2024001 0", "2024001", "0", {"0", "0", "0", "0", "0"}},
        LineCase{"digit_and_space", "2024001 5 ", "2024001", "5 ", {"1", "1", "1", "1", "1"}},
        LineCase{"empty", "", "", "", {"1", "1", "1", "1", "1"}},
        LineCase{"issue_only", "2024", "2024", "", {"1", "1", "1", "1", "1"}},
        LineCase{"dot_matches_inside_group_text",
                 "2024001 .0",
                 "2024001",
                 ".0",
                 {"0", "0", "0", "0", "1"}},
        LineCase{"chinese_issue",
                 "二〇二四年一期 03",
                 "二〇二四年一期",
                 "03",
                 {"1", "0", "1", "1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public DrawFileTest, public ::testing::WithParamInterface<EncodingCase> {};

const std::string kChineseDraws = "二〇二四年二期 09\r\n二〇二四年一期 01\r\n";

TEST_P(EncodingTest, chineseIssuesKeepTheirSevenCharacters) {
    layout("10", "5", "2");
    load(GetParam().bytes);
    ASSERT_EQ(tally.rowCount(), 5);
    EXPECT_EQ(tally.cell(0, 1), "二〇二四年一期");
    EXPECT_EQ(tally.cell(1, 1), "01");
    EXPECT_EQ(tally.cell(0, 2), "二〇二四年二期");
    EXPECT_EQ(tally.cell(6, 2), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    ::testing::Values(
        EncodingCase{"utf8", kChineseDraws},
        EncodingCase{"utf8_mark", "\xEF\xBB\xBF" + kChineseDraws},
        EncodingCase{"gb18030", testing::fromUtf8(kChineseDraws, "GB18030")},
        EncodingCase{"utf16le", "\xFF\xFE" + testing::fromUtf8(kChineseDraws, "UTF-16LE")},
        EncodingCase{"utf16be", "\xFE\xFF" + testing::fromUtf8(kChineseDraws, "UTF-16BE")},
        EncodingCase{"mixed_ends_lf", "二〇二四年二期 09\n二〇二四年一期 01"},
        EncodingCase{"mixed_ends_cr", "二〇二四年二期 09\r二〇二四年一期 01\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawFileTest, lineEnds_eachBreakEndsOneLine) {
    layout("10", "5", "2");
    // LF CR is two breaks: an empty draw between the two.
    load("2024003 01\n\r2024001 02\r\n", "5");
    ASSERT_EQ(tally.rowCount(), 6);
    EXPECT_EQ(tally.cell(1, 1), "02");
    EXPECT_EQ(tally.cell(1, 2), "");
    EXPECT_EQ(tally.cell(1, 3), "01");
}

TEST_F(DrawFileTest, smallerLoadAfterLargerOne_leavesNoStaleCell) {
    layout("10", "5", "2");
    load(lines(std::vector<std::string>(40, "03")));
    load(lines({"07", "08"}));
    ASSERT_EQ(tally.rowCount(), 5);
    EXPECT_EQ(tally.cell(5, 2), "0");
    EXPECT_EQ(tally.cell(0, 3), "30行统计");
    tally.setRowCount(43);
    for (int r = 5; r < 43; ++r) ASSERT_EQ(tally.cell(2, r), "") << r;
}

TEST_F(DrawFileTest, rejectedLayoutWithSmallerA_leavesTheOtherGroupsEmpty) {
    layout("10", "5", "2");
    layout("10", "3", "2");  // rejected: the five groups stay
    ASSERT_EQ(warnings.shown.size(), 1u);
    load(lines({"09", "01"}), "3");
    ASSERT_EQ(tally.colCount(), 7);
    EXPECT_EQ(testing::column(tally, 4), (std::vector<std::string>{"1", "2", "0", "05.06"}));
    EXPECT_EQ(testing::column(tally, 5), (std::vector<std::string>{"", "", "0", "07.08"}));
    EXPECT_EQ(testing::column(tally, 6), (std::vector<std::string>{"", "", "0", "09.10"}));
}

TEST_F(DrawFileTest, rejectedLayoutWithLargerA_leavesNoTrace) {
    layout("10", "5", "2");
    layout("10", "2000000000", "2");  // rejected
    load(lines({"09", "01"}), "2000000000");
    EXPECT_EQ(tally.colCount(), 7);
    EXPECT_EQ(testing::column(tally, 6), (std::vector<std::string>{"1", "0", "1", "09.10"}));
}

TEST_F(DrawFileTest, missingFile_raisesBeforeTheTableIsTouched) {
    layout("10", "5", "2");
    load(lines({"01", "02"}));
    const auto before = testing::snapshot(tally);
    for (const auto& path : {dir / "absent.dat", dir.path()}) {
        EXPECT_THROW(loaddata(systemEnv(), path, "5", tally), FileOpenError) << path;
    }
    EXPECT_EQ(testing::snapshot(tally), before);
}

TEST_F(DrawFileTest, badAText_raisesWithHeaderAndEmptyRowsLeft) {
    layout("10", "5", "2");
    load(lines({"01"}));
    for (const std::string& a : std::vector<std::string>{"", "five"}) {
        EXPECT_THROW(load(lines({"01", "02", "03"}), a), ConvertError) << a;
        ASSERT_EQ(tally.rowCount(), 4);
        EXPECT_EQ(tally.cell(2, 0), "01.02");
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 7; ++c) ASSERT_EQ(tally.cell(c, r), "") << c << "," << r;
    }
}

TEST(DrawFilePath, namesAFileInsideTheDataFolderOnly) {
    const std::filesystem::path data = "/data";
    EXPECT_EQ(drawFilePath(data, "36"), data / "36.dat");
    EXPECT_EQ(drawFilePath(data, ""), data / ".dat");
    EXPECT_EQ(drawFilePath(data, "123"), data / "123.dat");
    for (const std::string& bad :
         std::vector<std::string>{"../36", "..", "a/b", "/etc/passwd", "sub\\36", "C:36",
                                  std::string("3\0/6", 4), std::string("36\0", 3)}) {
        EXPECT_THROW(drawFilePath(data, bad), Error) << bad;
    }
}

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

// A random draw file: mostly well-formed lines, some with other numbers, Chinese issues,
// short or empty lines, so that every kind of cell (number, inline, pooled) turns up.
std::string randomDrawFile(std::mt19937& random, int draws) {
    static const char* const kOdd[] = {
        "",          "2024",         "二〇二四年第一期 07", "0012345 1",
        "2024001 x", "2024001 号码", "2024001 07 extra",    "2024001\t07"};
    std::string text;
    for (int i = 0; i < draws; ++i) {
        if (random() % 10 == 0) {
            text += kOdd[random() % std::size(kOdd)];
        } else {
            text += std::to_string(2000000 + random() % 100000) + " " +
                    numberLabel(static_cast<int>(1 + random() % 50));
        }
        text += random() % 2 ? "\r\n" : "\n";
    }
    return text;
}

// Loads that tally with several threads must give the very table one thread gives, for
// every layout, into a new table and over an earlier one.
TEST(ParallelTally, givesTheSameTableAsOneThread) {
    testing::TempDir dir;
    std::mt19937 random(20261224);
    struct Layout {
        const char *x, *a, *b;
    };
    const Layout layouts[] = {
        {"50", "50", "1"}, {"36", "6", "6"}, {"10", "5", "2"}, {"48", "16", "3"}};
    for (int round = 0; round < 12; ++round) {
        const Layout& layout = layouts[round % std::size(layouts)];
        const int draws = round == 0 ? 0 : static_cast<int>(random() % 5000);
        dir.write("f.dat", randomDrawFile(random, draws));
        dir.write("earlier.dat", randomDrawFile(random, static_cast<int>(random() % 3000)));
        const Order order = round % 3 == 0 ? Order::Interval : Order::Sequential;
        Rows expected;
        for (const unsigned threads : {1u, 2u, 3u, 8u}) {
            for (const bool over : {false, true}) {
                Ttally tally;
                testing::setUpLikeTheMainWindow(tally);
                testing::RecordingWarnings warnings;
                testing::RecordingStore store;
                gridcol({layout.x, layout.a, layout.b, order}, tally, warnings, store);
                if (over) loaddata(systemEnv(), dir / "earlier.dat", layout.a, tally, threads);
                loaddata(systemEnv(), dir / "f.dat", layout.a, tally, threads);
                if (expected.empty()) {
                    expected = testing::snapshot(tally);
                    continue;
                }
                ASSERT_EQ(testing::snapshot(tally), expected)
                    << "round " << round << ", " << threads << " threads"
                    << (over ? ", reload" : "");
            }
        }
    }
}

// With no thread count given, the load takes it from the Env: a large file is looked at
// and cut into lines by as many threads as the process may use, and the table stays the
// same, also where a lone CR makes the cut fall back to one thread.
TEST(ParallelTally, threadsFromTheEnv_giveTheSameTable) {
    testing::TempDir dir;
    std::mt19937 random(20261225);
    for (const bool loneCr : {false, true}) {
        std::string text = randomDrawFile(random, 260000);  // above 2 MB and 200 000 cells
        if (loneCr) text.insert(text.size() / 3, "\r2024001 07\r");
        dir.write("f.dat", text);
        Rows expected;
        for (const unsigned processors : {1u, 2u, 5u}) {
            testing::FakeEnv env;
            env.processors = processors;
            Ttally tally;
            testing::setUpLikeTheMainWindow(tally);
            testing::RecordingWarnings warnings;
            testing::RecordingStore store;
            gridcol({"50", "50", "1", Order::Sequential}, tally, warnings, store);
            loaddata(env, dir / "f.dat", "50", tally);
            if (expected.empty()) {
                expected = testing::snapshot(tally);
                continue;
            }
            ASSERT_EQ(testing::snapshot(tally), expected)
                << processors << " processors" << (loneCr ? ", lone CR" : "");
        }
    }
}

// Each group cell counts the draws since the group was last hit, and the load's figures
// of each group are those of its column, whatever the number of draws (a multiple of
// four rows or not), groups (a lane of four left over or not), threads (cutting the rows
// into bands as well) or hits (a group never hit): checked against a count made here,
// row by row, from the numbers and headers the table shows.
struct CountCase {
    const char* name;
    const char *x, *a, *b;
    int draws;
    unsigned threads;
    int unhitNumber;  // a number no draw holds, 0 for none
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class MissCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(MissCountTest, countsTheDrawsSinceTheLastHit) {
    const CountCase& c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.draws) * 31 + c.threads);
    std::string text;
    const int numbers = std::stoi(c.x);
    for (int i = 0; i < c.draws; ++i) {
        int number = static_cast<int>(1 + random() % numbers);
        if (number == c.unhitNumber) number = number % numbers + 1;
        text += std::to_string(2024001 + i) + " " + numberLabel(number) + "\n";
    }
    testing::TempDir dir;
    dir.write("f.dat", text);
    Ttally tally;
    testing::setUpLikeTheMainWindow(tally);
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
    gridcol({c.x, c.a, c.b, Order::Interval}, tally, warnings, store);
    std::vector<GroupCounts> counts;
    loaddata(systemEnv(), dir / "f.dat", c.a, tally, c.threads, &counts);
    ASSERT_EQ(tally.rowCount(), c.draws + 3);
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(tally.colCount() - 2));
    for (int col = 2; col < tally.colCount(); ++col) {
        const std::string header = tally.cell(col, 0);
        int misses = 0;
        GroupCounts expected;  // the figures the load counted with the column, counted here
        for (int row = 1; row <= c.draws; ++row) {
            const bool hit = header.find(tally.cell(1, row)) != std::string::npos;
            misses = hit ? 0 : misses + 1;
            ASSERT_EQ(tally.count(col, row), std::optional<std::uint32_t>(misses))
                << "column " << col << ", row " << row;
            expected.hits += hit;
            expected.recentHits += hit && row > c.draws - 30;
            if (misses > 0 && misses >= expected.longestMiss) {
                expected.longestMiss = misses;
                expected.longestMissEnd = row;
            }
        }
        expected.currentMiss = misses;
        const GroupCounts& got = counts[static_cast<std::size_t>(col - 2)];
        EXPECT_EQ(got.hits, expected.hits) << "column " << col;
        EXPECT_EQ(got.recentHits, expected.recentHits) << "column " << col;
        EXPECT_EQ(got.currentMiss, expected.currentMiss) << "column " << col;
        EXPECT_EQ(got.longestMiss, expected.longestMiss) << "column " << col;
        EXPECT_EQ(got.longestMissEnd, expected.longestMissEnd) << "column " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MissCountTest,
    ::testing::Values(CountCase{"one_draw", "10", "5", "2", 1, 1, 0},
                      CountCase{"three_draws_eight_threads", "10", "5", "2", 3, 8, 0},
                      CountCase{"rows_not_a_multiple_of_four", "36", "6", "6", 1001, 1, 0},
                      CountCase{"two_lanes_in_bands", "36", "6", "6", 1001, 8, 0},
                      CountCase{"one_group_in_bands", "10", "1", "10", 999, 3, 0},
                      CountCase{"fifty_groups", "50", "50", "1", 2003, 2, 0},
                      CountCase{"a_group_never_hit", "50", "50", "1", 5002, 8, 7},
                      CountCase{"a_group_never_hit_in_bands", "12", "3", "4", 5002, 8, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelo
