// The check of a draw file: one entry a line that will not tally as meant, with why;
// a gap in the issues as a note of its own; a clean file gives nothing.
#include "drawcheck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "drawentry.h"
#include "env.h"
#include "support/codec.h"

namespace ravelo {
namespace {

using Kind = LineProblem::Kind;

// What a check says, short: "3:Short,BadNumber" a line, "5:note:Gap" a note.
std::vector<std::string> said(const std::vector<CheckEntry>& entries) {
    static const char* const names[] = {"Short",         "BadNumber",   "TrailingText",
                                        "RepeatedIssue", "OutOfOrder",  "Gap",
                                        "MarkInside",    "Undecodable", "OtherEncoding"};
    std::vector<std::string> out;
    for (const CheckEntry& entry : entries) {
        std::ostringstream text;
        text << entry.line << ':' << (entry.note ? "note:" : "");
        for (std::size_t i = 0; i < entry.problems.size(); ++i)
            text << (i ? "," : "") << names[static_cast<int>(entry.problems[i].kind)];
        out.push_back(text.str());
    }
    return out;
}

struct CheckCase {
    const char* name;
    std::string file;
    std::vector<std::string> expected;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCases, nameEveryLineThatWillNotTallyAsMeant) {
    EXPECT_EQ(said(checkDrawFile(DrawFileImage(GetParam().file), 36)), GetParam().expected);
}

const std::string kTop = "2024365 26\r\n2024364 09\r\n";
const std::string kBottom = "2024362 15\r\n2024361 01\r\n";

INSTANTIATE_TEST_SUITE_P(
    Check, CheckCases,
    ::testing::Values(
        CheckCase{"clean", kTop + "2024363 11\r\n" + kBottom, {}},
        CheckCase{"acrossAYear", "2025002 01\r\n2025001 02\r\n2024366 03\r\n", {}},
        CheckCase{"commaSeparatorTalliesAsMeant", kTop + "2024363,11\r\n" + kBottom, {}},
        CheckCase{"trailingSpacesTallyAsMeant", kTop + "2024363 11  \r\n" + kBottom, {}},
        CheckCase{"oneDigitNumber", kTop + "2024363 7\r\n" + kBottom, {"3:Short"}},
        CheckCase{"emptyLine", kTop + "\r\n2024363 11\r\n" + kBottom, {"3:Short"}},
        CheckCase{"twoSpaces", kTop + "2024363  11\r\n" + kBottom, {"3:BadNumber,TrailingText"}},
        CheckCase{"numberAboveX", kTop + "2024363 77\r\n" + kBottom, {"3:BadNumber"}},
        CheckCase{"numberZero", kTop + "2024363 00\r\n" + kBottom, {"3:BadNumber"}},
        CheckCase{"lettersForNumber", kTop + "2024363 0x\r\n" + kBottom, {"3:BadNumber"}},
        CheckCase{"moreAfterTheNumber", kTop + "2024363 11 12\r\n" + kBottom, {"3:TrailingText"}},
        CheckCase{
            "repeatedLine", kTop + "2024364 09\r\n2024363 11\r\n" + kBottom, {"3:RepeatedIssue"}},
        CheckCase{"repeatedNewerLine_leavesNoGapBelow",
                  kTop + "2024363 11\r\n2024365 26\r\n" + kBottom,
                  {"4:RepeatedIssue,OutOfOrder"}},
        CheckCase{"newestTypedAtTheBottom",
                  kTop + "2024363 11\r\n" + kBottom + "2024366 07\r\n",
                  {"6:OutOfOrder"}},
        CheckCase{"gapIsANoteOnce", kTop + kBottom, {"3:note:Gap"}},
        CheckCase{"gapAtTheStartOfAYear", "2025003 01\r\n2024366 03\r\n", {"2:note:Gap"}},
        CheckCase{"markInside",
                  kTop +
                      "\xEF\xBB\xBF"
                      "2024363 11\r\n" +
                      kBottom,
                  {"3:BadNumber,TrailingText,MarkInside", "4:note:Gap"}},
        CheckCase{"undecodableInAMarkedFile",
                  "\xEF\xBB\xBF" + kTop + "2024363 11 \xB1\xB8\r\n" + kBottom,
                  {"3:TrailingText,Undecodable"}},
        CheckCase{"oneLineInUtf8AmongGb18030",
                  kTop + testing::fromUtf8("2024363 11 备注\r\n", "GB18030") +
                      testing::fromUtf8("2024362 15 备注\r\n", "GB18030") + "2024361 01 备注\r\n",
                  {"3:TrailingText", "4:TrailingText", "5:TrailingText,OtherEncoding"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(Check, tellsLinesAndWhatTheyHold) {
    const std::string file = kTop + "2024363 77\r\n2024364 09\r\n2024360 08\r\n2024366 01\r\n";
    const std::vector<CheckEntry> entries = checkDrawFile(DrawFileImage(file), 36);
    ASSERT_EQ(said(entries), (std::vector<std::string>{"3:BadNumber", "4:RepeatedIssue,OutOfOrder",
                                                       "5:note:Gap", "6:OutOfOrder"}));
    EXPECT_EQ(entries[0].problems[0].text, "77");
    EXPECT_EQ(entries[1].problems[0].otherLine, 2u);
    EXPECT_EQ(entries[1].problems[1].text, "2024363");
    EXPECT_EQ(entries[1].problems[1].otherLine, 3u);
    EXPECT_EQ(entries[2].problems[0].text, "2024361");
    EXPECT_EQ(entries[2].problems[0].last, "2024362");
    EXPECT_EQ(entries[2].problems[0].count, 2u);
    EXPECT_EQ(entries[3].problems[0].text, "2024360");
}

#ifdef RAVELO_SOURCE_DATA
// Six years of a daily game, each year's first issue after the last of the year before.
TEST(Check, shippedSample_isClean) {
    const DrawFileImage sample =
        DrawFileImage::read(systemEnv(), std::filesystem::path(RAVELO_SOURCE_DATA) / "36.dat");
    EXPECT_EQ(sample.lines().size(), 2190u);
    EXPECT_EQ(said(checkDrawFile(sample, 36)), std::vector<std::string>{});
}
#endif

TEST(Check, shortLine_tellsItsLength) {
    const std::vector<CheckEntry> entries = checkDrawFile(DrawFileImage("2024365 5\n"), 36);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].problems[0].count, 9u);
}

}  // namespace
}  // namespace ravelo
