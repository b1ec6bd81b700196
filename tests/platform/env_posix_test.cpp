// The POSIX Env, by what only POSIX has: FIFOs, sockets, links to devices, permission
// bits, symbolic links, fork and kill, cgroups and file names that are no UTF-8.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cgroupmemory.h"
#include "env.h"
#include "errors.h"
#include "platform/envfixture.h"
#include "support/child.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;
using ravelo::testing::runInChildWithin;
using ravelo::testing::TempDir;

class EnvPosixTest : public EnvTest {
protected:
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
};

// ---- reading ----

// Each case names something that is not a regular file; the read must neither block nor
// read it, and must say why. Run in a child under an alarm: a blocking open ends there.
TEST_F(EnvPosixTest, readFile_refusesAnythingButARegularFileWithoutBlocking) {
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

// ---- creating ----

// Something that is there already is never opened, so a FIFO cannot block us, and a
// dangling link is not followed.
TEST_F(EnvPosixTest, createIfMissing_neverOpensWhatIsThere) {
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

// ---- replacing ----

TEST_F(EnvPosixTest, replaceFile_keepsTheMode) {
    dir.write("set.ini", "old");
    fs::permissions(dir / "set.ini", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "newer"));
    EXPECT_EQ(dir.read("set.ini"), "newer");
    EXPECT_EQ(fs::status(dir / "set.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// A link to a regular file the user made on purpose is written through and stays a link;
// a link to anything else, or to nothing, is refused and never opened.
TEST_F(EnvPosixTest, replaceFile_throughALink) {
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

// A FIFO or a socket in the file's place is refused without blocking and left as it is.
TEST_F(EnvPosixTest, replaceFile_refusesAFifoOrASocketWithoutBlocking) {
    struct Case {
        std::string name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"fifo", [&] { makeFifo("set.ini"); }},
        {"socket", [&] { makeSocket("set.ini"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const std::vector<std::string> before = folderNames();
        EXPECT_EQ(runInChildWithin(5, [&] { return !env.replaceFile(dir / "set.ini", "new"); }),
                  "ok");
        EXPECT_EQ(folderNames(), before);
        fs::remove_all(dir / "set.ini");
    }
}

// A writer killed at any moment leaves the file wholly old or wholly new, and after the
// next write no temporary file is left at all.
TEST_F(EnvPosixTest, replaceFile_killedAtAnyMoment_leavesOldOrNewAndNoTemporaries) {
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    dir.write("set.ini", a);
    for (int round = 0; round < 30; ++round) {
        testing::Child writer([&]() -> int {
            for (int i = 0;; ++i) env.replaceFile(dir / "set.ini", i % 2 ? a : b);
        });
        ASSERT_TRUE(writer.started());
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 397 * round));
        writer.stop();
        writer.wait();
        const std::string now = dir.read("set.ini");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        // The content is written nameless; at most the one named in the instant before
        // its rename can be left, and the next write takes it away.
        EXPECT_LE(folderNames().size(), 2u) << "round " << round;
    }
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "done"));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// ---- memory, the executable ----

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

// The folder comes from the executable's own path as bytes: a name in GBK, which is no
// valid UTF-8, must name the same folder. A copy of this test program run from such a
// folder checks it with EnvTest.executableFolder_holdsThisTest.
// Under taskset or a container's CPU set the process may run on fewer processors than
// the machine has; the count follows the mask.
TEST_F(EnvPosixTest, usableProcessors_followsTheAffinityMask) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(env.usableProcessors(), static_cast<unsigned>(CPU_COUNT(&mask)));
    const std::string outcome = testing::runInChildWithin(10, [&] {
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mask) && ++kept > 1) CPU_CLR(cpu, &mask);
        }
        return ::sched_setaffinity(0, sizeof mask, &mask) == 0 && env.usableProcessors() == 1;
    });
    EXPECT_EQ(outcome, "ok");
}

// This program, copied into a folder named in GBK, finds that very folder: its own run of
// executableFolder_holdsThisTest, told which folder to expect, must run and pass.
TEST_F(EnvPosixTest, executableFolder_keepsANameThatIsNoUtf8) {
    const std::optional<fs::path> self = env.executableFolder();
    ASSERT_TRUE(self.has_value());
    const fs::path folder = dir / "\xb2\xe2\xca\xd4";  // "测试" in GBK
    fs::create_directory(folder);
    fs::copy_file(*self / kThisProgram, folder / kThisProgram);
    const std::string program = (folder / kThisProgram).string();
    const std::string report = "--gtest_output=xml:" + (dir / "child.xml").string();
    EXPECT_EQ(runInChildWithin(60,
                               [&] {
                                   ::setenv("RAVELO_EXPECTED_FOLDER", folder.c_str(), 1);
                                   ::execl(program.c_str(), program.c_str(),
                                           "--gtest_filter=EnvTest.executableFolder_holdsThisTest",
                                           report.c_str(), static_cast<char*>(nullptr));
                                   return false;
                               }),
              "ok");
    // A filter that selected nothing would pass as well: the one test must have run.
    const std::string xml = dir.read("child.xml");
    EXPECT_NE(xml.find("<testsuites tests=\"1\" failures=\"0\" disabled=\"0\""), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testcase name=\"executableFolder_holdsThisTest\""), std::string::npos);
    EXPECT_NE(xml.find("result=\"completed\""), std::string::npos) << xml;
}

}  // namespace
}  // namespace ravelo
