// The Env of every system, by what holds alike on POSIX and Windows. What only one system
// has is in env_posix_test.cpp and env_windows_test.cpp.
#include "env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "errors.h"
#include "platform/envfixture.h"
#include "platform/unwritableplaces.h"
#include "support/systemtext.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;
using ravelo::testing::FileProblem;
using ravelo::testing::reasonFor;

// ---- reading ----

TEST_F(EnvTest, readFile_givesTheBytesAndTheStampAtOpen) {
    dir.write("36.dat", std::string("a\0b\r\n", 5));
    const FileBytes file = env.readFile(dir / "36.dat");
    EXPECT_EQ(file.bytes, std::string("a\0b\r\n", 5));
    EXPECT_TRUE(file.stamp.exists);
    EXPECT_TRUE(file.stamp.regular);
    EXPECT_EQ(file.stamp.size, 5u);
    EXPECT_EQ(file.stamp, env.stamp(dir / "36.dat"));
}

// Another program keeps appending while we read: every read ends at the size the file had
// when it was opened, and what it gives is what the file held. The writer stops when the
// reads are done, or at 16 MiB.
TEST_F(EnvTest, readFile_ofAGrowingFile_readsOnlyTheSizeAtOpen) {
    const std::string line = "2026001 07\r\n";
    std::string whole;
    while (whole.size() < 16 * 1024 * 1024) whole += line;
    dir.write("36.dat", std::string());
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::ofstream out(dir / "36.dat", std::ios::binary | std::ios::app);
        for (std::size_t at = 0; !stop && at < whole.size(); at += 65536) {
            out.write(whole.data() + at, static_cast<std::streamsize>(
                                             std::min<std::size_t>(65536, whole.size() - at)));
            out.flush();
            started = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    while (!started) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const FileBytes file = env.readFile(dir / "36.dat");
        EXPECT_EQ(file.bytes.size(), file.stamp.size);
        EXPECT_TRUE(whole.compare(0, file.bytes.size(), file.bytes) == 0)
            << "read " << file.bytes.size() << " bytes";
    }
    stop = true;
    writer.join();
}

// ---- creating ----

TEST_F(EnvTest, createIfMissing_makesAnEmptyFileAndKeepsWhatIsThere) {
    env.createIfMissing(dir / "36.dat");
    EXPECT_EQ(fs::file_size(dir / "36.dat"), 0u);
    dir.write("10.dat", "kept");
    env.createIfMissing(dir / "10.dat");
    EXPECT_EQ(dir.read("10.dat"), "kept");
    fs::create_directory(dir / "folder.dat");
    env.createIfMissing(dir / "folder.dat");
    EXPECT_TRUE(fs::is_directory(dir / "folder.dat"));
}

TEST_F(EnvTest, createIfMissing_inAMissingFolder_throwsWithReason) {
    const fs::path path = dir / "nowhere" / "36.dat";
    try {
        env.createIfMissing(path);
        ADD_FAILURE() << "no FileCreateError";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path.u8string() + "\". " +
                                             reasonFor(FileProblem::MissingFolder));
    }
}

// ---- replacing ----

TEST_F(EnvTest, replaceFile_createsOrReplacesAndLeavesNoTemporary) {
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(dir.read("set.ini"), "new");
    const FileStamp before = env.stamp(dir / "set.ini");
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "old"));
    EXPECT_EQ(dir.read("set.ini"), "old");
    EXPECT_NE(env.stamp(dir / "set.ini").inode, before.inode) << "a new file took its place";
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

TEST_F(EnvTest, replaceFile_refusesWhatCannotTakeTheFile) {
    std::vector<testing::UnwritablePlace> places = testing::unwritablePlaces(dir, "old");
#ifdef _WIN32
    places.push_back({"device", [] { return fs::path(L"\\\\.\\NUL"); }});
#endif
    for (const testing::UnwritablePlace& place : places) {
        SCOPED_TRACE(place.name);
        const fs::path path = place.prepare();
        const std::vector<std::string> before = folderNames();
        EXPECT_FALSE(env.replaceFile(path, "new"));
        EXPECT_EQ(folderNames(), before);
        if (fs::is_regular_file(dir / "set.ini")) {
            EXPECT_EQ(dir.read("set.ini"), "old");
            testing::makeRemovable(dir / "set.ini");
        }
        fs::remove_all(dir / "set.ini");
    }
}

