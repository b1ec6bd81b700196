// Hand-edited draw files and set.ini, pasted field texts and unwritable places, run
// through the confirm cycle with the real settings file, as the window runs it. Every case
// must end with a clean load or an Error of the expected kind, write nothing outside the
// data folder, change no draw file, and leave set.ini wholly old or wholly new.
#include "engine/badinput.h"

#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST_P(BadInputTest, endsCleanlyAndKeepsEveryFile) {
    const BadInputCase& c = GetParam();
    ASSERT_FALSE(c.ordinaryUser) << "cases for an ordinary user go to ReadOnlyFolderTest";
    run(c);
}

INSTANTIATE_TEST_SUITE_P(
    DrawFiles, BadInputTest,
    ::testing::Values(
        // NUL is an ordinary character: the draw behind it still counts.
        BadInputCase{"binary_junk_and_nul",
                     drawFile(raw("\x01\x02\x7f\x80\xfe junk\r\n2024001\0"
                                  "01\r\n\0\0\0")),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     6,
                     {{0, 2, "2024001"}, {1, 2, "01"}, {2, 2, "0"}, {0, 1, std::string(3, '\0')}}},
        BadInputCase{"ten_megabyte_line",
                     drawFile("2024001 07" + std::string(10 << 20, 'x')),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {{0, 1, "2024001"}, {5, 1, "0"}}},
        BadInputCase{"invalid_utf8_read_as_gb18030",
                     drawFile("2024002 03\r\n\xC3\x28\xA0\xA1 01\r\n"),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     5,
                     {{1, 2, "03"}, {3, 2, "0"}}},
        BadInputCase{"invalid_utf8_after_a_mark",
                     drawFile("\xEF\xBB\xBF"
                              "2024002 03\r\n\xED\xA0\x80\xF5 01\r\n"),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     5,
                     {{1, 2, "03"}}},
        BadInputCase{"invalid_gb18030",
                     drawFile("2024002 05\r\n\xFF\x80\x81\x30 01\r\n\x81"),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     6,
                     {{1, 3, "05"}, {4, 3, "0"}}},
        // The odd last byte reads as one replacement character, a draw of its own.
        BadInputCase{"utf16_of_odd_length",
                     drawFile(testing::utf16(u"2024001 09\r\n") + "A"),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     5,
                     {{0, 1, "\xEF\xBF\xBD"}, {1, 2, "09"}, {6, 2, "0"}}},
        BadInputCase{"a_million_empty_lines",
                     drawFile(std::string(1000000, '\n')),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     1000003,
                     {{2, 1000000, "1000000"}, {2, 1000001, "0"}, {2, 1000002, "01.02"}}},
        BadInputCase{"draw_file_is_a_folder",
                     [](const fs::path& data) { fs::create_directory(data / "10.dat"); }, kTen,
                     Outcome::FileOpenError, "Cannot open file", true, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Places, BadInputTest,
    ::testing::Values(BadInputCase{"missing_data_folder",
                                   [](const fs::path& data) { fs::remove(data); }, kTen,
                                   Outcome::FileCreateError, "Cannot create file", false, 0, 2},
                      BadInputCase{"read_only_settings_file",
                                   [](const fs::path& data) {
                                       settingsFile(kSettings)(data);
                                       fs::permissions(data / "set.ini", fs::perms::owner_read |
                                                                             fs::perms::group_read);
                                   },
                                   kTen, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
                      BadInputCase{"settings_file_is_a_folder",
                                   [](const fs::path& data) {
                                       put(data / "10.dat", "2024001 01\r\n");
                                       fs::create_directory(data / "set.ini");
                                   },
                                   kTenInterval, Outcome::IniWriteError, "Unable to write to",
                                   false, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SettingsValues, BadInputTest,
    ::testing::Values(
        BadInputCase{"huge_values_give_the_defaults",
                     settingsFile("[Ravelo]\r\nX=99999999999\r\nMode_1=2147483648\r\nR1=1e9\r\n"),
                     std::nullopt,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {{2, 1, "0"}}},
        BadInputCase{"largest_integer_x_is_rejected", settingsFile("[Ravelo]\r\nX=2147483647\r\n"),
                     std::nullopt, Outcome::Loaded, "", false, 1, 2},
        BadInputCase{"negative_values_are_rejected",
                     settingsFile("[Ravelo]\r\nX=-36\r\nMode_1=-6\r\nMode_2=-6\r\n"), std::nullopt,
                     Outcome::Loaded, "", false, 1, 2},
        BadInputCase{"negative_groups_are_rejected",
                     settingsFile("[Ravelo]\r\nX=36\r\nMode_1=-6\r\nMode_2=-6\r\n"), std::nullopt,
                     Outcome::Loaded, "", false, 1, 2},
        BadInputCase{"hex_values_are_stored_as_decimal",
                     settingsFile("[Ravelo]\r\nX=$24\r\nMode_1=0x6\r\nMode_2=0X06\r\nR1=0\r\n"),
                     std::nullopt, Outcome::Loaded, "", true, 0, 2},
        // Notepad's "Unicode": read, and written back in UTF-16 behind its mark.
        BadInputCase{
            "utf16_settings_file",
            settingsFile(
                testing::utf16(u"; 号码\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=0\r\n")),
            std::nullopt,
            Outcome::Loaded,
            "",
            true,
            0,
            4,
            {{2, 0, "01.06"}, {2, 1, "0"}},
            false,
            testing::utf16(u"; 号码\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=0\r\n")},
        BadInputCase{"utf16_big_endian_settings_file_takes_a_change",
                     settingsFile(testing::utf16(u"[Ravelo]\r\nX=36\r\nR1=0\r\n", true)),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {{2, 0, "01.02"}},
                     false,
                     testing::utf16(u"[Ravelo]\r\nX=10\r\nR1=1\r\nMode_1=5\r\nMode_2=2\r\n", true)},
        // An odd last byte stays where it was, after everything written.
        BadInputCase{
            "utf16_settings_file_of_odd_length",
            settingsFile(testing::utf16(u"[Ravelo]\r\nX=10\r\nR1=0") + "\x0D"),
            std::nullopt,
            Outcome::Loaded,
            "",
            true,
            0,
            4,
            {{2, 0, "01.06"}},
            false,
            testing::utf16(u"[Ravelo]\r\nX=10\r\nR1=0\r\nMode_1=5\r\nMode_2=2\r\n") + "\x0D"},
        // Megabytes of comments ahead of the section: read once, nothing written.
        BadInputCase{"eight_megabyte_settings_file",
                     settingsFile(std::string(8 << 20, ';') + "\r\n" + kSettings),
                     std::nullopt,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {},
                     false,
                     std::string(8 << 20, ';') + "\r\n" + kSettings},
        BadInputCase{"utf8_marked_settings_file_takes_a_change",
                     settingsFile("\xEF\xBB\xBF[Ravelo]\r\nX=36\r\n"),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {},
                     false,
                     "\xEF\xBB\xBF[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n"},
        BadInputCase{"junk_values_give_the_defaults",
                     settingsFile(raw("[Ravelo]\r\nX=36 ;note\r\nMode_1=six\r\n\0\xFF=1\r\n"
                                      "Mode_2=\"2\r\nR1=\r\n")),
                     std::nullopt,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {{2, 1, "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PastedTexts, BadInputTest,
    ::testing::Values(
        BadInputCase{"x_with_slash", drawFile(""), CycleInput{"a/b", "5", "2"}, Outcome::Error,
                     "Invalid draw file name", false, 0, 2},
        BadInputCase{"x_leaving_the_folder", drawFile(""), CycleInput{"../10", "5", "2"},
                     Outcome::Error, "Invalid draw file name", false, 0, 2},
        BadInputCase{"x_of_two_dots", drawFile(""), CycleInput{"..", "5", "2"}, Outcome::Error,
                     "Invalid draw file name", false, 0, 2},
        BadInputCase{"x_with_nul", drawFile(""), CycleInput{raw("10\0"), "5", "2"}, Outcome::Error,
                     "Invalid draw file name \"10\\0.dat\"", false, 0, 2},
        BadInputCase{"x_too_long_for_a_file_name", drawFile(""),
                     CycleInput{std::string(300, '1'), "5", "2"}, Outcome::FileCreateError,
                     "Cannot create file", false, 0, 2},
        BadInputCase{"a_with_nul", drawFile("2024001 01\r\n"), CycleInput{"10", raw("5\0"), "2"},
                     Outcome::ConvertError, "'5\\0' is not a valid integer value", false, 0, 2},
        // A Chinese X names its file by those characters on every system (the listing
        // checks the name), before the layout refuses the text.
        BadInputCase{"x_in_chinese", drawFile(""), CycleInput{"十", "5", "2"},
                     Outcome::ConvertError, "'十' is not a valid integer value", false, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are not what they seem: nothing blocks, nothing but a regular file is read,
// and set.ini that cannot be read gives the defaults as a missing one does.
INSTANTIATE_TEST_SUITE_P(
    OddFiles, BadInputTest,
    ::testing::Values(BadInputCase{"settings_file_is_a_folder_gives_the_defaults",
                                   [](const fs::path& data) {
                                       put(data / "10.dat", "2024001 01\r\n");
                                       fs::create_directory(data / "set.ini");
                                   },
                                   std::nullopt,
                                   Outcome::IniWriteError,
                                   "Unable to write to",
                                   false,
                                   0,
                                   2,
                                   {},
                                   false,
                                   std::nullopt,
                                   kDefaults},
                      BadInputCase{"stale_temporaries_go_at_the_next_write",
                                   [](const fs::path& data) {
                                       settingsFile(kSettings)(data);
                                       put(data / "set.ini.tmp-abc123", "[Ravelo]\r\nX=1");
                                       put(data / "set.ini.tmp-0z9y8x", "");
                                   },
                                   kTenInterval, Outcome::Loaded, "", true, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A set.ini that is there but cannot be read is no missing file: the fields get the
// defaults, the reason is told, and the start's cycle (fields as read) keeps the file as
// it is instead of storing the defaults over the user's grouping.
const std::string kStored36 = "; mine\r\n[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n";

auto failingSettingsRead(const char* reason) {
    return [reason](testing::FakeEnv& env, const fs::path& data) {
        env.beforeRead = [ini = data / "set.ini", reason](const fs::path& path) {
            if (path == ini) {
                throw FileOpenError(pathText(path), reason);
            }
        };
    };
}

INSTANTIATE_TEST_SUITE_P(
    UnreadableSettings, BadInputTest,
    ::testing::Values(BadInputCase{"settings_read_fails_with_an_io_error_keeps_the_file",
                                   settingsFile(kStored36),
                                   std::nullopt,
                                   Outcome::Loaded,
                                   "",
                                   false,
                                   0,
                                   4,
                                   {{0, 1, "2024001"}},
                                   false,
                                   kStored36,
                                   std::nullopt,
                                   failingSettingsRead("Input/output error"),
                                   "Input/output error"},
                      BadInputCase{"settings_read_refused_permission_keeps_the_file",
                                   settingsFile(kStored36),
                                   std::nullopt,
                                   Outcome::Loaded,
                                   "",
                                   false,
                                   0,
                                   4,
                                   {},
                                   false,
                                   kStored36,
                                   std::nullopt,
                                   failingSettingsRead("Permission denied"),
                                   "Permission denied"},
                      // Read whole, set.ini is counted against the memory free as a draw file is:
                      // 40 KB counted at four bytes a byte does not fit into 100 KB.
                      BadInputCase{"settings_larger_than_free_memory_keeps_the_file",
                                   settingsFile(kStored36 + std::string(40000, ';')),
                                   std::nullopt,
                                   Outcome::Loaded,
                                   "",
                                   false,
                                   0,
                                   4,
                                   {},
                                   false,
                                   kStored36 + std::string(40000, ';'),
                                   std::nullopt,
                                   [](testing::FakeEnv& env, const fs::path&) {
                                       env.reportFreeMemory(100000);
                                   },
                                   "needs about 1 MB of memory to be read but only 0 MB is free."},
                      // Typed parameters are stored as ever when the file reads.
                      BadInputCase{"settings_that_fit_into_free_memory_are_read",
                                   settingsFile(kStored36),
                                   std::nullopt,
                                   Outcome::Loaded,
                                   "",
                                   true,
                                   0,
                                   -1,
                                   {},
                                   false,
                                   std::nullopt,
                                   std::nullopt,
                                   [](testing::FakeEnv& env, const fs::path& data) {
                                       put(data / "36.dat", "2024001 01\r\n");
                                       env.reportFreeMemory(10000000);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A draw file too large to tally must be refused before the table changes, whatever
// memory the system reports; a small file and a made-up figure show the way there.
struct MemoryCase {
    const char* name;
    std::optional<std::uint64_t> freeBytes;
    bool loadedBefore;    // the table already holds the rows of this file
    std::string message;  // empty: the file loads
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class MemoryCheckTest : public ::testing::TestWithParam<MemoryCase> {
protected:
    MemoryCheckTest() {
        fs::create_directory(data);
        tally.setWidth(750);
        gridcol(kTen, tally, warnings, store);  // the layout stays
        for (int i = 0; i < kDraws; ++i) draws += std::to_string(2024000 + i) + " 01\r\n";
        put(data / "10.dat", draws);
    }
    void cycle() { confirmCycle(env, data, kTen, tally, warnings, store); }
    void setFreeBytes(std::optional<std::uint64_t> bytes) { env.reportFreeMemory(bytes); }

    testing::FakeEnv env;

    static constexpr int kDraws = 1000;  // 12 000 bytes; 7 columns: about 76 000 to tally
    testing::TempDir root;
    const fs::path data = root / "data";
    std::string draws;
    Ttally tally;
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
};

TEST_P(MemoryCheckTest, refusesWhatDoesNotFitAndKeepsTheTable) {
    const MemoryCase& c = GetParam();
    if (c.loadedBefore) cycle();
    const auto before = testing::snapshot(tally);
    setFreeBytes(c.freeBytes);
    const Result result = outcomeOf([&] { cycle(); });
    if (c.message.empty()) {
        EXPECT_EQ(outcomeName(result.outcome), std::string("Loaded")) << result.message;
        EXPECT_EQ(tally.rowCount(), kDraws + 3);
    } else {
        EXPECT_EQ(outcomeName(result.outcome), std::string("Error")) << result.message;
        EXPECT_EQ(result.message,
                  "The draw file \"" + (data / "10.dat").string() + "\" " + c.message);
        EXPECT_EQ(testing::snapshot(tally), before);
    }
    EXPECT_EQ(listing(data).at("10.dat"), draws);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, MemoryCheckTest,
    ::testing::Values(
        MemoryCase{"file_larger_than_free_memory", 11000, false,
                   "is 1 MB large but only 0 MB of memory is free."},
        MemoryCase{"tally_larger_than_free_memory", 50000, false,
                   "holds 1000 draws; tallying them needs about 1 MB but only 0 MB of memory is "
                   "free."},
        MemoryCase{"reload_reuses_the_rows_it_holds", 50000, true, ""},
        MemoryCase{"enough_free_memory", 100000, false, ""},
        MemoryCase{"no_figure_means_no_check", std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the check counts must be what a load takes, whatever the file holds: its decoding,
// a line view for each of many short lines, texts that go to the pool. Each file is
// refused with a figure a little above its own bytes and loads with room to spare.
struct BoundCase {
    const char* name;
    std::string bytes;
    std::uint64_t refusedAt;  // free bytes: above the file's size, below the load's need
    std::string message;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

std::u16string widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

class MemoryBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MemoryBoundTest, countsWhatTheLoadTakes) {
    const BoundCase& c = GetParam();
    testing::TempDir root;
    const fs::path data = root / "data";
    fs::create_directory(data);
    put(data / "10.dat", "2024001 01\r\n");
    testing::FakeEnv env;
    Ttally tally;
    testing::setUpLikeTheMainWindow(tally);
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
    confirmCycle(env, data, kTen, tally, warnings, store);
    put(data / "10.dat", c.bytes);
    const auto before = testing::snapshot(tally);

    env.reportFreeMemory(c.refusedAt);
    const Result refused =
        outcomeOf([&] { confirmCycle(env, data, kTen, tally, warnings, store); });
    EXPECT_EQ(outcomeName(refused.outcome), std::string("Error")) << refused.message;
    EXPECT_EQ(refused.message, "The draw file \"" + (data / "10.dat").string() + "\" " + c.message);
    EXPECT_EQ(testing::snapshot(tally), before) << "a refused load leaves the table as it was";

    env.reportFreeMemory(c.refusedAt * 20);
    const Result loaded = outcomeOf([&] { confirmCycle(env, data, kTen, tally, warnings, store); });
    EXPECT_EQ(outcomeName(loaded.outcome), std::string("Loaded")) << loaded.message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MemoryBoundTest,
    ::testing::Values(
        // 24 002 bytes that decode into up to 36 003 more before the raw bytes go.
        BoundCase{"utf16_decoding", testing::utf16(widened(repeated("2024001 01\r\n", 1000))),
                  50000, "needs about 1 MB of memory to be read but only 0 MB is free."},
        // 20 000 bytes, 20 001 line views of 16 bytes, 20 003 rows of 7 cells.
        BoundCase{"blank_lines", std::string(20000, '\n'), 100000,
                  "needs about 1 MB of memory to be read but only 0 MB is free."},
        // 19 998 lone CRs and a CR LF: 19 999 lines, though the file holds a single LF.
        BoundCase{"lone_carriage_returns", std::string(19999, '\r') + '\n', 100000,
                  "needs about 1 MB of memory to be read but only 0 MB is free."},
        BoundCase{"blank_lines_tally", std::string(20000, '\n'), 400000,
                  "holds 20000 draws; tallying them needs about 1 MB but only 0 MB of memory is "
                  "free."},
        // Non-ASCII issues go to the pool: 2 000 texts of 21 bytes, 48 bytes each there.
        BoundCase{"pooled_issues", repeated("二〇二四年第一 01\r\n", 2000), 150000,
                  "holds 2000 draws; tallying them needs about 1 MB but only 0 MB of memory is "
                  "free."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelo
