// Hand-edited draw files and set.ini, pasted field texts and unwritable places, run
// through the confirm cycle with the real settings file, as the window runs it. Every case
// must end with a clean load or an Error of the expected kind, write nothing outside the
// data folder, change no draw file, and leave set.ini wholly old or wholly new.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cycle.h"
#include "drawfile.h"
#include "engine/fakes.h"
#include "env.h"
#include "errors.h"
#include "fakeenv.h"
#include "forked.h"
#include "iniencoding.h"
#include "intconv.h"
#include "layout.h"
#include "settings.h"
#include "tally.h"
#include "tempdir.h"
#include "unprivileged.h"
#include "utf16.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Loaded, ConvertError, FileOpenError, FileCreateError, IniWriteError, Error };

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Loaded:
            return "Loaded";
        case Outcome::ConvertError:
            return "ConvertError";
        case Outcome::FileOpenError:
            return "FileOpenError";
        case Outcome::FileCreateError:
            return "FileCreateError";
        case Outcome::IniWriteError:
            return "IniWriteError";
        case Outcome::Error:
            return "Error";
    }
    return "?";
}

struct Result {
    Outcome outcome = Outcome::Loaded;
    std::string message;
};

// Runs the cycle and names what the window's error box would get.
template <typename Run>
Result outcomeOf(Run run) {
    try {
        run();
        return {};
    } catch (const ConvertError& e) {
        return {Outcome::ConvertError, e.what()};
    } catch (const FileOpenError& e) {
        return {Outcome::FileOpenError, e.what()};
    } catch (const FileCreateError& e) {
        return {Outcome::FileCreateError, e.what()};
    } catch (const IniWriteError& e) {
        return {Outcome::IniWriteError, e.what()};
    } catch (const Error& e) {
        return {Outcome::Error, e.what()};
    }
}

struct Cell {
    int col, row;
    std::string text;
};

struct BadInputCase {
    const char* name;
    std::function<void(const fs::path& data)> prepare;
    std::optional<CycleInput> typed;  // nothing: the fields as set.ini fills them at start
    Outcome outcome;
    std::string message;       // part of the error's text
    bool stores;               // set.ini ends holding the typed parameters
    std::size_t warnings = 0;  // rejected layouts
    int rows = -1;             // the table's row count afterwards; -1: not checked
    std::vector<Cell> cells = {};
    bool ordinaryUser = false;  // runs as an ordinary user: root writes into read-only folders
    std::optional<std::string> iniAfter = std::nullopt;  // set.ini's bytes afterwards
};

