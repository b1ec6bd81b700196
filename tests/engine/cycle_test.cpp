#include "cycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/fakes.h"
#include "env.h"
#include "errors.h"
#include "tally.h"
#include "tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

class CycleTest : public ::testing::Test {
protected:
    CycleTest() { testing::setUpLikeTheMainWindow(tally); }
    void cycle(const std::string& x, const std::string& a, const std::string& b,
               Order order = Order::Sequential) {
        confirmCycle(systemEnv(), dir.path(), {x, a, b, order}, tally, warnings, store);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempDir dir;
    Ttally tally;
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
};

TEST_F(CycleTest, existingFile_isLoadedAndNeverWritten) {
    const std::string draws = "2024002 36\r\n2024001 01\r\n";
    dir.write("36.dat", draws);
    cycle("36", "6", "6", Order::Interval);
    EXPECT_EQ(dir.read("36.dat"), draws);
    ASSERT_EQ(tally.rowCount(), 5);
    EXPECT_EQ(tally.cell(2, 0), "01.07.13.19.25.31");
    EXPECT_EQ(tally.cell(2, 1), "0");
    EXPECT_EQ(tally.cell(7, 2), "0");
    EXPECT_EQ(store.stored.size(), 1u);
    EXPECT_EQ(tally.currentRow(), 4);
}

TEST_F(CycleTest, twoCycles_leaveAnIdenticalTable) {
    dir.write("10.dat", "2024003 04\r\n2024002 09\r\n2024001 01\r\n");
    cycle("10", "5", "2");
    const auto first = testing::snapshot(tally);
    cycle("10", "5", "2");
    EXPECT_EQ(testing::snapshot(tally), first);
}

struct MissingFileCase {
    const char* name;
    std::string x;
    std::string file;
    size_t warnings;
};

class CycleMissingFileTest : public CycleTest,
                             public ::testing::WithParamInterface<MissingFileCase> {};

// The file is created empty, and the table refilled under the previous header.
TEST_P(CycleMissingFileTest, createsAnEmptyFileAndLoadsIt) {
    dir.write("10.dat", "2024001 01\r\n");
    cycle("10", "5", "2");
    cycle(GetParam().x, "5", "2");
    EXPECT_TRUE(fs::exists(dir / GetParam().file));
    EXPECT_EQ(fs::file_size(dir / GetParam().file), 0u);
    EXPECT_EQ(warnings.shown.size(), GetParam().warnings);
    ASSERT_EQ(tally.rowCount(), 2);
    EXPECT_EQ(tally.cell(2, 0), "01.02");
    EXPECT_EQ(tally.colCount(), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, CycleMissingFileTest,
                         ::testing::Values(MissingFileCase{"x5", "5", "5.dat", 1},
                                           MissingFileCase{"x123", "123", "123.dat", 1},
                                           MissingFileCase{"empty_x", "", ".dat", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CycleTest, missingDataFolder_raisesAndRunsNothing) {
    const fs::path absent = dir / "absent";
    try {
        confirmCycle(systemEnv(), absent, {"10", "5", "2", Order::Sequential}, tally, warnings,
                     store);
        FAIL() << "no error";
    } catch (const FileCreateError& e) {
        EXPECT_NE(std::string(e.what()).find((absent / "10.dat").string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_TRUE(store.stored.empty());
    EXPECT_EQ(tally.colCount(), 2);
}

TEST_F(CycleTest, conversionError_endsTheCycleBeforeTheLoad) {
    dir.write("10.dat", "2024001 01\r\n");
    cycle("10", "5", "2");
    const auto before = testing::snapshot(tally);
    dir.write("10.dat", "2024002 02\r\n2024001 01\r\n");
    store.stored.clear();
    EXPECT_THROW(cycle("10", "5", "2x"), ConvertError);
    EXPECT_EQ(testing::snapshot(tally), before) << "loaddata must not have run";
    EXPECT_TRUE(store.stored.empty());
}

TEST_F(CycleTest, failingSettingsWrite_endsTheCycleBeforeTheLoad) {
    struct FailingStore : ParameterStore {
        void storeParameters(const CycleInput&) override { throw IniWriteError("Unable"); }
    } failing;
    dir.write("10.dat", "2024001 01\r\n");
    EXPECT_THROW(confirmCycle(systemEnv(), dir.path(), {"10", "5", "2", Order::Sequential}, tally,
                              warnings, failing),
                 IniWriteError);
    EXPECT_EQ(tally.rowCount(), 2) << "loaddata must not have run";
}

TEST_F(CycleTest, xTextNamingAnotherPlace_isRefusedWithNothingCreated) {
    fs::create_directory(dir / "data");
    const fs::path data = dir / "data";
    for (const std::string& x : std::vector<std::string>{"../10", "..", "sub/10", "/tmp/10",
                                                         "..\\10", std::string("1\0", 2)}) {
        EXPECT_THROW(confirmCycle(systemEnv(), data, {x, "5", "2", Order::Sequential}, tally,
                                  warnings, store),
                     Error)
            << x;
    }
    EXPECT_EQ(files(), std::vector<std::string>{"data"});
    EXPECT_TRUE(fs::is_empty(data));
    EXPECT_TRUE(store.stored.empty());
}

}  // namespace
}  // namespace ravelo
