#include "layout.h"

#include <gtest/gtest.h>

#include <tuple>

#include "errors.h"
#include "support/casenames.h"
#include "support/doubles.h"
#include "tally.h"

namespace ravelo {
namespace {

using testing::RecordingStore;
using testing::RecordingWarnings;

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() { testing::setUpLikeTheMainWindow(tally); }
    void run(const std::string& x, const std::string& a, const std::string& b,
             Order order = Order::Sequential) {
        gridcol({x, a, b, order}, tally, warnings, store);
    }
    std::vector<std::string> headers() const {
        std::vector<std::string> texts;
        for (int c = 2; c < tally.colCount(); ++c) texts.push_back(tally.cell(c, 0));
        return texts;
    }

    Ttally tally;
    RecordingWarnings warnings;
    RecordingStore store;
};

struct AcceptedCase {
    const char* name;
    std::string x, a, b;
    Order order;
    std::vector<std::string> headers;  // empty: check only the count
    int groups;
    int storedX;  // the integers, not the texts, are stored
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

class AcceptedLayoutTest : public LayoutTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedLayoutTest, writesGroupHeadersAndStoresTheIntegers) {
    const AcceptedCase& c = GetParam();
    run(c.x, c.a, c.b, c.order);
    EXPECT_TRUE(warnings.shown.empty());
    EXPECT_EQ(tally.colCount(), c.groups + 2);
    if (!c.headers.empty()) {
        EXPECT_EQ(headers(), c.headers);
    }
    EXPECT_EQ(tally.cell(0, 0), "序数");
    EXPECT_EQ(tally.cell(1, 0), "号码");
    const std::vector<CycleInput> expected = {{std::to_string(c.storedX), std::to_string(c.groups),
                                               std::to_string(c.storedX / c.groups), c.order}};
    EXPECT_EQ(store.stored, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AcceptedLayoutTest,
    ::testing::Values(
        AcceptedCase{"ten_sequential",
                     "10",
                     "5",
                     "2",
                     Order::Sequential,
                     {"01.02", "03.04", "05.06", "07.08", "09.10"},
                     5,
                     10},
        AcceptedCase{"ten_interval",
                     "10",
                     "5",
                     "2",
                     Order::Interval,
                     {"01.06", "02.07", "03.08", "04.09", "05.10"},
                     5,
                     10},
        AcceptedCase{"ten_in_one_group",
                     "10",
                     "1",
                     "10",
                     Order::Interval,
                     {"01.02.03.04.05.06.07.08.09.10"},
                     1,
                     10},
        AcceptedCase{"leading_zero_typed", "10", "05", "2", Order::Sequential, {}, 5, 10},
        AcceptedCase{"hex_text_converts", "$24", "6", "0x6", Order::Sequential, {}, 6, 36},
        AcceptedCase{"fifty_single", "50", "50", "1", Order::Sequential, {}, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, thirtySixInterval_firstAndLastGroup) {
    run("36", "6", "6", Order::Interval);
    ASSERT_EQ(tally.colCount(), 8);
    EXPECT_EQ(tally.cell(2, 0), "01.07.13.19.25.31");
    EXPECT_EQ(tally.cell(7, 0), "06.12.18.24.30.36");
}

TEST_F(LayoutTest, fiftySingle_eachGroupHoldsOneLabel) {
    run("50", "50", "1");
    for (int g = 0; g < 50; ++g) ASSERT_EQ(tally.cell(g + 2, 0), numberLabel(g + 1));
}

struct WidthCase {
    int tableWidth;
    int a;
    int expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << "width " << c.tableWidth << ", A " << c.a << " -> " << c.expected;
}

class LayoutWidthTest : public LayoutTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LayoutWidthTest, groupWidthIsTheRestDividedByAWithoutRemainder) {
    const WidthCase& c = GetParam();
    tally.setWidth(c.tableWidth);
    const int b = 10 / c.a;
    run(std::to_string(c.a * b), std::to_string(c.a), std::to_string(b));
    for (int g = 2; g < c.a + 2; ++g) EXPECT_EQ(tally.colWidth(g), c.expected);
    EXPECT_EQ(tally.colWidth(0), 65);
    EXPECT_EQ(tally.colWidth(1), 35);
}

// (width - 65 - 35 - A - 20) / A
INSTANTIATE_TEST_SUITE_P(Widths, LayoutWidthTest,
                         ::testing::Values(WidthCase{750, 5, 125}, WidthCase{754, 5, 125},
                                           WidthCase{755, 5, 126}, WidthCase{750, 1, 629},
                                           WidthCase{750, 10, 62}, WidthCase{1920, 2, 899}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             return "width" + std::to_string(info.param.tableWidth) + "_a" +
                                    std::to_string(info.param.a);
                         });

struct RejectedCase {
    const char* name;
    std::string x, a, b;
};

void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }

class RejectedLayoutTest : public LayoutTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedLayoutTest, warnsAndChangesNothing) {
    run("10", "5", "2");
    const auto before = testing::snapshot(tally);
    store.stored.clear();

