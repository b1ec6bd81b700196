#include "inifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "env.h"
#include "errors.h"
#include "platform/inifixture.h"
#include "platform/unwritableplaces.h"
#include "support/tempdir.h"
#include "support/utf16.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;
using ravelo::testing::TempDir;
using ravelo::testing::utf16;

// ---- reading ----

struct FindCase {
    std::string name;
    std::string content;
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

class FindValueTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindValueTest, findsTheValueByTheFileRules) {
    const FindCase& c = GetParam();
    EXPECT_EQ(IniFile::findValue(c.content, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Reading, FindValueTest,
    ::testing::Values(
        FindCase{"plain", "[Ravelo]\r\nX=36\r\n", "Ravelo", "X", "36"},
        FindCase{"empty", "", "Ravelo", "X", std::nullopt},
        FindCase{"namesIgnoreCase", "[RAVELO]\nmode_1=5\n", "ravelo", "Mode_1", "5"},
        FindCase{"blanksAroundEverything", " [ Ravelo ] \n  X  =  36  \n", "Ravelo", "X", "36"},
        FindCase{"tabsAroundEverything", "\t[\tRavelo\t]\t\n\tX\t=\t36\t\n", "Ravelo", "X", "36"},
        FindCase{"crOnlyBreaks", "[Ravelo]\rY=1\rX=36\r", "Ravelo", "X", "36"},
        FindCase{"lastLineWithoutBreak", "[Ravelo]\nX=36", "Ravelo", "X", "36"},
        FindCase{"emptyValue", "[Ravelo]\nX=\n", "Ravelo", "X", ""},
        FindCase{"equalsInValue", "[Ravelo]\nX=a=b\n", "Ravelo", "X", "a=b"},
        FindCase{"doubleQuotes", "[Ravelo]\nX=\"36\"\n", "Ravelo", "X", "36"},
        FindCase{"singleQuotes", "[Ravelo]\nX = 'a b' \n", "Ravelo", "X", "a b"},
        FindCase{"blanksInsideQuotesKept", "[Ravelo]\nX=\" 36 \"\n", "Ravelo", "X", " 36 "},
        FindCase{"onlyOnePairRemoved", "[Ravelo]\nX=\"\"36\"\"\n", "Ravelo", "X", "\"36\""},
        FindCase{"emptyQuotes", "[Ravelo]\nX=\"\"\n", "Ravelo", "X", ""},
        FindCase{"mismatchedQuotesKept", "[Ravelo]\nX=\"36'\n", "Ravelo", "X", "\"36'"},
        FindCase{"loneQuoteKept", "[Ravelo]\nX=\"\n", "Ravelo", "X", "\""},
        FindCase{"commentLineSkipped", "[Ravelo]\n;X=1\n  ; X=2\nX=3\n", "Ravelo", "X", "3"},
        FindCase{"onlyCommented", "[Ravelo]\n;X=1\n", "Ravelo", "X", std::nullopt},
        FindCase{"noEndOfLineComment", "[Ravelo]\nX=36 ;note\n", "Ravelo", "X", "36 ;note"},
        FindCase{"hashIsAKeyCharacter", "[Ravelo]\n#X=1\n", "Ravelo", "#X", "1"},
        FindCase{"hashLineIsNotX", "[Ravelo]\n#X=1\n", "Ravelo", "X", std::nullopt},
        FindCase{"lineWithoutEquals", "[Ravelo]\nX 36\nX\n", "Ravelo", "X", std::nullopt},
        FindCase{"keyAfterNonKeyLine", "[Ravelo]\nX\nX=5\n", "Ravelo", "X", "5"},
        FindCase{"beforeFirstSection", "X=1\n[Ravelo]\nY=2\n", "Ravelo", "X", std::nullopt},
        FindCase{"otherSection", "[Other]\nX=1\n[Ravelo]\nY=2\n", "Ravelo", "X", std::nullopt},
        FindCase{"missingSection", "[Other]\nX=1\n", "Ravelo", "X", std::nullopt},
        FindCase{"firstKeyWins", "[Ravelo]\nX=1\nx=2\n", "Ravelo", "X", "1"},
        FindCase{"firstSectionWins", "[Ravelo]\nX=1\n[ravelo]\nX=2\n", "Ravelo", "X", "1"},
        FindCase{"repeatedSectionNotRead", "[Ravelo]\nY=1\n[O]\n[Ravelo]\nX=2\n", "Ravelo", "X",
                 std::nullopt},
        FindCase{"unclosedHeaderIsNoSection", "[Other]\nX=1\n[Ravelo\nX=2\n", "Ravelo", "X",
                 std::nullopt},
        FindCase{"utf8Mark", "\xEF\xBB\xBF[Ravelo]\r\nX=36\r\n", "Ravelo", "X", "36"}),
    [](const auto& info) { return info.param.name; });

// ---- editing ----

struct EditCase {
    std::string name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

std::ostream& operator<<(std::ostream& os, const EditCase& c) { return os << c.name; }

class WithValueTest : public ::testing::TestWithParam<EditCase> {};

// The edit gives exactly the expected bytes, and reading them back finds the new value.
TEST_P(WithValueTest, editsOnlyWhatItMust) {
    const EditCase& c = GetParam();
    const std::string after = IniFile::withValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(IniFile::findValue(after, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Replacing, WithValueTest,
    ::testing::Values(
        EditCase{"inPlace", "; head\r\n[Ravelo]\r\nMode_1 = 5\r\n X = 10 \r\nR1=1\r\n", "Ravelo",
                 "X", "36", "; head\r\n[Ravelo]\r\nMode_1 = 5\r\nX=36\r\nR1=1\r\n"},
        EditCase{"keepsLf", "[Ravelo]\nX=1\nY=2\n", "Ravelo", "X", "36", "[Ravelo]\nX=36\nY=2\n"},
        EditCase{"keepsCr", "[Ravelo]\rX=1\rY=2\r", "Ravelo", "X", "36", "[Ravelo]\rX=36\rY=2\r"},
        EditCase{"lastLineWithoutBreak", "[Ravelo]\nX=1", "Ravelo", "X", "36", "[Ravelo]\nX=36"},
        EditCase{"ignoresCase", "[RAVELO]\nx = 1\n", "Ravelo", "X", "36", "[RAVELO]\nX=36\n"},
        EditCase{"quotedValue", "[Ravelo]\nX=\"1\"\n", "Ravelo", "X", "36", "[Ravelo]\nX=36\n"},
        EditCase{"firstKeyOnly", "[Ravelo]\nX=1\nX=2\n", "Ravelo", "X", "36",
                 "[Ravelo]\nX=36\nX=2\n"},
        EditCase{"otherSectionsUntouched", "[A]\nX=1\n\n[Ravelo]\nX=2\n\n[B]\nX=3\n", "Ravelo", "X",
                 "36", "[A]\nX=1\n\n[Ravelo]\nX=36\n\n[B]\nX=3\n"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    AddingKeys, WithValueTest,
    ::testing::Values(
        EditCase{"beforeBlankLinesOfNextSection", "[Ravelo]\r\nY=1\r\n\r\n[Other]\r\nZ=2\r\n",
                 "Ravelo", "X", "36", "[Ravelo]\r\nY=1\r\nX=36\r\n\r\n[Other]\r\nZ=2\r\n"},
        EditCase{"emptySection", "[Ravelo]\r\n\r\n[Other]\r\n", "Ravelo", "X", "36",
                 "[Ravelo]\r\nX=36\r\n\r\n[Other]\r\n"},
        EditCase{"afterComment", "[Ravelo]\nY=1\n; note\n\n[Other]\n", "Ravelo", "X", "36",
                 "[Ravelo]\nY=1\n; note\nX=36\r\n\n[Other]\n"},
        EditCase{"lastSectionWithoutBreak", "[Ravelo]\nY=1", "Ravelo", "X", "36",
                 "[Ravelo]\nY=1\r\nX=36\r\n"},
        EditCase{"headerWithoutBreak", "[Ravelo]", "Ravelo", "X", "36", "[Ravelo]\r\nX=36\r\n"},
        EditCase{"commentedKeyIsNoKey", "[Ravelo]\n;X=1\n", "Ravelo", "X", "36",
                 "[Ravelo]\n;X=1\nX=36\r\n"},
        EditCase{"intoFirstOfRepeatedSections", "[Ravelo]\nY=1\n[ravelo]\nX=2\n", "Ravelo", "X",
                 "36", "[Ravelo]\nY=1\nX=36\r\n[ravelo]\nX=2\n"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    AddingSections, WithValueTest,
    ::testing::Values(EditCase{"emptyContent", "", "Ravelo", "X", "36", "[Ravelo]\r\nX=36\r\n"},
                      EditCase{"afterFinalBreak", "[Other]\r\nZ=1\r\n", "Ravelo", "X", "36",
                               "[Other]\r\nZ=1\r\n[Ravelo]\r\nX=36\r\n"},
                      EditCase{"withoutFinalBreak", "[Other]\nZ=1", "Ravelo", "X", "36",
                               "[Other]\nZ=1\r\n[Ravelo]\r\nX=36\r\n"},
                      EditCase{"afterFinalCr", "[Other]\rZ=1\r", "Ravelo", "X", "36",
                               "[Other]\rZ=1\r[Ravelo]\r\nX=36\r\n"},
                      EditCase{"keyOnlyInOtherSection", "[Other]\nX=1\n", "Ravelo", "X", "36",
                               "[Other]\nX=1\n[Ravelo]\r\nX=36\r\n"},
                      EditCase{"keyBeforeFirstSection", "X=1\n", "Ravelo", "X", "36",
                               "X=1\n[Ravelo]\r\nX=36\r\n"}),
    [](const auto& info) { return info.param.name; });

// ---- the file ----

TEST_F(IniFileTest, missingFile_readsAsEmpty) {
    EXPECT_EQ(ini.readString("Ravelo", "X"), std::nullopt);
    EXPECT_EQ(ini.readInteger("Ravelo", "X", 10), 10);
}

TEST_F(IniFileTest, firstWrite_createsOnlyTheFile) {
    ini.writeInteger("Ravelo", "X", 36);
    EXPECT_EQ(dir.read("set.ini"), "[Ravelo]\r\nX=36\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

TEST_F(IniFileTest, writes_editTheFileInPlaceAndLeaveNoTemporaryFiles) {
    dir.write("set.ini", "; kept\n[Ravelo]\nX = 10\nMode_1=5\n\n[Other]\nK=v");
    ini.writeInteger("ravelo", "x", -3);
    ini.writeString("Ravelo", "R1", "2");
    ini.writeString("New", "A", "b c");
    EXPECT_EQ(dir.read("set.ini"),
              "; kept\n[Ravelo]\nx=-3\nMode_1=5\nR1=2\r\n\n[Other]\nK=v\r\n[New]\r\nA=b c\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

TEST_F(IniFileTest, everyCall_readsTheFileAfresh) {
    ini.writeInteger("Ravelo", "X", 36);
    EXPECT_EQ(IniFile(systemEnv(), dir / "set.ini").readInteger("Ravelo", "X", 0), 36);
    dir.write("set.ini", "[Ravelo]\nX=12\n");
    EXPECT_EQ(ini.readInteger("Ravelo", "X", 0), 12);
    ini.writeInteger("Ravelo", "Mode_1", 4);
    EXPECT_EQ(dir.read("set.ini"), "[Ravelo]\nX=12\nMode_1=4\r\n");
}

TEST_F(IniFileTest, readInteger_convertsOrFallsBackToTheDefault) {
    struct Case {
        std::string line;
        int expected;
    };
    const Case cases[] = {
        {"X=36", 36},      {"X = 36 ", 36},  {"X=$24", 36},       {"X=0x24", 36},
        {"X=\"36\"", 36},  {"X='-5'", -5},   {"X=$FFFFFFFF", -1}, {"X=abc", 7},
        {"X=", 7},         {"X=36 ;c", 7},   {"X=2147483648", 7}, {"X=3 6", 7},
        {"X=\" 36\"", 36}, {"X=\"36 \"", 7}, {";X=36", 7},        {"Y=36", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        dir.write("set.ini", "[Ravelo]\r\n" + c.line + "\r\n");
        EXPECT_EQ(ini.readInteger("Ravelo", "X", 7), c.expected);
    }
}

// Rewriting what the file already says leaves the file itself alone, but a read-only file
// still refuses the write.
TEST_F(IniFileTest, sameValueAgain_keepsTheFileButStillChecksItIsWritable) {
    dir.write("set.ini", "[Ravelo]\nX = 36\n");
    ini.writeInteger("Ravelo", "X", 36);
    EXPECT_EQ(dir.read("set.ini"), "[Ravelo]\nX=36\n") << "normalised once";
    const FileStamp before = systemEnv().stamp(dir / "set.ini");
    ini.writeInteger("Ravelo", "X", 36);
    EXPECT_EQ(systemEnv().stamp(dir / "set.ini"), before) << "not replaced";

    fs::permissions(dir / "set.ini", fs::perms::owner_read);
    EXPECT_THROW(ini.writeInteger("Ravelo", "X", 36), IniWriteError);
}

// Each place cannot take the file; the write says so and changes nothing.
TEST_F(IniFileTest, unwritablePlace_throwsAndChangesNothing) {
    const std::string content = "[Ravelo]\r\nX=1\r\n";
    for (const testing::UnwritablePlace& place : testing::unwritablePlaces(dir, content)) {
        SCOPED_TRACE(place.name);
        const fs::path target = place.prepare();
        const std::vector<std::string> before = folderNames();
        try {
            IniFile(systemEnv(), target).writeInteger("Ravelo", "X", 36);
            ADD_FAILURE() << "no IniWriteError";
        } catch (const IniWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + target.string());
        }
        EXPECT_EQ(folderNames(), before) << "nothing left behind";
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(dir.read("set.ini"), content);
            testing::makeRemovable(target);
        }
        fs::remove_all(dir / "set.ini");
    }
}

// ---- encodings ----

struct EncodingCase {
    std::string name;
    std::string before;
    std::optional<std::string> x;  // what X reads as before the write
    std::string after;             // the file once X=36 is written
};

std::ostream& operator<<(std::ostream& os, const EncodingCase& c) { return os << c.name; }

class EncodingTest : public IniFileTest, public ::testing::WithParamInterface<EncodingCase> {};

// The file is read in its encoding and written back in it, every other byte kept.
TEST_P(EncodingTest, readsAndWritesInTheFilesOwnEncoding) {
    const EncodingCase& c = GetParam();
    dir.write("set.ini", c.before);
    EXPECT_EQ(ini.readString("Ravelo", "X"), c.x);
    ini.writeInteger("Ravelo", "X", 36);
    EXPECT_EQ(dir.read("set.ini"), c.after);
    EXPECT_EQ(ini.readInteger("Ravelo", "X", 0), 36);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

const char16_t kHigh = 0xD800, kLow = 0xDC00;

INSTANTIATE_TEST_SUITE_P(
    Marks, EncodingTest,
    ::testing::Values(
        EncodingCase{"plain", "[Ravelo]\r\nX=1\r\n", "1", "[Ravelo]\r\nX=36\r\n"},
        EncodingCase{"utf8MarkStays", "\xEF\xBB\xBF[Ravelo]\r\nX=1\r\n", "1",
                     "\xEF\xBB\xBF[Ravelo]\r\nX=36\r\n"},
        EncodingCase{"utf8MarkOnly", "\xEF\xBB\xBF", std::nullopt,
                     "\xEF\xBB\xBF[Ravelo]\r\nX=36\r\n"},
        EncodingCase{"utf16LittleEndian", utf16(u"; 号码\r\n[Ravelo]\r\nX = 1\r\nR1=0\r\n"), "1",
                     utf16(u"; 号码\r\n[Ravelo]\r\nX=36\r\nR1=0\r\n")},
        EncodingCase{"utf16BigEndian", utf16(u"[Ravelo]\nX=1\n", true), "1",
                     utf16(u"[Ravelo]\nX=36\n", true)},
        EncodingCase{"utf16NewSection", utf16(u"[其他]\r\nK=v"), std::nullopt,
                     utf16(u"[其他]\r\nK=v\r\n[Ravelo]\r\nX=36\r\n")},
        EncodingCase{"utf16MarkOnly", utf16(u""), std::nullopt, utf16(u"[Ravelo]\r\nX=36\r\n")},
        EncodingCase{"utf16BigEndianMarkOnly", utf16(u"", true), std::nullopt,
                     utf16(u"[Ravelo]\r\nX=36\r\n", true)},
        EncodingCase{"utf16DoubleMark", utf16(u"\uFEFF[Ravelo]\r\nX=1\r\n"), "1",
                     utf16(u"\uFEFF[Ravelo]\r\nX=36\r\n")},
        // Broken UTF-16 keeps its broken parts where they are: a stray last byte stays
        // last, unpaired surrogates stay as they were, a pair stays a pair.
        EncodingCase{"utf16OddLength", utf16(u"[Ravelo]\r\nX=1\r\n") + "A", "1",
                     utf16(u"[Ravelo]\r\nX=36\r\n") + "A"},
        EncodingCase{"utf16OddLengthNewSection", utf16(u"; x") + "\xD8", std::nullopt,
                     utf16(u"; x\r\n[Ravelo]\r\nX=36\r\n") + "\xD8"},
        EncodingCase{"utf16Surrogates",
                     utf16(u"; \U0001F600 " + std::u16string{kLow, kHigh, u' ', kHigh} +
                           u"\r\n[Ravelo]\r\nX=1\r\n" + std::u16string{kHigh}),
                     "1",
                     utf16(u"; \U0001F600 " + std::u16string{kLow, kHigh, u' ', kHigh} +
                           u"\r\n[Ravelo]\r\nX=36\r\n" + std::u16string{kHigh})},
        EncodingCase{"utf16AsOneByte", "\xFF\xFE\x5B", std::nullopt,
                     utf16(u"[Ravelo]\r\nX=36\r\n") + "\x5B"},
        // Half a mark is no mark: the bytes are 8-bit text.
        EncodingCase{"lonelyFirstMarkByte", "\xFF\r\n[Ravelo]\r\nX=1\r\n", "1",
                     "\xFF\r\n[Ravelo]\r\nX=36\r\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ravelo
