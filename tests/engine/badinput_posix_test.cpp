// The bad-input cases that need POSIX: FIFOs, links to devices, and data folders an
// ordinary user may only read (root writes into them anyway, so those run as nobody).
// Windows has none of these as such; its own cases are in platform/env_windows_test.cpp.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/badinput.h"
#include "support/child.h"
#include "support/unprivileged.h"

namespace ravelo {
namespace {

// Nothing may block: a FIFO opened for reading would wait for ever. The alarm ends the
// test process instead.
struct AlarmGuard {
    AlarmGuard() { ::alarm(120); }
    ~AlarmGuard() { ::alarm(0); }
};

void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec);
}
void link(const fs::path& target, const fs::path& path) { fs::create_symlink(target, path); }
void fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }

class ReadOnlyFolderTest : public BadInputTest {};

TEST_P(ReadOnlyFolderTest, endsCleanlyAndKeepsEveryFile) {
    const BadInputCase& c = GetParam();
    ASSERT_TRUE(c.ordinaryUser);
    const AlarmGuard guard;
    testing::giveToOrdinaryUser(root.path());
    if (!testing::asOrdinaryUser([&] { run(c); })) {
        GTEST_SKIP() << "no ordinary user to run as";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadOnlyFolderTest,
    ::testing::Values(BadInputCase{"read_only_data_folder_without_draw_file",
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
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

class SpecialFileTest : public BadInputTest {};

TEST_P(SpecialFileTest, endsCleanlyWithoutBlocking) {
    const AlarmGuard guard;
    run(GetParam());
}

// Files that are not what they seem: nothing blocks, nothing but a regular file is read,
// and set.ini that cannot be read gives the defaults as a missing one does.
INSTANTIATE_TEST_SUITE_P(
    OddFiles, SpecialFileTest,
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
                     {{0, 1, "2024001"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// set.ini is never a way into another of the program's files, whichever kind of link
// leads there: it reads as the defaults and every store is refused, so the draw file
// keeps its bytes (the listing checks it) and the table its draws.
const std::string kDraws36 = "2024002 05\r\n2024001 31\r\n";

auto settingsLinkedTo(const char* target, bool hard) {
    return [target, hard](const fs::path& data) {
        put(data / "36.dat", kDraws36);
        put(data / "10.dat", "2024001 01\r\n");
        put(data.parent_path() / "Ravelo", "#!program");
        const fs::path to = data / target;
        if (hard) {
            fs::create_hard_link(to, data / "set.ini");
        } else {
            link(target, data / "set.ini");
        }
    };
}

INSTANTIATE_TEST_SUITE_P(
    LinkedSettings, SpecialFileTest,
    ::testing::Values(
        BadInputCase{"settings_file_links_to_a_draw_file", settingsLinkedTo("36.dat", false),
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        BadInputCase{"settings_file_is_a_hard_link_of_a_draw_file",
                     settingsLinkedTo("36.dat", true), std::nullopt, Outcome::IniWriteError,
                     "Unable to write to", false, 0, 2},
        BadInputCase{"settings_file_links_to_a_draw_file_in_capitals",
                     [](const fs::path& data) {
                         put(data / "10.dat", "2024001 01\r\n");
                         put(data / "OLD.DAT", kDraws36);
                         link("OLD.DAT", data / "set.ini");
                     },
                     std::nullopt, Outcome::IniWriteError, "Unable to write to", false, 0, 2},
        // A portable copy's program is beside its data folder.
        BadInputCase{"settings_file_links_to_the_program",
                     settingsLinkedTo("../Ravelo", false),
                     kTenInterval,
                     Outcome::IniWriteError,
                     "Unable to write to",
                     false,
                     0,
                     2,
                     {},
                     false,
                     std::nullopt,
                     std::nullopt,
                     [](testing::FakeEnv& env, const fs::path& data) {
                         env.programFolder = data.parent_path();
                     }},
        // Typed parameters go nowhere either, and the stored grouping of the linked draw
        // file is never read: the fields would show the defaults.
        BadInputCase{"settings_file_links_to_a_draw_file_typed", settingsLinkedTo("36.dat", false),
                     kTenInterval, Outcome::IniWriteError, "Unable to write to", false, 0, 2}),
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
