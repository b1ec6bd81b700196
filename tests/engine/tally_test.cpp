#include "tally.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/casenames.h"
#include "support/doubles.h"

namespace ravelo {
namespace {

using testing::RecordingObserver;

TEST(Tally, newTable_isTwoByTwoEmptyWithDefaultWidths) {
    Ttally tally;
    EXPECT_EQ(tally.colCount(), 2);
    EXPECT_EQ(tally.rowCount(), 2);
    EXPECT_EQ(tally.colWidth(0), 25);
    EXPECT_EQ(tally.colWidth(1), 25);
    EXPECT_EQ(tally.rowHeight(), 18);
    EXPECT_EQ(tally.cell(0, 0), "");
}

TEST(Tally, cellOutsideCounts_readsEmptyAndIgnoresWrites) {
    Ttally tally;
    tally.setCell(7, 3, "x");
    tally.setCell(-1, 0, "x");
    tally.setCell(0, 2, "x");
    EXPECT_EQ(tally.cell(7, 3), "");
    EXPECT_EQ(tally.cell(-1, 0), "");
    tally.setRowCount(4);
    tally.setColCount(8);
    EXPECT_EQ(tally.cell(7, 3), "") << "an ignored write must not appear once the cell exists";
    EXPECT_EQ(tally.cell(0, 2), "");
}

// Texts of every length class must read back exactly as written, NUL included.
class TallyTextTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TallyTextTest, readReturnsExactlyWhatWasWritten) {
    Ttally tally;
    tally.setCell(1, 1, GetParam());
    EXPECT_EQ(tally.cell(1, 1), GetParam());
    EXPECT_EQ(tally.cellView(1, 1), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lengths, TallyTextTest,
                         ::testing::Values(std::string(), "0", "2024001", "20240011",
                                           std::string("a\0b", 3), std::string(7, '\0'),
                                           "01.02.03.04.05.06.07.08.09.10", "30行统计",
                                           "二〇二四年第一期", std::string(5000, 'z')),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // 5000 letters would make a name nobody reads.
                             return info.param.size() > 40
                                        ? "long_" + std::to_string(info.param.size())
                                        : testing::spelledName(info.param);
                         });

TEST(Tally, overwritingLongAndShortTexts_keepsEveryCellItsOwn) {
    Ttally tally;
    tally.setColCount(3);
    tally.setRowCount(3);
    tally.setCell(0, 0, "a long header text");
    tally.setCell(1, 0, "another long header");
    tally.setCell(0, 0, "short");
    tally.setCell(2, 2, "a third long text, reusing a slot");
    tally.setCell(1, 0, "and one more long one");
    EXPECT_EQ(tally.cell(0, 0), "short");
    EXPECT_EQ(tally.cell(1, 0), "and one more long one");
    EXPECT_EQ(tally.cell(2, 2), "a third long text, reusing a slot");
}

TEST(Tally, loweringRowCount_discardsCellsAndRaisingAddsEmptyOnes) {
    Ttally tally;
    tally.setColCount(3);
    tally.setRowCount(40);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 3; ++c) tally.setCell(c, r, r % 2 ? "a long text in a row" : "9");
    tally.setRowCount(2);
    tally.setRowCount(40);
    EXPECT_EQ(tally.cell(0, 0), "9");
    EXPECT_EQ(tally.cell(2, 1), "a long text in a row");
    for (int r = 2; r < 40; ++r)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(tally.cell(c, r), "") << c << "," << r;
}

TEST(Tally, loweringColCount_discardsCellsAndWidths) {
    Ttally tally;
    tally.setColCount(5);
    tally.setColWidth(4, 125);
    tally.setCell(4, 1, "01.02.03.04.05");
    tally.setColCount(3);
    EXPECT_EQ(tally.colWidth(4), Ttally::kDefaultColWidth);
    tally.setColCount(5);
    EXPECT_EQ(tally.cell(4, 1), "");
    EXPECT_EQ(tally.colWidth(4), Ttally::kDefaultColWidth);
}

TEST(Tally, copyRow_copiesEveryColumnIncludingLongTexts) {
    Ttally tally;
    tally.setColCount(4);
    tally.setRowCount(5);
    const std::vector<std::string> header = {"序数", "号码", "01.02.03.04.05", "7"};
    for (int c = 0; c < 4; ++c) tally.setCell(c, 0, header[c]);
    tally.setCell(3, 4, "stale");
    tally.copyRow(0, 4);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(tally.cell(c, 4), header[c]);
    tally.setCell(2, 0, "changed");
    EXPECT_EQ(tally.cell(2, 4), "01.02.03.04.05") << "a copy, not a shared text";
}

TEST(Tally, changes_areReportedPerCellOrOnceInsideAnUpdate) {
    Ttally tally;
    RecordingObserver observer;
    tally.setObserver(&observer);

    tally.setCell(1, 1, "x");
    tally.setCell(9, 9, "ignored");
    tally.setCurrentRow(1);
    EXPECT_EQ(observer.cells, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(observer.currentRows, std::vector<int>{1});

    observer = {};
    {
        TallyUpdate outer(tally);
        tally.setRowCount(1000);
        {
            TallyUpdate inner(tally);
            for (int r = 0; r < 1000; ++r) tally.setCell(0, r, "1");
        }
        tally.setCurrentRow(999);
        EXPECT_EQ(observer.layouts, 0) << "nothing reported while an update is open";
    }
    EXPECT_TRUE(observer.cells.empty());
    EXPECT_EQ(observer.layouts, 1);
    EXPECT_EQ(observer.currentRows, std::vector<int>{999});
}

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

// Each text reads back exactly, and only plain decimal integers below 2^31 count as
// numbers: the storage must never turn "07" into "7" nor lose a digit.
struct StoredText {
    std::string text;
    std::optional<std::uint32_t> count;
};

void PrintTo(const StoredText& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text) << " -> ";
    if (c.count)
        *os << *c.count;
    else
        *os << "no count";
}

