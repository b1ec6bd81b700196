#include "env.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cgroupmemory.h"
#include "errors.h"
#include "forked.h"
#include "tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;
using ravelo::testing::runInChildWithin;
using ravelo::testing::TempDir;

class EnvTest : public ::testing::Test {
protected:
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void makeFifo(const std::string& name) const {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
    }
    void makeSocket(const std::string& name) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (dir / name).string();
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    TempDir dir;
    Env& env = systemEnv();
};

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

// Each case names something that is not a regular file; the read must neither block nor
// read it, and must say why. Run in a child under an alarm: a blocking open ends there.
TEST_F(EnvTest, readFile_refusesAnythingButARegularFileWithoutBlocking) {
    struct Case {
        std::string name;
        std::function<fs::path()> prepare;
        std::string reason;
    };
    const Case cases[] = {
        {"fifo",
         [&] {
             makeFifo("fifo.dat");
             return dir / "fifo.dat";
         },
         "Not a regular file"},
        {"linkToFifo",
         [&] {
             makeFifo("fifo");
             fs::create_symlink(dir / "fifo", dir / "36.dat");
             return dir / "36.dat";
         },
         "Not a regular file"},
        {"linkToDevZero",
         [&] {
             fs::create_symlink("/dev/zero", dir / "36.dat");
             return dir / "36.dat";
         },
         "Not a regular file"},
        {"linkToDevUrandom",
         [&] {
             fs::create_symlink("/dev/urandom", dir / "36.dat");
             return dir / "36.dat";
         },
         "Not a regular file"},
        {"directory",
         [&] {
             fs::create_directory(dir / "36.dat");
             return dir / "36.dat";
         },
         "Is a directory"},
        {"socket",
         [&] {
             makeSocket("sock");
             return dir / "sock";
         },
         "Not a regular file"},
        {"missing", [&] { return dir / "missing.dat"; }, "No such file or directory"},
        {"danglingLink",
         [&] {
             fs::create_symlink(dir / "gone", dir / "36.dat");
             return dir / "36.dat";
         },
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.prepare();
        const std::string expected = "Cannot open file \"" + path.string() + "\". " + c.reason;
        EXPECT_EQ(runInChildWithin(5,
                                   [&] {
                                       try {
                                           env.readFile(path);
                                       } catch (const FileOpenError& e) {
                                           return e.what() == expected;
                                       }
                                       return false;
                                   }),
                  "ok");
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    }
}

// Another program keeps appending while we read: every read ends at the size the file had
// when it was opened, and what it gives is what the file held.
TEST_F(EnvTest, readFile_ofAGrowingFile_readsOnlyTheSizeAtOpen) {
    const std::string line = "2026001 07\r\n";
    std::string whole;
    while (whole.size() < 16 * 1024 * 1024) whole += line;
    dir.write("36.dat", std::string());
    std::atomic<bool> started{false};
    std::thread writer([&] {
        std::ofstream out(dir / "36.dat", std::ios::binary | std::ios::app);
        for (std::size_t at = 0; at < whole.size(); at += 65536) {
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
    writer.join();
}

// ---- creating ----

TEST_F(EnvTest, createIfMissing_makesAnEmptyFileAndKeepsWhatIsThere) {
    env.createIfMissing(dir / "36.dat");
    EXPECT_EQ(fs::file_size(dir / "36.dat"), 0u);
    dir.write("10.dat", "kept");
    env.createIfMissing(dir / "10.dat");
    EXPECT_EQ(dir.read("10.dat"), "kept");

    // Something that is there already is never opened, so a FIFO cannot block us.
    makeFifo("fifo.dat");
    EXPECT_EQ(runInChildWithin(5,
                               [&] {
                                   env.createIfMissing(dir / "fifo.dat");
                                   return true;
                               }),
              "ok");
    fs::create_symlink(dir / "gone", dir / "link.dat");
    env.createIfMissing(dir / "link.dat");
    EXPECT_FALSE(fs::exists(dir / "gone")) << "a dangling link is not followed";
}

TEST_F(EnvTest, createIfMissing_inAMissingFolder_throwsWithReason) {
    const fs::path path = dir / "nowhere" / "36.dat";
    try {
        env.createIfMissing(path);
        ADD_FAILURE() << "no FileCreateError";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path.string() + "\". No such file or directory");
    }
}

// ---- replacing ----

TEST_F(EnvTest, replaceFile_createsOrReplacesAndKeepsTheMode) {
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(dir.read("set.ini"), "new");
    fs::permissions(dir / "set.ini", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "newer"));
    EXPECT_EQ(dir.read("set.ini"), "newer");
    EXPECT_EQ(fs::status(dir / "set.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// A link to a regular file the user made on purpose is written through and stays a link;
// a link to anything else, or to nothing, is refused and never opened.
TEST_F(EnvTest, replaceFile_throughALink) {
    TempDir elsewhere;
    elsewhere.write("real.ini", "old");
    fs::create_symlink(elsewhere / "real.ini", dir / "set.ini");
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "set.ini"));
    EXPECT_EQ(elsewhere.read("real.ini"), "new");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});

    fs::remove(dir / "set.ini");
    fs::create_symlink("/dev/zero", dir / "set.ini");
    EXPECT_FALSE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(fs::read_symlink(dir / "set.ini"), "/dev/zero");

    fs::remove(dir / "set.ini");
    fs::create_symlink(elsewhere / "gone.ini", dir / "set.ini");
    EXPECT_FALSE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_FALSE(fs::exists(elsewhere / "gone.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "set.ini"));
}

TEST_F(EnvTest, replaceFile_refusesWhatCannotTakeTheFile) {
    struct Case {
        std::string name;
        std::function<fs::path()> prepare;
    };
    const Case cases[] = {
        {"missingFolder", [&] { return dir / "nowhere" / "set.ini"; }},
        {"directory",
         [&] {
             fs::create_directory(dir / "set.ini");
             return dir / "set.ini";
         }},
        {"fifo",
         [&] {
             makeFifo("set.ini");
             return dir / "set.ini";
         }},
        {"socket",
         [&] {
             makeSocket("set.ini");
             return dir / "set.ini";
         }},
        {"readOnlyFile",
         [&] {
             dir.write("set.ini", "old");
             fs::permissions(dir / "set.ini", fs::perms::owner_read);
             return dir / "set.ini";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.prepare();
        const std::vector<std::string> before = folderNames();
        EXPECT_EQ(runInChildWithin(5, [&] { return !env.replaceFile(path, "new"); }), "ok");
        EXPECT_EQ(folderNames(), before);
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(dir.read("set.ini"), "old");
        }
        fs::remove_all(dir / "set.ini");
    }
}

// Temporaries that a killed writer left behind go at the next write; other files that
// merely look alike stay.
TEST_F(EnvTest, replaceFile_removesOurStaleTemporaries) {
    for (const char* name : {"set.ini.tmp-abc123", "set.ini.tmp-zz9zz9"}) dir.write(name, "x");
    for (const char* name : {"set.ini.tmp-abc", "set.ini.tmp-ABC123", "other.ini.tmp-abc123"})
        dir.write(name, "x");
    fs::create_directory(dir / "set.ini.tmp-dir123");
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"other.ini.tmp-abc123", "set.ini", "set.ini.tmp-ABC123",
                                        "set.ini.tmp-abc", "set.ini.tmp-dir123"}));
}

// A writer killed at any moment leaves the file wholly old or wholly new, and after the
// next write no temporary file is left at all.
TEST_F(EnvTest, replaceFile_killedAtAnyMoment_leavesOldOrNewAndNoTemporaries) {
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    dir.write("set.ini", a);
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) env.replaceFile(dir / "set.ini", i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 397 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = dir.read("set.ini");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        // The content is written nameless; at most the one named in the instant before
        // its rename can be left, and the next write takes it away.
        EXPECT_LE(folderNames().size(), 2u) << "round " << round;
    }
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "done"));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// ---- stamps, memory, the executable ----

