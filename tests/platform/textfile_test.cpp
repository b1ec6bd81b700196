#include "textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "env.h"
#include "errors.h"
#include "support/casenames.h"
#include "support/codec.h"
#include "support/fakeenv.h"
#include "support/systemtext.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

using Lines = std::vector<std::string>;
using ravelo::testing::isValidUtf8;
using ravelo::testing::TempDir;

const std::string kFffd = "\xEF\xBF\xBD";

Lines toStrings(const std::vector<std::string_view>& views) {
    return Lines(views.begin(), views.end());
}

// ---- splitting ----

struct SplitCase {
    std::string name;
    std::string text;
    Lines lines;
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, splitsAtEveryKindOfBreak) {
    EXPECT_EQ(toStrings(splitLines(GetParam().text)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, SplitLinesTest,
    ::testing::Values(SplitCase{"empty", "", {}}, SplitCase{"noBreak", "abc", {"abc"}},
                      SplitCase{"blank", " ", {" "}}, SplitCase{"lf", "a\nb", {"a", "b"}},
                      SplitCase{"crlf", "a\r\nb", {"a", "b"}}, SplitCase{"cr", "a\rb", {"a", "b"}},
                      SplitCase{"lfcrCountsTwice", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"crCrlf", "a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"mixed", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
                      SplitCase{"finalLfAddsNothing", "a\n", {"a"}},
                      SplitCase{"finalCrlfAddsNothing", "a\r\n", {"a"}},
                      SplitCase{"finalCrAddsNothing", "a\r", {"a"}},
                      SplitCase{"finalLfcr", "a\n\r", {"a", ""}}, SplitCase{"onlyLf", "\n", {""}},
                      SplitCase{"onlyCrlf", "\r\n", {""}}, SplitCase{"twoEmpty", "\n\n", {"", ""}},
                      SplitCase{"emptyMiddle", "a\r\n\r\nb", {"a", "", "b"}},
                      SplitCase{"nulIsOrdinary",
                                std::string("a\0b\n\0", 5),
                                {std::string("a\0b", 3), std::string(1, '\0')}}),
    [](const auto& info) { return info.param.name; });

TEST(SplitLines, manyLines_allFoundInOrder) {
    std::string text;
    Lines expected;
    const char* breaks[] = {"\n", "\r\n", "\r"};
    for (int i = 0; i < 3000; ++i) {
        expected.push_back(std::to_string(i * 7));
        text += expected.back() + breaks[i % 3 == 0 ? 0 : (i % 7 == 0 ? 2 : 1)];
    }
    EXPECT_EQ(toStrings(splitLines(text)), expected);
}

// Large texts are cut by several threads in shares; the lines and what the ledger holds
// for them must not depend on it, also where a lone CR sends the cut back to one thread.
class ViewLedger : public MemoryLedger {
public:
    void acquire(std::uint64_t bytes, Use) override { held += bytes; }
    void release(std::uint64_t bytes) override { held -= bytes; }
    std::uint64_t held = 0;
};

TEST(SplitLines, inShares_sameLinesAsOneThread) {
    std::mt19937 random(20261224);
    struct Kind {
        const char* name;
        std::vector<std::string> breaks;
        std::size_t longLine;  // a line this long now and then (none: 0)
        const char* tail;
    };
    const Kind kinds[] = {
        {"lf", {"\n"}, 0, ""},
        {"crlfAndLf", {"\r\n", "\n"}, 0, "\r\n"},
        {"loneCrs", {"\r\n", "\n", "\r"}, 0, "x"},
        {"emptyLinesAndLfcr", {"\n", "\n\r", "\r\r\n"}, 0, "\r"},
        {"linesLongerThanAShare", {"\n"}, 3 << 20, "y"},
    };
    for (const Kind& kind : kinds) {
        std::string text;
        while (text.size() < (5u << 20)) {
            text += random() % 500 == 0 && kind.longLine ? std::string(kind.longLine, 'z')
                                                         : std::to_string(random() % 100000);
            text += kind.breaks[random() % kind.breaks.size()];
        }
        text += kind.tail;
        ViewLedger oneLedger;
        const std::vector<std::string_view> one = splitLines(text, &oneLedger, 1);
        for (const unsigned threads : {2u, 3u, 8u}) {
            ViewLedger ledger;
            const std::vector<std::string_view> lines = splitLines(text, &ledger, threads);
            ASSERT_EQ(lines, one) << kind.name << ", " << threads << " threads";
            // Cut in shares, the views are counted exactly; cut by one thread after all,
            // as one thread counts them.
            const std::uint64_t exact = lines.capacity() * sizeof(std::string_view);
            EXPECT_TRUE(ledger.held == exact || ledger.held == oneLedger.held)
                << kind.name << ": " << ledger.held;
            EXPECT_LE(ledger.held, oneLedger.held) << kind.name;
        }
    }
}

// ---- decoding ----

struct DecodeCase {
    std::string name;
    std::string bytes;
    std::string text;  // expected UTF-8
    bool fourByteGb18030 = false;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, givesUtf8TextAndItsLines) {
    const DecodeCase& c = GetParam();
    if (c.fourByteGb18030 && !testing::systemHasGb18030()) {
        GTEST_SKIP() << "the system has GBK but not GB18030's four-byte sequences";
    }
    const TextLines result = decodeTextLines(c.bytes);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(toStrings(result.lines), toStrings(splitLines(c.text)));
    EXPECT_TRUE(isValidUtf8(result.text));
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLeMark = "\xFF\xFE";
const std::string kBeMark = "\xFE\xFF";

// The code units as bytes; u"\xD83D" gives a lone surrogate where one is wanted.
std::string le(std::u16string_view units) {
    std::string out;
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}
std::string be(std::u16string_view units) {
    std::string out;
    for (const char16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

// In GB18030 "2024年" is 32 30 32 34 C4 EA, "é" is A8 A6 and U+1F600 takes four bytes.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeTest,
    ::testing::Values(
        DecodeCase{"empty", "", ""}, DecodeCase{"ascii", "a\r\nb", "a\r\nb"},
        DecodeCase{"utf8NoMark", "2024年\n", "2024年\n"},
        DecodeCase{"utf8Mark", kUtf8Mark + "2024年\r\nx", "2024年\r\nx"},
        DecodeCase{"utf8MarkOnly", kUtf8Mark, ""}, DecodeCase{"utf16LeMarkOnly", kLeMark, ""},
        DecodeCase{"utf16BeMarkOnly", kBeMark, ""},
        DecodeCase{"utf16Le", kLeMark + le(u"a\n年"), "a\n年"},
        DecodeCase{"utf16Be", kBeMark + be(u"a\n年"), "a\n年"},
        DecodeCase{"utf16LePair", kLeMark + le(u"\U0001F600"), "\U0001F600"},
        DecodeCase{"utf16BePair", kBeMark + be(u"\U0001F600"), "\U0001F600"},
        DecodeCase{"utf16LoneHigh", kLeMark + le(u"\xD83D") + le(u"a"), kFffd + "a"},
        DecodeCase{"utf16LoneLow", kLeMark + le(u"\xDE00") + le(u"a"), kFffd + "a"},
        DecodeCase{"utf16SwappedPair", kBeMark + be(u"\xDE00\xD83D"), kFffd + kFffd},
        DecodeCase{"utf16HighAtEnd", kLeMark + le(u"\xD83D"), kFffd},
        DecodeCase{"utf16OddByte", kLeMark + le(u"A") + "B", "A" + kFffd},
        DecodeCase{"utf16Nul", kLeMark + le(std::u16string(1, u'\0')), std::string(1, '\0')},
        DecodeCase{"gb18030", "2024\xC4\xEA\r\n", "2024年\r\n"},
        DecodeCase{"gb18030FourByte", "caf\xA8\xA6 \x94\x39\xFC\x36", "café \U0001F600", true},
        DecodeCase{"gb18030BadByte", "\xC4\xEA\x80x\xFF", "年" + kFffd + "x" + kFffd},
        DecodeCase{"gb18030CutOff", "\xC4\xEA\x81", "年" + kFffd},
        DecodeCase{"gb18030BadSecondByteKeepsNext", "\xC4\xEA\x81\nb", "年" + kFffd + "\nb"},
        DecodeCase{"utf8MarkBadByte", kUtf8Mark + "a\xFF" + "b", "a" + kFffd + "b"},
        DecodeCase{"utf8MarkCutOff", kUtf8Mark + "\xE5\xB9" + "x", kFffd + "x"},
        DecodeCase{"utf8MarkOverlong", kUtf8Mark + "\xC0\xAF", kFffd + kFffd},
        DecodeCase{"utf8MarkOverlong3", kUtf8Mark + "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        DecodeCase{"utf8MarkSurrogate", kUtf8Mark + "\xED\xA0\x80", kFffd + kFffd + kFffd},
        DecodeCase{"utf8MarkAboveMax", kUtf8Mark + "\xF4\x90\x80\x80",
                   kFffd + kFffd + kFffd + kFffd},
        DecodeCase{"nulKept", std::string("a\0b\n", 4), std::string("a\0b\n", 4)}),
    [](const auto& info) { return info.param.name; });

// The eight-bytes-at-a-time check must notice a high byte wherever it sits.
// Read from a file into fresh pages, the same text: by the system's own read into them,
// by an Env that reads a string and copies it, and by one that sized the file short,
// as when it grows between its stamp and the read.
class SizedShort : public testing::FakeEnv {
public:
    FileStamp stamp(const std::filesystem::path& path) override {
        FileStamp s = FakeEnv::stamp(path);
        if (s.size > 0) --s.size;
        return s;
    }
};

TEST_P(DecodeTest, readFromAFile_givesTheSameText) {
    const DecodeCase& c = GetParam();
    if (c.fourByteGb18030 && !testing::systemHasGb18030()) {
        GTEST_SKIP() << "the system has GBK but not GB18030's four-byte sequences";
    }
    TempDir dir;
    dir.write("f.dat", c.bytes);
    testing::FakeEnv copying;
    SizedShort shortSized;
    Env* const envs[] = {&systemEnv(), &copying, &shortSized};
    for (Env* env : envs) {
        FileText read = readFileText(*env, dir / "f.dat");
        const FileText moved = std::move(read);
        EXPECT_EQ(std::string(moved.view()), c.text) << (env == &copying      ? "copied"
                                                         : env == &shortSized ? "sized short"
                                                                              : "system");
    }
}

TEST(Decode, badByteAtAnyOffset_isReplacedThere) {
    for (std::size_t offset = 0; offset < 24; ++offset) {
        const std::string before(offset, 'a');
        const std::string after(20, 'b');
        const TextLines result = decodeTextLines(kUtf8Mark + before + "\xFF" + after);
        EXPECT_EQ(result.text, before + kFffd + after) << "offset " << offset;
    }
}

TEST(Decode, validUtf8WithoutMark_keepsTheBuffer) {
    std::string bytes(1000, 'x');
    bytes += "年\n";
    const char* data = bytes.data();
    const TextLines result = decodeTextLines(std::move(bytes));
    EXPECT_EQ(result.text.data(), data);
}

TEST(Decode, shortText_linesSurviveMovingTheResult) {
    TextLines first = decodeTextLines("a\nbc");
    const TextLines moved = std::move(first);
    ASSERT_EQ(moved.lines.size(), 2u);
    EXPECT_EQ(moved.lines[1].data(), moved.text.data() + 2);
    EXPECT_EQ(moved.lines[1], "bc");
}

// Whatever the bytes, the result is well-formed UTF-8. The generator starts from a fixed
// state, so every run sees the same inputs.
TEST(Decode, arbitraryBytes_alwaysGiveValidUtf8) {
    std::mt19937 gen(20240101);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string marks[] = {"", kUtf8Mark, kLeMark, kBeMark};
    for (int round = 0; round < 400; ++round) {
        std::string bytes = marks[round % 4];
        const int len = round % 37;
        for (int i = 0; i < len; ++i) bytes += static_cast<char>(byte(gen));
        const TextLines result = decodeTextLines(bytes);
        EXPECT_TRUE(isValidUtf8(result.text)) << "round " << round;
    }
}

// ---- files ----

class ReadTextLinesTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ReadTextLinesTest, readsAndSplitsTheWholeFile) {
    dir.write("draw.txt", kLeMark + le(u"1\r\n2\n\r3"));
    const TextLines result = readTextLines(systemEnv(), dir / "draw.txt");
    EXPECT_EQ(toStrings(result.lines), (Lines{"1", "2", "", "3"}));
}

TEST_F(ReadTextLinesTest, gb18030File_isDecoded) {
    dir.write("draw.txt", "2024\xC4\xEA\r\n001\r\n");
    EXPECT_EQ(toStrings(readTextLines(systemEnv(), dir / "draw.txt").lines),
              (Lines{"2024年", "001"}));
}

TEST_F(ReadTextLinesTest, emptyFile_hasNoLines) {
    dir.write("empty.txt", "");
    const TextLines result = readTextLines(systemEnv(), dir / "empty.txt");
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.text.empty());
}

TEST_F(ReadTextLinesTest, fileLargerThanOneReadChunk_isReadWhole) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += std::to_string(i) + "\r\n";
    dir.write("big.txt", bytes);
    const TextLines result = readTextLines(systemEnv(), dir / "big.txt");
    ASSERT_EQ(result.lines.size(), 20000u);
    EXPECT_EQ(result.lines.front(), "0");
    EXPECT_EQ(result.lines.back(), "19999");
}

TEST_F(ReadTextLinesTest, missingFileOrDirectory_throwsWithReason) {
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {{dir / "missing.txt", testing::reasonFor(testing::FileProblem::Missing)},
                          {dir.path(), testing::reasonFor(testing::FileProblem::Folder)}};
    for (const Case& c : cases) {
        try {
            readTextLines(systemEnv(), c.path);
            ADD_FAILURE() << "no FileOpenError for " << c.path;
        } catch (const FileOpenError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + c.path.string() + "\". " + c.reason);
        }
    }
}

// ---- characters ----

struct MidCase {
    std::string text;
    std::size_t first;
    std::size_t count;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const MidCase& c) {
    return os << ::testing::PrintToString(c.text) << ' ' << c.first << ',' << c.count;
}

class Utf8MidTest : public ::testing::TestWithParam<MidCase> {};

TEST_P(Utf8MidTest, countsCodePoints) {
    const MidCase& c = GetParam();
    EXPECT_EQ(utf8Mid(c.text, c.first, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8MidTest,
    ::testing::Values(MidCase{"2024年abc", 4, 1, "年"}, MidCase{"2024年abc", 3, 3, "4年a"},
                      MidCase{"2024年abc", 0, 4, "2024"}, MidCase{"2024年abc", 5, 100, "abc"},
                      MidCase{"2024年abc", 8, 1, ""}, MidCase{"2024年abc", 100, 1, ""},
                      MidCase{"2024年abc", 2, 0, ""}, MidCase{"", 0, 3, ""},
                      MidCase{"é\xF0\x9F\x98\x80z", 1, 1, "\xF0\x9F\x98\x80"},
                      MidCase{"é\xF0\x9F\x98\x80z", 2, 1, "z"}),
    [](const ::testing::TestParamInfo<MidCase>& info) {
        return testing::spelledName(info.param.text) + "_from" + std::to_string(info.param.first) +
               "_count" + std::to_string(info.param.count);
    });

}  // namespace
}  // namespace ravelo