    const RejectedCase& c = GetParam();
    run(c.x, c.a, c.b);
    ASSERT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(warnings.shown[0].first, "错误");
    EXPECT_EQ(warnings.shown[0].second, "1．X数值请设置在10~50内。\r\n2．模式2个数相乘必须等于X。");
    EXPECT_EQ(testing::snapshot(tally), before);
    EXPECT_EQ(tally.colWidth(2), 125);
    EXPECT_TRUE(store.stored.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RejectedLayoutTest,
    ::testing::Values(RejectedCase{"x9", "9", "9", "1"}, RejectedCase{"x51", "51", "51", "1"},
                      RejectedCase{"x5", "5", "5", "1"}, RejectedCase{"x123", "123", "41", "3"},
                      RejectedCase{"product_differs", "12", "5", "2"},
                      RejectedCase{"zero_groups", "10", "0", "10"},
                      // Two negative factors multiply to X, but give no groups at all.
                      RejectedCase{"negative_factors", "10", "-2", "-5"},
                      // 65536 * 65536 wraps to 0 in 32 bits; 65537 * 65535 to -1.
                      RejectedCase{"product_wraps", "10", "65536", "65536"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, emptyText_doesNothingAtAll) {
    run("10", "5", "2");
    const auto before = testing::snapshot(tally);
    store.stored.clear();
    for (const auto& [x, a, b] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"", "5", "2"}, {"10", "", "2"}, {"10", "5", ""}, {"", "x", "y"}}) {
        run(x, a, b);
    }
    EXPECT_TRUE(warnings.shown.empty());
    EXPECT_TRUE(store.stored.empty());
    EXPECT_EQ(testing::snapshot(tally), before);
}

TEST_F(LayoutTest, textThatIsNoNumber_raisesAndChangesNothing) {
    run("10", "5", "2");
    const auto before = testing::snapshot(tally);
    store.stored.clear();
    for (const auto& [x, a, b, bad] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"1O", "5", "2", "1O"}, {"10", "5 ", "2", "5 "}, {"10", "5", "two", "two"}}) {
        try {
            run(x, a, b);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + bad + "' is not a valid integer value");
        }
    }
    EXPECT_TRUE(warnings.shown.empty());
    EXPECT_TRUE(store.stored.empty());
    EXPECT_EQ(testing::snapshot(tally), before);
}

TEST_F(LayoutTest, smallerGroupCountLater_dropsTheColumnsBeyond) {
    run("36", "6", "6");
    tally.setRowCount(3);
    tally.setCell(7, 1, "4");
    run("36", "4", "9");
    EXPECT_EQ(tally.colCount(), 6);
    EXPECT_EQ(tally.cell(7, 0), "");
    run("36", "6", "6");
    EXPECT_EQ(tally.cell(7, 1), "") << "dropped cells do not come back";
}

}  // namespace
}  // namespace ravelo
