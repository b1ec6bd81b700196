// A write of draws killed at any moment leaves the draw file wholly old or wholly new.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "drawentry.h"
#include "env.h"
#include "support/child.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

TEST(KilledWrite, leavesTheFileOldOrNew) {
    testing::TempDir dir;
    std::string old;
    for (int k = 50000; k >= 1; --k)
        old += std::to_string(2000000 + k) + ' ' + std::to_string(10 + k % 26) + "\r\n";
    dir.write("36.dat", old);
    const std::filesystem::path path = dir / "36.dat";
    const std::string added = "2200001 07\r\n" + old;

    for (int round = 0; round < 8; ++round) {
        // Adds the draw and takes it back, over and over, until killed; says when the
        // first write begins.
        testing::Child writer(
            [&] {
                bool told = false;
                for (;;) {
                    const DrawFileImage file = DrawFileImage::read(systemEnv(), path);
                    if (!told) {
                        told = ::write(STDOUT_FILENO, "w", 1) == 1;
                    }
                    const DrawWrite write =
                        writeDrawsOnTop(systemEnv(), path, file, {{"2200001", "07"}});
                    if (!write.undo || undoWrite(systemEnv(), *write.undo) != WriteOutcome::Written)
                        return 1;
                }
            },
            {0, true});
        ASSERT_TRUE(writer.started());
        ASSERT_EQ(writer.readSome(), "w");
        // A few rounds run on a while before the kill, so that it falls at other points.
        for (int spin = 0; spin < round * 20000; ++spin) ::sched_yield();
        writer.stop();
        const testing::ChildEnd end = writer.wait();
        ASSERT_EQ(end.signal, SIGKILL) << "the writer ended by itself in round " << round;
        const std::string now = dir.read("36.dat");
        EXPECT_TRUE(now == old || now == added) << "round " << round << ": " << now.size()
                                                << " bytes, neither the old nor the new file";
        if (now == added) dir.write("36.dat", old);
    }
}

}  // namespace
}  // namespace ravelo
