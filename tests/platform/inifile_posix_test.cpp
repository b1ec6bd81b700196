// The INI file tests that need POSIX: permission bits and a file size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"
#include "platform/inifixture.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

class IniFilePosixTest : public IniFileTest {};

TEST_F(IniFilePosixTest, rewrite_keepsTheFilePermissions) {
    dir.write("set.ini", "[Ravelo]\nX=1\n");
    fs::permissions(dir / "set.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ini.writeInteger("Ravelo", "X", 2);
    EXPECT_EQ(fs::status(dir / "set.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that fails half way (here: the file size limit) leaves the old file and no
// temporary one. The limit is set in a child process so the other tests never see it.
TEST_F(IniFilePosixTest, failureWhileWriting_keepsTheOldFileAndRemovesTheTemporaryOne) {
    const std::string content = "[Ravelo]\r\nX=1\r\n";
    dir.write("set.ini", content);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
            bool thrown = false;
            try {
                ini.writeString("Ravelo", "X", std::string(1000, '7'));
            } catch (const IniWriteError& e) {
                thrown = std::string(e.what()) == "Unable to write to " + ini.path().string();
            }
            const bool clean = folderNames() == std::vector<std::string>{"set.ini"};
            std::exit(thrown && clean && dir.read("set.ini") == content ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ravelo