// A literal with its NULs: the whole array but its terminator.
template <std::size_t N>
std::string raw(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below `root`, with the bytes of the files; links, FIFOs and the
// like by what they are, never opened.
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (fs::is_directory(status)) {
            entries[name] = "<folder>";
        } else if (!fs::is_regular_file(status)) {
            entries[name] = "<special>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return entries;
}

// The lines of a settings file other than the four parameters, which a store must keep.
std::vector<std::string> otherLines(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(decodeIni(content).text);
    for (std::string line; std::getline(in, line);) {
        bool parameter = false;
        for (const char* key : {"X=", "Mode_1=", "Mode_2=", "R1="}) {
            parameter = parameter || line.rfind(key, 0) == 0;
        }
        if (!parameter) lines.push_back(line);
    }
    return lines;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {
protected:
    BadInputTest() {
        fs::create_directory(data);
        testing::setUpLikeTheMainWindow(tally);
    }
    ~BadInputTest() override {
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    void run(const BadInputCase& c);

    testing::TempDir root;  // the program's folder, holding the data folder
    const fs::path data = root / "data";
    Ttally tally;
    testing::RecordingWarnings warnings;
};

TEST_P(BadInputTest, endsCleanlyAndKeepsEveryFile) {
    const BadInputCase& c = GetParam();
    if (!c.ordinaryUser) {
        run(c);
        return;
    }
    testing::giveToOrdinaryUser(root.path());
    if (!testing::asOrdinaryUser([&] { run(c); })) {
        GTEST_SKIP() << "no ordinary user to run as";
    }
}

// A stale temporary of ours, which the next write of set.ini removes.
bool isOurTemporary(const std::string& name) {
    const std::string prefix = "data/set.ini.tmp-";
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// Nothing may block: a FIFO opened for reading would wait for ever. The alarm ends the
// test process instead.
struct AlarmGuard {
    AlarmGuard() { ::alarm(120); }
    ~AlarmGuard() { ::alarm(0); }
};

void BadInputTest::run(const BadInputCase& c) {
    const AlarmGuard guard;
    c.prepare(data);
    const auto before = listing(root.path());
    const fs::path ini = data / "set.ini";
    // A link set.ini to a regular file the user made is written through: that file may
    // change, and nothing else outside the data folder.
    std::error_code ec;
    const std::string linkedIni =
        fs::is_symlink(fs::symlink_status(ini, ec)) && fs::is_regular_file(ini, ec)
            ? fs::canonical(ini).lexically_relative(fs::canonical(root.path())).string()
            : std::string();
    Settings settings(systemEnv(), ini);
    const CycleInput input = c.typed ? *c.typed : settings.parameters();

    const Result result =
        outcomeOf([&] { confirmCycle(systemEnv(), data, input, tally, warnings, settings); });
    EXPECT_EQ(outcomeName(result.outcome), std::string(outcomeName(c.outcome))) << result.message;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_EQ(warnings.shown.size(), c.warnings);
    if (c.rows >= 0) {
        EXPECT_EQ(tally.rowCount(), c.rows);
    }
    for (const Cell& cell : c.cells) {
        EXPECT_EQ(tally.cell(cell.col, cell.row), cell.text) << cell.col << "," << cell.row;
    }

    // Only the draw file and set.ini may appear, both inside the data folder; nothing
    // that was there changes except set.ini.
    const auto after = listing(root.path());
    const std::string drawName = (fs::path("data") / (input.xText + ".dat")).string();
    const std::string iniName = "data/set.ini";
    for (const auto& [name, bytes] : after) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
        const auto old = before.find(name);
        if (old == before.end()) {
            EXPECT_TRUE(name == iniName || (name == drawName && bytes.empty())) << "new: " << name;
        } else if (name != iniName && name != linkedIni) {
            EXPECT_TRUE(old->second == bytes) << "changed: " << name;
        }
    }
    for (const auto& [name, bytes] : before) {
        EXPECT_TRUE(after.count(name) || isOurTemporary(name)) << "removed: " << name;
    }

    const auto oldIni = before.find(iniName);
    const auto newIni = after.find(iniName);
    if (c.iniAfter) {
        ASSERT_NE(newIni, after.end());
        EXPECT_TRUE(newIni->second == *c.iniAfter) << "set.ini afterwards: " << newIni->second;
    }
    if (c.stores) {
        ASSERT_NE(newIni, after.end());
        const CycleInput stored = settings.parameters();
        EXPECT_EQ(strToInt(stored.xText), strToInt(input.xText));
        EXPECT_EQ(strToInt(stored.aText), strToInt(input.aText));
        EXPECT_EQ(strToInt(stored.bText), strToInt(input.bText));
        EXPECT_EQ(stored.order, input.order);
        if (oldIni != before.end()) {
            EXPECT_EQ(otherLines(newIni->second), otherLines(oldIni->second));
        }
    } else {
        EXPECT_EQ(oldIni == before.end(), newIni == after.end());
        if (oldIni != before.end() && newIni != after.end()) {
            EXPECT_TRUE(oldIni->second == newIni->second) << "set.ini changed";
        }
    }
}

const CycleInput kTen{"10", "5", "2", Order::Sequential};

auto drawFile(std::string bytes) {
    return [bytes](const fs::path& data) { put(data / "10.dat", bytes); };
}
auto settingsFile(std::string content) {
    return [content](const fs::path& data) {
        put(data / "set.ini", content);
        put(data / "10.dat", "2024001 01\r\n");
    };
}
void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec);
}

const std::string kSettings = "; kept\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n";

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
                      BadInputCase{"read_only_data_folder_without_draw_file",
                                   [](const fs::path& data) {
                                       put(data / "set.ini", kSettings);
                                       makeReadOnly(data);
                                   },
                                   kTen,
                                   Outcome::FileCreateError,
                                   "Cannot create file",
                                   false,
                                   0,
                                   2,
                                   {},
                                   true},
                      // set.ini already holds what is stored, so nothing needs writing
                      // and the draws load: a folder the user may only read still works.
                      BadInputCase{"read_only_data_folder_with_draw_file",
                                   [](const fs::path& data) {
                                       put(data / "set.ini", kSettings);
                                       put(data / "10.dat", "2024001 01\r\n");
                                       makeReadOnly(data);
                                   },
                                   kTen,
                                   Outcome::Loaded,
                                   "",
                                   true,
                                   0,
                                   4,
                                   {{0, 1, "2024001"}, {2, 1, "0"}},
                                   true},
                      // A changed setting does need the folder: the new file goes there first.
                      BadInputCase{"read_only_data_folder_and_a_changed_setting",
                                   [](const fs::path& data) {
                                       put(data / "set.ini", kSettings);
                                       put(data / "10.dat", "2024001 01\r\n");
                                       makeReadOnly(data);
                                   },
                                   CycleInput{"10", "5", "2", Order::Interval},
                                   Outcome::IniWriteError,
                                   "Unable to write to",
                                   false,
                                   0,
                                   2,
                                   {},
                                   true},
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
                                   kTen, Outcome::IniWriteError, "Unable to write to", false, 0,
                                   2}),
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
                     Outcome::ConvertError, "'5\\0' is not a valid integer value", false, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

