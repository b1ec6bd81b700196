// Settings files that are FIFOs, links to devices or dangling links: POSIX only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "cycle.h"
#include "env.h"
#include "support/child.h"
#include "settings.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

class SpecialSettingsFileTest : public ::testing::Test {
protected:
    fs::path ini() const { return dir / "set.ini"; }
    testing::TempDir dir;
};

// set.ini that is no regular file reads like a missing one, without blocking on a FIFO
// or reading a device for ever; run in a child under an alarm.
TEST_F(SpecialSettingsFileTest, fileThatIsNoRegularFile_givesTheDefaults) {
    const std::pair<const char*, std::function<void()>> makers[] = {
        {"folder", [&] { fs::create_directory(ini()); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(ini().c_str(), 0644), 0); }},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", ini()); }},
        {"link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", ini()); }},
        {"dangling link", [&] { fs::create_symlink(dir / "gone.ini", ini()); }},
    };
    const CycleInput defaults{"10", "5", "2", Order::Sequential};
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        make();
        EXPECT_EQ(testing::runInChildWithin(
                      10, [&] { return Settings(systemEnv(), ini()).parameters() == defaults; }),
                  "ok");
        fs::remove_all(ini());
    }
}

}  // namespace
}  // namespace ravelo