TEST_F(EnvTest, stamp_changesWithEveryKindOfChange) {
    EXPECT_FALSE(env.stamp(dir / "set.ini").exists);
    EXPECT_EQ(env.stamp(dir / "set.ini"), FileStamp());
    dir.write("set.ini", "one");
    const FileStamp first = env.stamp(dir / "set.ini");
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(env.stamp(dir / "set.ini"), first) << "unchanged";

    { std::ofstream(dir / "set.ini", std::ios::app) << "two"; }
    const FileStamp appended = env.stamp(dir / "set.ini");
    EXPECT_NE(appended, first);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "onetwo"));
    const FileStamp replaced = env.stamp(dir / "set.ini");
    EXPECT_NE(replaced, appended) << "same size, new file";
    EXPECT_NE(replaced.inode, appended.inode);

    fs::create_directory(dir / "folder");
    EXPECT_FALSE(env.stamp(dir / "folder").regular);
}

TEST_F(EnvTest, availableMemory_isReportedOnLinux) {
    const std::optional<std::uint64_t> bytes = env.availableMemory();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

// A made-up cgroup tree: each case writes the limit files of some groups and names the
// process's group; the room is the least over the group and those above it.
TEST(CgroupMemoryRoom, isTheLeastRoomOverTheGroupAndItsParents) {
    struct Case {
        std::string name;
        std::string self;
        std::vector<std::pair<std::string, std::string>> files;  // path below the root, text
        std::optional<std::uint64_t> room;
    };
    const Case cases[] = {
        {"v2_own_limit",
         "0::/user/app\n",
         {{"user/app/memory.max", "1000\n"},
          {"user/app/memory.current", "400\n"},
          {"user/memory.max", "max\n"},
          {"user/memory.current", "10\n"}},
         600},
        {"v2_parent_tighter",
         "0::/user/app\n",
         {{"user/app/memory.max", "1000\n"},
          {"user/app/memory.current", "400\n"},
          {"user/memory.max", "500\n"},
          {"user/memory.current", "450\n"}},
         50},
        {"v2_over_the_limit", "0::/\n", {{"memory.max", "100"}, {"memory.current", "300"}}, 0},
        {"v2_no_limit",
         "0::/a\n",
         {{"a/memory.max", "max\n"}, {"a/memory.current", "1\n"}},
         std::nullopt},
        // In a container the path names the host's group; the mounted root is its own.
        {"v2_container",
         "0::/host/slice\n",
         {{"memory.max", "3000"}, {"memory.current", "1000"}},
         2000},
        {"v1_memory_line",
         "9:name=systemd:/\n4:cpu,memory:/grp\n1:cpu:/\n",
         {{"memory/grp/memory.limit_in_bytes", "9223372036854771712\n"},
          {"memory/grp/memory.usage_in_bytes", "5\n"},
          {"memory/memory.limit_in_bytes", "2000\n"},
          {"memory/memory.usage_in_bytes", "500\n"}},
         1500},
        {"nothing_mounted", "0::/\n", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        for (const auto& [path, text] : c.files) {
            fs::create_directories((root.path() / path).parent_path());
            root.write(path, text);
        }
        EXPECT_EQ(cgroupMemoryRoom(c.self, root.path()), c.room);
    }
}

TEST_F(EnvTest, executableFolder_holdsThisTest) {
    const std::optional<fs::path> folder = env.executableFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*folder / "platform_tests"));
}

// The folder comes from the executable's own path as bytes: a name in GBK, which is no
// valid UTF-8, must name the same folder. A copy of this test program run from such a
// folder checks it with the test above.
TEST_F(EnvTest, executableFolder_keepsANameThatIsNoUtf8) {
    const std::optional<fs::path> self = env.executableFolder();
    ASSERT_TRUE(self.has_value());
    const fs::path folder = dir / "\xb2\xe2\xca\xd4";  // "测试" in GBK
    fs::create_directory(folder);
    fs::copy_file(*self / "platform_tests", folder / "platform_tests");
    const std::string program = (folder / "platform_tests").string();
    EXPECT_EQ(runInChildWithin(60,
                               [&] {
                                   ::execl(program.c_str(), program.c_str(),
                                           "--gtest_filter=EnvTest.executableFolder_holdsThisTest",
                                           static_cast<char*>(nullptr));
                                   return false;
                               }),
              "ok");
}

}  // namespace
}  // namespace ravelo
