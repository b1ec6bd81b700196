// Adding draws: typed and pasted draws checked against the file, written on top in the
// file's own encoding and line ends with every other byte kept, refused over a file that
// changed since it was read, and taken back byte for byte.
#include "drawentry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "env.h"
#include "support/codec.h"
#include "support/fakeenv.h"
#include "support/tempdir.h"
#include "support/utf16.h"

namespace ravelo {

void PrintTo(const Draw& draw, std::ostream* os) { *os << drawLine(draw); }

namespace {

// The newest issue is 2024365, X is 36.
const std::string kFile36 = "2024365 26\r\n2024364 09\r\n2024363 15\r\n";

DrawFileImage image(const std::string& bytes) { return DrawFileImage(bytes); }

// ---- pasted lines, one at a time ----

struct PastedShape {
    const char* name;
    std::string line;
    std::optional<Draw> draw;            // taken as this draw
    std::optional<DrawProblem> refusal;  // or refused so; neither: passed over
};
void PrintTo(const PastedShape& c, std::ostream* os) { *os << c.name; }

class PastedShapes : public ::testing::TestWithParam<PastedShape> {};

TEST_P(PastedShapes, areTakenOrRefusedWithTheirReason) {
    const PastedShape& shape = GetParam();
    const PastePlan plan = planPaste(image(kFile36), shape.line, 36);
    if (shape.draw) {
        ASSERT_EQ(plan.draws.size(), 1u);
        EXPECT_EQ(plan.draws[0], *shape.draw);
        EXPECT_TRUE(plan.refused.empty());
    } else if (shape.refusal) {
        EXPECT_TRUE(plan.draws.empty());
        ASSERT_EQ(plan.refused.size(), 1u);
        EXPECT_EQ(plan.refused[0].problem, *shape.refusal);
        EXPECT_EQ(plan.refused[0].line, 1u);
    } else {
        EXPECT_TRUE(plan.draws.empty());
        EXPECT_TRUE(plan.refused.empty());
        EXPECT_EQ(plan.passedOver, 1u);
    }
}

const Draw k366{"2024366", "07"};

INSTANTIATE_TEST_SUITE_P(
    Paste, PastedShapes,
    ::testing::Values(
        PastedShape{"space", "2024366 07", k366, {}},
        PastedShape{"tabOneDigit", "2024366\t7", k366, {}},
        PastedShape{"comma", "2024366,07", k366, {}},
        PastedShape{"issueInWords", "第2024366期 07", k366, {}},
        PastedShape{"issueAndColon", "2024366期：07", k366, {}},
        PastedShape{"fullWidthDigits", "２０２４３６６　０７", k366, {}},
        PastedShape{"fullWidthComma", "2024366，07", k366, {}},
        PastedShape{"enumerationComma", "2024366、07", k366, {}},
        PastedShape{"spreadsheetRowWithCr", "2024366\t07\r", k366, {}},
        PastedShape{"spacesAround", "  2024366   07  ", k366, {}},
        PastedShape{"noBreakSpace",
                    "2024366\xC2\xA0"
                    "07",
                    k366,
                    {}},
        PastedShape{"numberWithHao", "2024366 07号", k366, {}}, PastedShape{"blank", "   ", {}, {}},
        PastedShape{"titleLine", "期号 开奖号码", {}, {}},
        PastedShape{"numberAboveX", "2024366 77", {}, DrawProblem::NumberOutOfRange},
        PastedShape{"numberZero", "2024366 00", {}, DrawProblem::NumberOutOfRange},
        PastedShape{"threeDigitNumber", "2024366 007", {}, DrawProblem::NumberNotDigits},
        PastedShape{"shortIssue", "202436 07", {}, DrawProblem::IssueLength},
        PastedShape{"twoNumbers", "2024366 07 08", {}, DrawProblem::TrailingText},
        PastedShape{"dateAfter", "2024366 07 2024-12-31", {}, DrawProblem::TrailingText},
        PastedShape{"titleWithYear", "2024年开奖结果", {}, DrawProblem::NotADraw},
        PastedShape{"issueAlone", "2024366", {}, DrawProblem::NotADraw},
        PastedShape{"alreadyInFile", "2024364 09", {}, DrawProblem::AlreadyInFile},
        PastedShape{"olderThanNewest", "2024300 05", {}, DrawProblem::NotNewest}),
    [](const ::testing::TestParamInfo<PastedShape>& info) { return info.param.name; });

// ---- a whole paste ----

TEST(PastePlan, sortsNewestFirst_leavesOutPresentAndRepeated_namesEachRefusal) {
    const std::string pasted =
        "开奖结果\r\n"
        "期号\t号码\r\n"
        "2024366\t07\r\n"
        "2024368\t31\r\n"
        "\r\n"
        "2024365\t26\r\n"  // in the file, line 1
        "2024367\t5\r\n"
        "2024368\t31\r\n"  // again
        "2024369\t99\r\n";
    const PastePlan plan = planPaste(image(kFile36), pasted, 36);
    const std::vector<Draw> expected = {{"2024368", "31"}, {"2024367", "05"}, {"2024366", "07"}};
    EXPECT_EQ(plan.draws, expected);
    EXPECT_EQ(plan.passedOver, 3u);
    ASSERT_EQ(plan.refused.size(), 3u);
    EXPECT_EQ(plan.refused[0].problem, DrawProblem::AlreadyInFile);
    EXPECT_EQ(plan.refused[0].line, 6u);
    EXPECT_EQ(plan.refused[0].otherLine, 1u);
    EXPECT_EQ(plan.refused[0].other, "26");
    EXPECT_EQ(plan.refused[1].problem, DrawProblem::RepeatedInPaste);
    EXPECT_EQ(plan.refused[1].line, 8u);
    EXPECT_EQ(plan.refused[1].otherLine, 4u);
    EXPECT_EQ(plan.refused[2].problem, DrawProblem::NumberOutOfRange);
    EXPECT_EQ(plan.refused[2].text, "2024369\t99");
}

TEST(PastePlan, intoAnEmptyFile_takesEveryDraw) {
    const PastePlan plan = planPaste(image(""), "2019001 01\n2019002 02\n", 36);
    const std::vector<Draw> expected = {{"2019002", "02"}, {"2019001", "01"}};
    EXPECT_EQ(plan.draws, expected);
}

// ---- issues already in a large file, looked at in pieces on several threads ----

// Line ends for a file of several megabytes: each break one line, a lone CR too.
struct LargeFile {
    const char* name;
    std::vector<std::string> breaks;  // used in turn, line after line
    bool finalBreak;
};
void PrintTo(const LargeFile& c, std::ostream* os) { *os << c.name; }

class PresentInALargeFile : public ::testing::TestWithParam<LargeFile> {};

// Far more than one piece's bytes, so that several threads each take a part of it.
constexpr int kLargeLines = 400000;

std::string largeFile(const LargeFile& shape) {
    std::string bytes;
    for (int line = 0; line < kLargeLines; ++line) {
        char text[16];
        std::snprintf(text, sizeof text, "%07d %02d", 8000000 - line, line % 36 + 1);
        bytes += text;
        if (line + 1 < kLargeLines || shape.finalBreak)
            bytes += shape.breaks[static_cast<std::size_t>(line) % shape.breaks.size()];
    }
    return bytes;
}

TEST_P(PresentInALargeFile, isNamedWithItsLineWhateverTheThreads) {
    const std::string bytes = largeFile(GetParam());
    // Lines 1, one in each part of the file, and the last one (from 1).
    const std::vector<int> present = {1, 100001, 199999, 200000, 333333, kLargeLines};
    std::string pasted = "8000001 01\n";  // new
    for (const int line : present) {
        char text[16];
        std::snprintf(text, sizeof text, "%07d %02d\n", 8000000 - (line - 1), 1);
        pasted += text;
    }
    for (const unsigned threads : {1u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const PastePlan plan = planPaste(DrawFileImage(bytes, {}, threads), pasted, 36);
        ASSERT_EQ(plan.draws.size(), 1u);
        ASSERT_EQ(plan.refused.size(), present.size());
        for (std::size_t k = 0; k < present.size(); ++k) {
            const DrawRefusal& refusal = plan.refused[k];
            EXPECT_EQ(refusal.problem, DrawProblem::AlreadyInFile);
            EXPECT_EQ(refusal.line, k + 2);
            EXPECT_EQ(refusal.otherLine, static_cast<std::size_t>(present[k]));
            char number[4];
            std::snprintf(number, sizeof number, "%02d", (present[k] - 1) % 36 + 1);
            EXPECT_EQ(refusal.other, number);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paste, PresentInALargeFile,
    ::testing::Values(LargeFile{"crLf", {"\r\n"}, true}, LargeFile{"lf", {"\n"}, true},
                      LargeFile{"loneCr", {"\r"}, true},
                      LargeFile{"mixed", {"\r\n", "\r", "\n", "\r"}, true},
                      LargeFile{"crLfWithoutFinalBreak", {"\r\n"}, false},
                      LargeFile{"mixedWithoutFinalBreak", {"\n", "\r"}, false}),
    [](const ::testing::TestParamInfo<LargeFile>& info) { return info.param.name; });

// ---- a typed draw ----

struct TypedDraw {
    const char* name;
    std::string issue, number;
    std::optional<Draw> draw;
    std::optional<DrawProblem> refusal;
};
void PrintTo(const TypedDraw& c, std::ostream* os) { *os << c.name; }

class TypedDraws : public ::testing::TestWithParam<TypedDraw> {};

TEST_P(TypedDraws, areCheckedBeforeWriting) {
    const TypedDraw& typed = GetParam();
    const EntryCheck check = checkTypedDraw(image(kFile36), typed.issue, typed.number, 36);
    if (typed.draw) {
        ASSERT_TRUE(check.draw);
        EXPECT_EQ(*check.draw, *typed.draw);
        EXPECT_FALSE(check.refusal);
    } else {
        EXPECT_FALSE(check.draw);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->problem, *typed.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entry, TypedDraws,
    ::testing::Values(TypedDraw{"plain", "2024366", "07", k366, {}},
                      TypedDraw{"oneDigit", "2024366", "7", k366, {}},
                      TypedDraw{"fullWidth", "２０２４３６６", "０７", k366, {}},
                      TypedDraw{"spacesAround", " 2024366 ", " 07 ", k366, {}},
                      TypedDraw{"highestNumber", "2024366", "36", Draw{"2024366", "36"}, {}},
                      TypedDraw{"sixCharacters", "202436", "07", {}, DrawProblem::IssueLength},
                      TypedDraw{"eightCharacters", "20243666", "07", {}, DrawProblem::IssueLength},
                      TypedDraw{"spaceInside", "2024 36", "07", {}, DrawProblem::IssueCharacters},
                      TypedDraw{
                          "chineseIssue", "二〇二四三六六", "07", {}, DrawProblem::IssueCharacters},
                      TypedDraw{"numberAboveX", "2024366", "37", {}, DrawProblem::NumberOutOfRange},
                      TypedDraw{"numberZero", "2024366", "0", {}, DrawProblem::NumberOutOfRange},
                      TypedDraw{"numberEmpty", "2024366", "", {}, DrawProblem::NumberNotDigits},
                      TypedDraw{"numberLetters", "2024366", "ab", {}, DrawProblem::NumberNotDigits},
                      TypedDraw{"presentIssue", "2024364", "01", {}, DrawProblem::AlreadyInFile},
                      TypedDraw{"olderIssue", "2024001", "01", {}, DrawProblem::NotNewest}),
    [](const ::testing::TestParamInfo<TypedDraw>& info) { return info.param.name; });

struct NextIssue {
    const char* name;
    std::string file;
    std::optional<std::string> next;
};
void PrintTo(const NextIssue& c, std::ostream* os) { *os << c.name; }

class NextIssues : public ::testing::TestWithParam<NextIssue> {};

TEST_P(NextIssues, followTheNewestPlainIssue) {
    EXPECT_EQ(nextIssue(image(GetParam().file)), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, NextIssues,
    ::testing::Values(NextIssue{"plain", kFile36, "2024366"},
                      NextIssue{"carries", "2024399 01\n", "2024400"},
                      NextIssue{"utf16", testing::utf16(u"2024001 01"), "2024002"},
                      NextIssue{"lastSevenDigitIssue", "9999999 01\n", std::nullopt},
                      NextIssue{"notDigits", "2024-01 01\n", std::nullopt},
                      NextIssue{"emptyFirstLine", "\r\n2024365 26\r\n", std::nullopt},
                      NextIssue{"emptyFile", "", std::nullopt}),
    [](const ::testing::TestParamInfo<NextIssue>& info) { return info.param.name; });

// ---- writing: every encoding and line end, byte for byte ----

struct FileForm {
    const char* name;
    std::string encoding;  // "UTF-8", "GB18030", "UTF-16LE", "UTF-16BE"
    std::string mark;
    std::string lineEnd;
    bool finalBreak;
    DrawEncoding read;
};
void PrintTo(const FileForm& c, std::ostream* os) { *os << c.name; }

class FileForms : public ::testing::TestWithParam<FileForm> {
protected:
    // Draws with a note in Chinese, so that a file without a mark that is not UTF-8 is
    // read as GB18030.
    std::string text(const std::vector<std::string>& lines) const {
        const FileForm& form = GetParam();
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            if (i + 1 < lines.size() || form.finalBreak) joined += form.lineEnd;
        }
        return joined;
    }
    std::string encoded(const std::string& utf8) const {
        const FileForm& form = GetParam();
        return form.mark +
               (form.encoding == "UTF-8" ? utf8 : testing::fromUtf8(utf8, form.encoding));
    }

    testing::TempDir dir;
};

TEST_P(FileForms, drawsGoOnTop_everyOtherByteKept_undoGivesTheFileBack) {
    const FileForm& form = GetParam();
    if (form.encoding == "GB18030" && !testing::systemHasGb18030()) GTEST_SKIP();
    const std::vector<std::string> old = {"2024365 26 备注", "2024364 09", "", "2024363 15"};
    const std::string before = encoded(text(old));
    dir.write("36.dat", before);

    const DrawFileImage file = DrawFileImage::read(systemEnv(), dir / "36.dat");
    EXPECT_EQ(file.encoding(), form.read);
    EXPECT_EQ(file.lineEnd(), form.lineEnd);
    const DrawWrite write =
        writeDrawsOnTop(systemEnv(), dir / "36.dat", file, {{"2024367", "01"}, {"2024366", "07"}});
    ASSERT_EQ(write.outcome, WriteOutcome::Written);
    // The new lines each end as the file's first line does, whatever the last line does.
    const std::string added = "2024367 01" + form.lineEnd + "2024366 07" + form.lineEnd;
    EXPECT_EQ(dir.read("36.dat"), encoded(added + text(old)));

    const DrawFileImage after = DrawFileImage::read(systemEnv(), dir / "36.dat");
    ASSERT_EQ(after.lines().size(), old.size() + 2);
    EXPECT_EQ(after.lines()[0], "2024367 01");
    EXPECT_EQ(after.lines()[1], "2024366 07");
    EXPECT_EQ(after.lines()[2], old[0]);

    ASSERT_TRUE(write.undo);
    EXPECT_EQ(undoWrite(systemEnv(), *write.undo), WriteOutcome::Written);
    EXPECT_EQ(dir.read("36.dat"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Write, FileForms,
    ::testing::Values(
        FileForm{"utf8_crlf", "UTF-8", "", "\r\n", true, DrawEncoding::Utf8},
        FileForm{"utf8_lf", "UTF-8", "", "\n", true, DrawEncoding::Utf8},
        FileForm{"utf8_cr", "UTF-8", "", "\r", true, DrawEncoding::Utf8},
        FileForm{"utf8_crlf_noFinalBreak", "UTF-8", "", "\r\n", false, DrawEncoding::Utf8},
        FileForm{"utf8Mark_crlf", "UTF-8", "\xEF\xBB\xBF", "\r\n", true, DrawEncoding::Utf8Mark},
        FileForm{"utf8Mark_lf", "UTF-8", "\xEF\xBB\xBF", "\n", true, DrawEncoding::Utf8Mark},
        FileForm{"utf16le_crlf", "UTF-16LE", "\xFF\xFE", "\r\n", true, DrawEncoding::Utf16Le},
        FileForm{"utf16le_lf_noFinalBreak", "UTF-16LE", "\xFF\xFE", "\n", false,
                 DrawEncoding::Utf16Le},
        FileForm{"utf16be_crlf", "UTF-16BE", "\xFE\xFF", "\r\n", true, DrawEncoding::Utf16Be},
        FileForm{"utf16be_cr", "UTF-16BE", "\xFE\xFF", "\r", true, DrawEncoding::Utf16Be},
        FileForm{"gb18030_crlf", "GB18030", "", "\r\n", true, DrawEncoding::Gb18030},
        FileForm{"gb18030_lf", "GB18030", "", "\n", true, DrawEncoding::Gb18030},
        FileForm{"gb18030_cr_noFinalBreak", "GB18030", "", "\r", false, DrawEncoding::Gb18030}),
    [](const ::testing::TestParamInfo<FileForm>& info) { return info.param.name; });

// Bytes that decode to nothing sensible stay exactly as they were.
TEST(DrawWrite, oddBytesAfterTheTop_stayAsTheyWere) {
    testing::TempDir dir;
    // A lone surrogate and an odd last byte.
    const std::string odd(
        "\xFF\xFE"
        "2\0"
        "0\0"
        "\x00\xD8"
        "A",
        9);
    dir.write("36.dat", odd);
    const DrawFileImage file = DrawFileImage::read(systemEnv(), dir / "36.dat");
    ASSERT_EQ(writeDrawsOnTop(systemEnv(), dir / "36.dat", file, {k366}).outcome,
              WriteOutcome::Written);
    // No line end in the file: CR LF, as the shipped files have.
    const std::string added = testing::fromUtf8("2024366 07\r\n", "UTF-16LE");
    EXPECT_EQ(dir.read("36.dat"), odd.substr(0, 2) + added + odd.substr(2));
}

TEST(DrawWrite, intoAnEmptyFile_writesTheLineWithItsEnd) {
    testing::TempDir dir;
    dir.write("36.dat", "");
    const DrawFileImage file = DrawFileImage::read(systemEnv(), dir / "36.dat");
    ASSERT_EQ(writeDrawsOnTop(systemEnv(), dir / "36.dat", file, {k366}).outcome,
              WriteOutcome::Written);
    EXPECT_EQ(dir.read("36.dat"), "2024366 07\r\n");
}

// ---- a file that changed after it was read ----

// The system's Env, but every stamp is the same, as on a file system whose clock ticks
// too coarsely to tell two writes apart.
struct CoarseClockEnv : testing::FakeEnv {
    FileStamp frozen(FileStamp stamp) const {
        if (stamp.exists) stamp.mtimeNs = stamp.ctimeNs = stamp.size = stamp.inode = 1;
        return stamp;
    }
    FileBytes readFile(const std::filesystem::path& path) override {
        FileBytes read = FakeEnv::readFile(path);
        read.stamp = frozen(read.stamp);
        return read;
    }
    FileStamp stamp(const std::filesystem::path& path) override {
        return frozen(FakeEnv::stamp(path));
    }
};

struct StaleChange {
    const char* name;
    void (*change)(const testing::TempDir& dir);
    bool coarseClock;
};
void PrintTo(const StaleChange& c, std::ostream* os) { *os << c.name; }

void editInPlace(const testing::TempDir& dir) {
    std::ofstream(dir / "36.dat", std::ios::binary | std::ios::in | std::ios::out) << "2024366 07";
}
void saveByRename(const testing::TempDir& dir) {
    dir.write("36.dat.new", "2024366 07\r\n" + kFile36);
    std::filesystem::rename(dir / "36.dat.new", dir / "36.dat");
}
void removeIt(const testing::TempDir& dir) { std::filesystem::remove(dir / "36.dat"); }

// The file as 36.dat, read through an Env that tells changes by their stamps, or one whose
// stamps cannot tell them.
class StaleChanges : public ::testing::TestWithParam<StaleChange> {
protected:
    StaleChanges() { dir.write("36.dat", kFile36); }
    testing::FakeEnv& env() { return GetParam().coarseClock ? coarse : plain; }

    testing::TempDir dir;
    CoarseClockEnv coarse;
    testing::FakeEnv plain;
};

TEST_P(StaleChanges, areNeverWrittenOver) {
    const DrawFileImage file = DrawFileImage::read(env(), dir / "36.dat");
    GetParam().change(dir);
    const std::string changed = dir.read("36.dat");
    const bool existed = std::filesystem::exists(dir / "36.dat");

    const DrawWrite write = writeDrawsOnTop(env(), dir / "36.dat", file, {{"2024367", "01"}});
    EXPECT_EQ(write.outcome, WriteOutcome::Stale);
    EXPECT_FALSE(write.undo);
    EXPECT_EQ(env().replaces, 0);
    EXPECT_EQ(std::filesystem::exists(dir / "36.dat"), existed);
    EXPECT_EQ(dir.read("36.dat"), changed);
}

TEST_P(StaleChanges, afterAWrite_refuseTheUndo) {
    const DrawFileImage file = DrawFileImage::read(env(), dir / "36.dat");
    const DrawWrite write = writeDrawsOnTop(env(), dir / "36.dat", file, {{"2024367", "01"}});
    ASSERT_TRUE(write.undo);
    GetParam().change(dir);
    const std::string changed = dir.read("36.dat");

    EXPECT_EQ(undoWrite(env(), *write.undo), WriteOutcome::Stale);
    EXPECT_EQ(dir.read("36.dat"), changed);
    EXPECT_EQ(env().replaces, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Write, StaleChanges,
    ::testing::Values(StaleChange{"editedInPlace", editInPlace, false},
                      StaleChange{"savedByRename", saveByRename, false},
                      StaleChange{"removed", removeIt, false},
                      StaleChange{"editedWithinOneClockTick", editInPlace, true}),
    [](const ::testing::TestParamInfo<StaleChange>& info) { return info.param.name; });

TEST(Undo, twice_theSecondFindsTheFileChanged) {
    testing::TempDir dir;
    dir.write("36.dat", kFile36);
    const DrawFileImage file = DrawFileImage::read(systemEnv(), dir / "36.dat");
    const DrawWrite write = writeDrawsOnTop(systemEnv(), dir / "36.dat", file, {k366});
    ASSERT_TRUE(write.undo);
    EXPECT_EQ(undoWrite(systemEnv(), *write.undo), WriteOutcome::Written);
    EXPECT_EQ(undoWrite(systemEnv(), *write.undo), WriteOutcome::Stale);
    EXPECT_EQ(dir.read("36.dat"), kFile36);
}

// ---- a write that does not get through ----

struct Interruption {
    const char* name;
    void (*arrange)(testing::FakeEnv& env);
    bool throws;
};
void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class Interruptions : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interruptions, leaveTheFileAsItWas) {
    testing::TempDir dir;
    dir.write("36.dat", kFile36);
    testing::FakeEnv env;
    GetParam().arrange(env);
    const DrawFileImage file = DrawFileImage::read(env, dir / "36.dat");
    if (GetParam().throws) {
        EXPECT_ANY_THROW(writeDrawsOnTop(env, dir / "36.dat", file, {k366}));
    } else {
        const DrawWrite write = writeDrawsOnTop(env, dir / "36.dat", file, {k366});
        EXPECT_EQ(write.outcome, WriteOutcome::Refused);
        EXPECT_FALSE(write.undo);
    }
    EXPECT_EQ(dir.read("36.dat"), kFile36);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"36.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Write, Interruptions,
    ::testing::Values(Interruption{"replaceRefused",
                                   [](testing::FakeEnv& env) { env.failReplace = true; }, false},
                      Interruption{"cutShortByAnError",
                                   [](testing::FakeEnv& env) {
                                       env.beforeReplace = [](const std::filesystem::path&) {
                                           throw std::runtime_error("interrupted");
                                       };
                                   },
                                   true}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

}  // namespace
}  // namespace ravelo
