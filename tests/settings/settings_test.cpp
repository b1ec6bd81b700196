#include "settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "cycle.h"
#include "support/doubles.h"
#include "env.h"
#include "errors.h"
#include "support/fakeenv.h"
#include "tally.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    fs::path ini() const { return dir / "set.ini"; }
    testing::TempDir dir;
};

TEST_F(SettingsTest, missingFile_givesTheDefaults) {
    const CycleInput fields = Settings(systemEnv(), ini()).parameters();
    EXPECT_EQ(fields.xText, "10");
    EXPECT_EQ(fields.aText, "5");
    EXPECT_EQ(fields.bText, "2");
    EXPECT_EQ(fields.order, Order::Sequential);
    EXPECT_FALSE(fs::exists(ini())) << "reading creates nothing";
}

struct HandEditedCase {
    const char* name;
    std::string content;
    CycleInput expected;
};

void PrintTo(const HandEditedCase& c, std::ostream* os) { *os << c.name; }

class HandEditedSettingsTest : public SettingsTest,
                               public ::testing::WithParamInterface<HandEditedCase> {};

TEST_P(HandEditedSettingsTest, fieldsShowWhatTheFileMeans) {
    dir.write("set.ini", GetParam().content);
    const CycleInput fields = Settings(systemEnv(), ini()).parameters();
    EXPECT_EQ(fields.xText, GetParam().expected.xText);
    EXPECT_EQ(fields.aText, GetParam().expected.aText);
    EXPECT_EQ(fields.bText, GetParam().expected.bText);
    EXPECT_EQ(fields.order, GetParam().expected.order);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HandEditedSettingsTest,
    ::testing::Values(
        HandEditedCase{"stored",
                       "[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n",
                       {"36", "6", "6", Order::Interval}},
        HandEditedCase{
            "x123_shown_whole", "[Ravelo]\nX=123\n", {"123", "5", "2", Order::Sequential}},
        HandEditedCase{"r1_two_is_interval", "[Ravelo]\nR1=2\n", {"10", "5", "2", Order::Interval}},
        HandEditedCase{"case_and_blanks",
                       "[ ravelo ]\n x = 36 \nMODE_1=\t6\nmode_2 = 6\n",
                       {"36", "6", "6", Order::Sequential}},
        HandEditedCase{"hex_values",
                       "[Ravelo]\nX=$24\nMode_1=0x6\nMode_2=0X06\n",
                       {"36", "6", "6", Order::Sequential}},
        HandEditedCase{"junk_gives_defaults",
                       "[Ravelo]\nX=36 ;note\nMode_1=six\nMode_2=\nR1=1.0\n",
                       {"10", "5", "2", Order::Sequential}},
        HandEditedCase{"negative_and_huge",
                       "[Ravelo]\nX=-36\nMode_1=99999999999\nR1=-1\n",
                       {"-36", "5", "2", Order::Interval}},
        HandEditedCase{
            "other_section_only", "[Other]\nX=36\n", {"10", "5", "2", Order::Sequential}},
        HandEditedCase{"first_occurrence_wins",
                       "[Ravelo]\nX=20\nX=30\n[Ravelo]\nX=40\n",
                       {"20", "5", "2", Order::Sequential}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, acceptedLayout_isStoredAndReadBack) {
    Ttally tally;
    tally.setWidth(750);
    testing::RecordingWarnings warnings;
    Settings settings(systemEnv(), ini());
    dir.write("36.dat", "");
    confirmCycle(systemEnv(), dir.path(), {"36", "06", "6", Order::Interval}, tally, warnings,
                 settings);
    EXPECT_EQ(dir.read("set.ini"), "[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n");
    const CycleInput fields = Settings(systemEnv(), ini()).parameters();
    EXPECT_EQ(fields.aText, "6");
    EXPECT_EQ(fields.order, Order::Interval);
}

TEST_F(SettingsTest, handEditedFile_keepsEverythingElseOnWrite) {
    const std::string before =
        "; my settings\r\n[Other]\r\nkey=value\r\n\r\n[ravelo]\r\nx = 20\r\nNote=kept\r\n";
    dir.write("set.ini", before);
    Settings settings(systemEnv(), ini());
    settings.storeParameters({"36", "6", "6", Order::Interval});
    EXPECT_EQ(dir.read("set.ini"),
              "; my settings\r\n[Other]\r\nkey=value\r\n\r\n[ravelo]\r\nX=36\r\nNote=kept\r\n"
              "Mode_1=6\r\nMode_2=6\r\nR1=0\r\n");
}

TEST_F(SettingsTest, rejectedLayout_leavesTheFileUntouched) {
    const std::string content = "[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n";
    dir.write("set.ini", content);
    dir.write("12.dat", "");
    Ttally tally;
    testing::RecordingWarnings warnings;
    Settings settings(systemEnv(), ini());
    confirmCycle(systemEnv(), dir.path(), {"12", "5", "2", Order::Sequential}, tally, warnings,
                 settings);
    EXPECT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(dir.read("set.ini"), content);
}

struct FailingWriteCase {
    const char* name;
    void (*prepare)(const fs::path& ini);
};

void PrintTo(const FailingWriteCase& c, std::ostream* os) { *os << c.name; }

class FailingWriteTest : public SettingsTest,
                         public ::testing::WithParamInterface<FailingWriteCase> {};

TEST_P(FailingWriteTest, raisesUnableToWriteAndEndsTheCycleBeforeTheLoad) {
    GetParam().prepare(ini());
    dir.write("10.dat", "2024001 01\r\n");
    const bool existed = fs::is_regular_file(ini());
    const std::string before = existed ? dir.read("set.ini") : "";
    Ttally tally;
    testing::RecordingWarnings warnings;
    Settings settings(systemEnv(), ini());
    try {
        confirmCycle(systemEnv(), dir.path(), {"10", "5", "2", Order::Sequential}, tally, warnings,
                     settings);
        FAIL() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini().string());
    }
    EXPECT_EQ(tally.rowCount(), 2) << "loaddata must not have run";
    if (existed) {
        EXPECT_EQ(dir.read("set.ini"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingWriteTest,
    ::testing::Values(FailingWriteCase{"read_only",
                                       [](const fs::path& ini) {
                                           std::ofstream(ini) << "[Ravelo]\r\nX=36\r\n";
                                           fs::permissions(
                                               ini, fs::perms::owner_read | fs::perms::group_read);
                                       }},
                      FailingWriteCase{"directory",
                                       [](const fs::path& ini) { fs::create_directory(ini); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what a store costs ----

constexpr const char* kTenFile = "; mine\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n";

// Storing parameters the file already holds costs no read and no write once the file's
// stamp can be trusted; any change of the file makes the next store read it again.
class StoreCostTest : public SettingsTest {
protected:
    // The file seems written ten seconds ago, so its stamp is trusted at once.
    StoreCostTest() { env.ageNs = 10'000'000'000; }

    const CycleInput kTen{"10", "5", "2", Order::Sequential};
    testing::FakeEnv env;
};

TEST_F(StoreCostTest, unchangedParameters_areNeitherReadNorWrittenAgain) {
    dir.write("set.ini", kTenFile);
    Settings settings(env, ini());
    EXPECT_EQ(settings.parameters(), kTen);
    EXPECT_EQ(env.reads, 1) << "one read for all four keys";
    settings.storeParameters(kTen);
    EXPECT_EQ(env.reads, 2);
    for (int cycle = 0; cycle < 5; ++cycle) settings.storeParameters(kTen);
    EXPECT_EQ(env.reads, 2);
    EXPECT_EQ(env.replaces, 0);
    EXPECT_EQ(dir.read("set.ini"), kTenFile);
}

// An unchanged store writes nothing, so the opening itself clears what a killed writer left.
TEST_F(StoreCostTest, opening_removesATemporaryThatAKilledWriterLeft) {
    dir.write("set.ini", kTenFile);
    dir.write("set.ini.tmp-abc123", "; half of an older set.ini");
    Settings settings(env, ini());
    settings.storeParameters(kTen);
    EXPECT_EQ(env.replaces, 0);
    EXPECT_FALSE(fs::exists(dir / "set.ini.tmp-abc123"));
    EXPECT_EQ(dir.read("set.ini"), kTenFile);
}

TEST_F(StoreCostTest, changedParameters_areWrittenOnceTogether) {
    dir.write("set.ini", kTenFile);
    Settings settings(env, ini());
    const CycleInput wide{"36", "6", "6", Order::Interval};
    settings.storeParameters(wide);
    EXPECT_EQ(env.replaces, 1) << "four keys, one replacement";
    EXPECT_EQ(dir.read("set.ini"),
              "; mine\r\n[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n");
    const int reads = env.reads;
    settings.storeParameters(wide);
    settings.storeParameters(wide);
    EXPECT_EQ(env.reads, reads);
    EXPECT_EQ(env.replaces, 1);
    settings.storeParameters(kTen);
    EXPECT_EQ(env.replaces, 2);
    EXPECT_EQ(dir.read("set.ini"), kTenFile);
}

std::int64_t changeTimeNs(const fs::path& path) { return systemEnv().stamp(path).ctimeNs; }

// Returns once the file system's clock has moved past the file's change time: a probe
// file written now is stamped later. There is no notice of a tick, so this looks, for as
// long as the clock takes.
void waitForTheNextTick(const fs::path& folder, const fs::path& file) {
    const std::int64_t last = changeTimeNs(file);
    const fs::path probe = folder / "tick";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool ticked = false;
    for (int i = 0; !ticked && std::chrono::steady_clock::now() < limit; ++i) {
        std::ofstream(probe) << i;
        ticked = changeTimeNs(probe) > last;
        if (!ticked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fs::remove(probe);
    ASSERT_TRUE(ticked) << "the file system's clock stood still for a minute";
}

// Each edit leaves set.ini saying X=12; the next store must see it and put X=10 back.
struct HandEditCase {
    const char* name;
    void (*edit)(const testing::TempDir& dir);
    bool needsChangeTime = false;  // only a change time, such as POSIX keeps, can tell
    bool throughLink = false;      // set.ini starts as a symbolic link to a.ini
};

void PrintTo(const HandEditCase& c, std::ostream* os) { *os << c.name; }

// Whether the system's stamps see a file written in place whose write time is put back.
bool changeTimeSeesInPlaceEdits(const testing::TempDir& dir) {
    dir.write("probe", "1");
    const std::int64_t before = changeTimeNs(dir / "probe");
    waitForTheNextTick(dir.path(), dir / "probe");
    const auto time = fs::last_write_time(dir / "probe");
    dir.write("probe", "2");
    fs::last_write_time(dir / "probe", time);
    const bool sees = changeTimeNs(dir / "probe") != before;
    fs::remove(dir / "probe");
    return sees;
}

class HandEditTest : public StoreCostTest, public ::testing::WithParamInterface<HandEditCase> {};

TEST_P(HandEditTest, betweenStores_isReadAndPutRight) {
    if (GetParam().needsChangeTime && !changeTimeSeesInPlaceEdits(dir)) {
        GTEST_SKIP() << "this system's file times cannot tell such an edit";
    }
    const std::string file = GetParam().throughLink ? "a.ini" : "set.ini";
    dir.write(file, kTenFile);
    if (GetParam().throughLink) {
        std::error_code ec;
        fs::create_symlink(dir / file, ini(), ec);
        if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    Settings settings(env, ini());
    settings.storeParameters(kTen);
    settings.storeParameters(kTen);
    const int reads = env.reads;

    // Stamps a real edit could share with the file's last version come only from the same
    // tick of the file system's clock, which the settled rule keeps out; here the stamps
    // are aged, so let that tick pass first.
    waitForTheNextTick(dir.path(), dir / file);
    GetParam().edit(dir);
    ASSERT_EQ(Settings(env, ini()).parameters().xText, "12");
    settings.storeParameters(kTen);
    EXPECT_GT(env.reads, reads + 1) << "read again";
    EXPECT_EQ(Settings(env, ini()).parameters(), kTen);
}

std::string withX12() {
    std::string content = kTenFile;
    content.replace(content.find("X=10"), 4, "X=12");
    return content;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, HandEditTest,
    ::testing::Values(
        HandEditCase{"rewritten_longer",
                     [](const testing::TempDir& dir) {
                         dir.write("set.ini", "[Ravelo]\r\nX=12\r\nMode_1=5\r\nMode_2=2\r\n");
                     }},
        // Same inode, same size, the time put back as some tools do: the change time tells.
        HandEditCase{"same_size_in_place_time_kept",
                     [](const testing::TempDir& dir) {
                         const auto time = fs::last_write_time(dir / "set.ini");
                         dir.write("set.ini", withX12());
                         fs::last_write_time(dir / "set.ini", time);
                     },
                     true},
        HandEditCase{"replaced_by_a_rename",
                     [](const testing::TempDir& dir) {
                         dir.write("new.ini", withX12());
                         fs::rename(dir / "new.ini", dir / "set.ini");
                     }},
        HandEditCase{"link_turned_to_another_file",
                     [](const testing::TempDir& dir) {
                         dir.write("b.ini", withX12());
                         fs::remove(dir / "set.ini");
                         fs::create_symlink(dir / "b.ini", dir / "set.ini");
                     },
                     false, true},
        HandEditCase{"removed_and_made_again",
                     [](const testing::TempDir& dir) {
                         fs::remove(dir / "set.ini");
                         dir.write("set.ini", withX12());
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// A stamp as young as the file system's time granularity may belong to a file that is
// edited again within the same tick, to the same size: it is not trusted.
TEST_F(StoreCostTest, youngStamp_isNotTrusted) {
    // The stamps are the file's own, young only until the clock is a tick on: a try that
    // took longer than that (a loaded machine) shows nothing and is made again.
    env.ageNs = 0;
    bool young = false;
    std::unique_ptr<Settings> kept;
    for (int attempt = 0; !young && attempt < 100; ++attempt) {
        env.reads = 0;
        fs::remove(ini());
        dir.write("set.ini", kTenFile);
        kept = std::make_unique<Settings>(env, ini());
        kept->storeParameters(kTen);
        kept->storeParameters(kTen);
        const FileStamp written = systemEnv().stamp(ini());
        const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        young = now - std::max(written.mtimeNs, written.ctimeNs) < Settings::kSettledNs;
        if (young) {
            EXPECT_EQ(env.reads, 2) << "a young stamp was trusted";
        }
    }
    ASSERT_TRUE(young) << "no try was done within a tick of the clock";
    Settings& settings = *kept;
    env.ageNs = Settings::kSettledNs + 1'000'000'000;
    settings.storeParameters(kTen);
    settings.storeParameters(kTen);
    EXPECT_EQ(env.reads, 3) << "trusted once old enough";
    // A time in the future is no better than a recent one.
    env.ageNs = -Settings::kSettledNs;
    settings.storeParameters(kTen);
    settings.storeParameters(kTen);
    EXPECT_EQ(env.reads, 5);
    EXPECT_EQ(env.replaces, 0);
}

}  // namespace
}  // namespace ravelo