void link(const fs::path& target, const fs::path& path) { fs::create_symlink(target, path); }
void fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
const CycleInput kTenInterval{"10", "5", "2", Order::Interval};

// Files that are not what they seem: nothing blocks, nothing but a regular file is read,
// and set.ini that cannot be read gives the defaults as a missing one does.
INSTANTIATE_TEST_SUITE_P(
    OddFiles, BadInputTest,
    ::testing::Values(
        BadInputCase{"draw_file_is_a_fifo", [](const fs::path& data) { fifo(data / "10.dat"); },
                     kTen, Outcome::FileOpenError, "\". Not a regular file", true, 0, 2},
        BadInputCase{"draw_file_links_to_dev_zero",
                     [](const fs::path& data) { link("/dev/zero", data / "10.dat"); }, kTen,
                     Outcome::FileOpenError, "\". Not a regular file", true, 0, 2},
        BadInputCase{"draw_file_links_to_dev_urandom",
                     [](const fs::path& data) { link("/dev/urandom", data / "10.dat"); }, kTen,
                     Outcome::FileOpenError, "\". Not a regular file", true, 0, 2},
        // The link is kept (an exclusive create sees it) and nothing appears where it points.
        BadInputCase{
            "draw_file_is_a_dangling_link",
            [](const fs::path& data) { link(data.parent_path() / "gone.dat", data / "10.dat"); },
            kTen, Outcome::FileOpenError, "\". No such file or directory", true, 0, 2},
        BadInputCase{"settings_file_is_a_fifo",
                     [](const fs::path& data) {
                         put(data / "10.dat", "2024001 01\r\n");
                         fifo(data / "set.ini");
                     },
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        BadInputCase{"settings_file_is_a_folder_gives_the_defaults",
                     [](const fs::path& data) {
                         put(data / "10.dat", "2024001 01\r\n");
                         fs::create_directory(data / "set.ini");
                     },
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        BadInputCase{"settings_file_links_to_dev_zero",
                     [](const fs::path& data) {
                         put(data / "10.dat", "2024001 01\r\n");
                         link("/dev/zero", data / "set.ini");
                     },
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        BadInputCase{"settings_file_is_a_dangling_link",
                     [](const fs::path& data) {
                         put(data / "10.dat", "2024001 01\r\n");
                         link(data.parent_path() / "gone.ini", data / "set.ini");
                     },
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        // A link the user made to a settings file kept elsewhere is written through.
        BadInputCase{"settings_file_links_to_a_file_elsewhere",
                     [](const fs::path& data) {
                         fs::create_directory(data.parent_path() / "elsewhere");
                         put(data.parent_path() / "elsewhere" / "real.ini", kSettings);
                         put(data / "10.dat", "2024001 01\r\n");
                         link(data.parent_path() / "elsewhere" / "real.ini", data / "set.ini");
                     },
                     kTenInterval,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     4,
                     {{0, 1, "2024001"}}},
        BadInputCase{"stale_temporaries_go_at_the_next_write",
                     [](const fs::path& data) {
                         settingsFile(kSettings)(data);
                         put(data / "set.ini.tmp-abc123", "[Ravelo]\r\nX=1");
                         put(data / "set.ini.tmp-0z9y8x", "");
                     },
                     kTenInterval, Outcome::Loaded, "", true, 0, 4}),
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

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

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
        BoundCase{"blank_lines_tally", std::string(20000, '\n'), 400000,
                  "holds 20000 draws; tallying them needs about 1 MB but only 0 MB of memory is "
                  "free."},
        // Non-ASCII issues go to the pool: 2 000 texts of 21 bytes, 48 bytes each there.
        BoundCase{"pooled_issues", repeated("二〇二四年第一 01\r\n", 2000), 150000,
                  "holds 2000 draws; tallying them needs about 1 MB but only 0 MB of memory is "
                  "free."}),
    [](const auto& info) { return std::string(info.param.name); });

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define RAVELO_ADDRESS_LIMIT_WORKS 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define RAVELO_ADDRESS_LIMIT_WORKS 1
#endif
#endif

// With no figure to check against, a load that finds no memory (an address-space limit
// here) fails with words a user understands, and leaves the table as it was.
TEST(MemoryBound, loadThatRunsOutOfAddressSpace_leavesTheTableAsItWas) {
#ifndef RAVELO_ADDRESS_LIMIT_WORKS
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#else
    testing::TempDir root;
    const fs::path data = root / "data";
    fs::create_directory(data);
    put(data / "50.dat", repeated("2024001 01\r\n", 50));
    // 4.8 MB of file and 6.4 MB of line views, but a table of 21 million cells (83 MB).
    put(data / "big.dat", repeated("2024001 01\r\n", 400000));
    const CycleInput fifty{"50", "50", "1", Order::Sequential};
    const std::string outcome = testing::runInChildWithin(60, [&] {
        testing::FakeEnv env;
        env.reportFreeMemory(std::nullopt);
        Ttally tally;
        testing::setUpLikeTheMainWindow(tally);
        testing::RecordingWarnings warnings;
        testing::RecordingStore store;
        confirmCycle(env, data, fifty, tally, warnings, store);
        const auto before = testing::snapshot(tally);
        fs::rename(data / "big.dat", data / "50.dat");
        // No address space beyond what the process has mapped: the table's columns, each
        // a block of its own, cannot come from memory already mapped and free.
        std::ifstream status("/proc/self/status");
        std::string line;
        long vmKiB = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) vmKiB = std::stol(line.substr(7));
        const rlim_t limit = static_cast<rlim_t>(vmKiB) * 1024;
        const rlimit address{limit, limit};
        if (::setrlimit(RLIMIT_AS, &address) != 0) return false;
        const Result result =
            outcomeOf([&] { confirmCycle(env, data, fifty, tally, warnings, store); });
        if (result.outcome != Outcome::Error || testing::snapshot(tally) != before)
            std::fprintf(stderr, "outcome %s rows %d limit %ld: %s\n", outcomeName(result.outcome),
                         tally.rowCount(), static_cast<long>(limit), result.message.c_str());
        return result.outcome == Outcome::Error &&
               result.message.find("holds more draws than fit into memory") != std::string::npos &&
               testing::snapshot(tally) == before;
    });
    EXPECT_EQ(outcome, "ok");
#endif
}

}  // namespace
}  // namespace ravelo