// Temporaries that a killed writer left behind go at the next write; other files and
// folders that merely look alike stay. (The upper-case lookalike differs from the stale
// names by more than case, which names the same file on Windows.)
// Two temporaries that killed writers of set.ini left, and names that only look alike.
void writeStaleTemporariesAndLookalikes(testing::TempDir& dir) {
    for (const char* name : {"set.ini.tmp-abc123", "set.ini.tmp-zz9zz9"}) dir.write(name, "x");
    for (const char* name :
         {"other.ini.tmp-abc123", "set.ini.tmp-ABC456", "set.ini.tmp-ABC12_", "set.ini.tmp-abc"}) {
        dir.write(name, "x");
    }
    fs::create_directory(dir / "set.ini.tmp-dir123");
}
const std::vector<std::string> kLookalikes = {"other.ini.tmp-abc123", "set.ini.tmp-ABC12_",
                                              "set.ini.tmp-ABC456", "set.ini.tmp-abc",
                                              "set.ini.tmp-dir123"};

TEST_F(EnvTest, replaceFile_removesOurStaleTemporaries) {
    writeStaleTemporariesAndLookalikes(dir);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    std::vector<std::string> expected = kLookalikes;
    expected.insert(expected.begin() + 1, "set.ini");
    EXPECT_EQ(folderNames(), expected);
}

TEST_F(EnvTest, removeStaleTemporaries_keepsTheLookalikesAndMakesNothing) {
    writeStaleTemporariesAndLookalikes(dir);
    env.removeStaleTemporaries(dir / "set.ini");
    EXPECT_EQ(folderNames(), kLookalikes);
}

// ---- stamps, memory, the executable ----

TEST_F(EnvTest, stamp_changesWithEveryKindOfChange) {
    EXPECT_FALSE(env.stamp(dir / "set.ini").exists);
    EXPECT_EQ(env.stamp(dir / "set.ini"), FileStamp());
    dir.write("set.ini", "one");
    const FileStamp first = env.stamp(dir / "set.ini");
    EXPECT_TRUE(first.exists);
    EXPECT_TRUE(first.regular);
    EXPECT_EQ(env.stamp(dir / "set.ini"), first) << "unchanged";

    { std::ofstream(dir / "set.ini", std::ios::app) << "two"; }
    const FileStamp appended = env.stamp(dir / "set.ini");
    EXPECT_NE(appended, first);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "onetwo"));
    const FileStamp replaced = env.stamp(dir / "set.ini");
    EXPECT_NE(replaced, appended) << "same size, new file";
    EXPECT_NE(replaced.inode, appended.inode);

    fs::create_directory(dir / "folder");
    EXPECT_TRUE(env.stamp(dir / "folder").exists);
    EXPECT_FALSE(env.stamp(dir / "folder").regular);
}

TEST_F(EnvTest, availableMemory_isReported) {
    const std::optional<std::uint64_t> bytes = env.availableMemory();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

TEST_F(EnvTest, usableProcessors_atLeastOneAndNoMoreThanTheMachineHas) {
    const unsigned usable = env.usableProcessors();
    EXPECT_GE(usable, 1u);
    if (std::thread::hardware_concurrency() > 0) {
        EXPECT_LE(usable, std::thread::hardware_concurrency());
    }
}

TEST_F(EnvTest, executableFolder_holdsThisTest) {
    const std::optional<fs::path> folder = env.executableFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*folder / kThisProgram));
    // Started from a copy elsewhere (EnvPosixTest), it must find that copy's folder.
    if (const char* expected = std::getenv("RAVELO_EXPECTED_FOLDER")) {
        EXPECT_EQ(folder->native(), fs::path(expected).native());
    }
}

}  // namespace
}  // namespace ravelo