class TallyNumberTest : public ::testing::TestWithParam<StoredText> {};

TEST_P(TallyNumberTest, readsBackItsTextAndCountsOnlyPlainNumbers) {
    Ttally tally;
    tally.setCell(1, 1, "a long pooled text first, to be replaced");
    tally.setCell(1, 1, GetParam().text);
    EXPECT_EQ(tally.cell(1, 1), GetParam().text);
    EXPECT_EQ(tally.count(1, 1), GetParam().count);
    EXPECT_EQ(tally.isHit(1, 1), GetParam().text == "0");
    tally.copyRow(1, 0);
    EXPECT_EQ(tally.cell(1, 0), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TallyNumberTest,
    ::testing::Values(StoredText{"0", 0}, StoredText{"7", 7}, StoredText{"2024001", 2024001},
                      StoredText{"2147483647", 2147483647u}, StoredText{"2147483648", {}},
                      StoredText{"99999999999", {}}, StoredText{"07", {}}, StoredText{"0123", {}},
                      StoredText{"00", {}}, StoredText{"-1", {}}, StoredText{"+1", {}},
                      StoredText{" 1", {}}, StoredText{"1 ", {}}, StoredText{"", {}},
                      StoredText{"１", {}}, StoredText{"号", {}},
                      StoredText{std::string("1\0", 2), {}}),
    [](const auto& info) { return testing::spelledName(info.param.text); });

TEST(Tally, countOutsideTheTable_isNone) {
    Ttally tally;
    EXPECT_EQ(tally.count(5, 5), std::nullopt);
    EXPECT_FALSE(tally.isHit(-1, 0));
}

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

// What a change reports, alone and inside an update: only what really changed, and a
// change of widths alone as widths, so that a view keeps its model for it.
struct Reported {
    const char* name;
    std::function<void(Ttally&)> change;
    int cells, layouts, widths;           // reported at once
    int layoutsInUpdate, widthsInUpdate;  // reported when an update closes
};

void PrintTo(const Reported& change, std::ostream* os) { *os << change.name; }

class TallyReportTest : public ::testing::TestWithParam<Reported> {
protected:
    TallyReportTest() {
        tally.setColCount(4);
        tally.setRowCount(5);
        tally.setCell(2, 0, "01.02.03.04.05");
        tally.setCell(2, 1, "7");
        tally.setCell(1, 1, "07");
        tally.setColWidth(2, 100);
        tally.setObserver(&observer);
    }
    Ttally tally;
    testing::RecordingObserver observer;
};

TEST_P(TallyReportTest, reportsOnlyWhatChanged) {
    GetParam().change(tally);
    EXPECT_EQ(static_cast<int>(observer.cells.size()), GetParam().cells);
    EXPECT_EQ(observer.layouts, GetParam().layouts);
    EXPECT_EQ(observer.widths, GetParam().widths);
}

TEST_P(TallyReportTest, insideAnUpdate_reportsOnceWhatChanged) {
    {
        TallyUpdate update(tally);
        GetParam().change(tally);
    }
    EXPECT_TRUE(observer.cells.empty());
    EXPECT_EQ(observer.layouts, GetParam().layoutsInUpdate);
    EXPECT_EQ(observer.widths, GetParam().widthsInUpdate);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TallyReportTest,
    ::testing::Values(
        Reported{"sameLongText", [](Ttally& t) { t.setCell(2, 0, "01.02.03.04.05"); }, 0, 0, 0, 0,
                 0},
        Reported{"sameNumber", [](Ttally& t) { t.setCell(2, 1, "7"); }, 0, 0, 0, 0, 0},
        Reported{"sameShortText", [](Ttally& t) { t.setCell(1, 1, "07"); }, 0, 0, 0, 0, 0},
        Reported{"sameCounts",
                 [](Ttally& t) {
                     t.setColCount(4);
                     t.setRowCount(5);
                 },
                 0, 0, 0, 0, 0},
        Reported{"sameWidth", [](Ttally& t) { t.setColWidth(2, 100); }, 0, 0, 0, 0, 0},
        Reported{"otherLongText", [](Ttally& t) { t.setCell(2, 0, "01.02.03.04.06"); }, 1, 0, 0, 1,
                 0},
        Reported{"numberForText", [](Ttally& t) { t.setCell(1, 1, "7"); }, 1, 0, 0, 1, 0},
        Reported{"otherWidths",
                 [](Ttally& t) {
                     t.setColWidth(2, 90);
                     t.setColWidth(3, 90);
                 },
                 0, 0, 2, 0, 1},
        Reported{"widthsAndACount",
                 [](Ttally& t) {
                     t.setColWidth(2, 90);
                     t.setRowCount(6);
                 },
                 0, 1, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelo
