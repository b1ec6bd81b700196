#include "cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "drawfile.h"
#include "env.h"
#include "errors.h"
#include "support/doubles.h"
#include "support/fakeenv.h"
#include "support/tempdir.h"
#include "tally.h"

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

void PrintTo(const MissingFileCase& c, std::ostream* os) { *os << c.name; }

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

namespace ravelo {
namespace {

// The clock the memo reads, set by each test: far past the file's change (a trusted
// stamp) or just after it (a racy one).
std::int64_t gNowNs = 0;
std::int64_t fakeNow() { return gNowNs; }

// A cycle with a memo: whether it reloads shows in a cell set by hand meanwhile, which a
// load overwrites and a width-only cycle keeps.
class LoadMemoTest : public ::testing::Test {
public:
    LoadMemoTest() {
        testing::setUpLikeTheMainWindow(tally);
        dir.write("10.dat", kDraws);
    }
    void cycle(const CycleInput& input = {"10", "5", "2", Order::Sequential}) {
        gNowNs = env.stamp(dir / "10.dat").mtimeNs + nowAfterChange;
        confirmCycle(env, dir.path(), input, tally, warnings, store, &memo);
    }
    bool reloaded() {
        const bool was = tally.cell(0, 1) != "marker";
        tally.setCell(0, 1, "marker");
        return was;
    }

    static constexpr const char* kDraws = "2024003 04\r\n2024002 09\r\n2024001 01\r\n";
    std::int64_t nowAfterChange = 60'000'000'000;  // a minute
    testing::TempDir dir;
    Ttally tally;
    testing::RecordingWarnings warnings;
    testing::RecordingStore store;
    testing::FakeEnv env;
    LoadMemo memo{fakeNow};
};

TEST_F(LoadMemoTest, unchangedFileAndTexts_keepTheRowsAndReLayTheWidths) {
    cycle();
    const auto full = testing::snapshot(tally);
    EXPECT_TRUE(reloaded());
    tally.setWidth(1000);
    store.stored.clear();
    cycle();
    EXPECT_FALSE(reloaded());
    EXPECT_EQ(tally.colWidth(2), (1000 - 65 - 35 - 5 - 20) / 5);
    EXPECT_EQ(store.stored.size(), 1u) << "the settings are still stored";
    tally.setCell(0, 1, full[1][0]);
    EXPECT_EQ(testing::snapshot(tally), full);
}

// Every change that could give other rows loads again, edits within the same second and
// edits that keep the size included.
struct MemoCase {
    const char* name;
    std::function<void(LoadMemoTest&, CycleInput&)> change;
};

void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class LoadMemoChangeTest : public LoadMemoTest, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(LoadMemoChangeTest, reloads) {
    cycle();
    EXPECT_TRUE(reloaded());
    CycleInput input{"10", "5", "2", Order::Sequential};
    GetParam().change(*this, input);
    cycle(input);
    EXPECT_TRUE(reloaded());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LoadMemoChangeTest,
    ::testing::Values(
        MemoCase{"same_size_same_second",
                 [](LoadMemoTest& t, CycleInput&) {
                     t.dir.write("10.dat", "2024003 05\r\n2024002 09\r\n2024001 01\r\n");
                 }},
        MemoCase{"same_size_and_time_put_back",
                 [](LoadMemoTest& t, CycleInput&) {
                     const auto time = fs::last_write_time(t.dir / "10.dat");
                     t.dir.write("10.dat", "2024003 06\r\n2024002 09\r\n2024001 01\r\n");
                     fs::last_write_time(t.dir / "10.dat", time);
                 }},
        MemoCase{"replaced_by_rename",
                 [](LoadMemoTest& t, CycleInput&) {
                     t.dir.write("new.dat", LoadMemoTest::kDraws);
                     fs::rename(t.dir / "new.dat", t.dir / "10.dat");
                 }},
        MemoCase{"grown",
                 [](LoadMemoTest& t, CycleInput&) {
                     t.dir.write("10.dat", std::string(LoadMemoTest::kDraws) + "x\r\n");
                 }},
        MemoCase{"other_order", [](LoadMemoTest&, CycleInput& in) { in.order = Order::Interval; }},
        MemoCase{"other_a_text", [](LoadMemoTest&, CycleInput& in) { in.aText = "05"; }},
        MemoCase{"racy_stamp_nothing_changed",
                 [](LoadMemoTest& t, CycleInput&) {
                     t.memo.forget();
                     t.nowAfterChange = 500'000'000;  // stamped half a second after the change
                     t.cycle();
                     t.reloaded();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadMemoTest, failedLoad_isNeverRemembered) {
    cycle();
    reloaded();
    dir.write("10.dat", "2024004 07\r\n2024003 04\r\n2024002 09\r\n2024001 01\r\n");
    env.reportFreeMemory(0);
    EXPECT_THROW(cycle(), Error);
    env.reportFreeMemory(std::nullopt);
    EXPECT_FALSE(reloaded()) << "a refused load leaves the table as it was";
    cycle();
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(tally.rowCount(), 7);
}

}  // namespace
}  // namespace ravelo

namespace ravelo {
namespace {

// A store that fails while told to, as a set.ini that cannot be written does.
struct FailingStore : ParameterStore {
    bool fail = false;
    void storeParameters(const CycleInput&) override {
        if (fail) throw Error("Unable to write to set.ini");
    }
};

const CycleInput kFiveTimesTwo = {"10", "5", "2", Order::Sequential};

// A cycle that fails at any step, after touching the table or before, is never taken for
// one that left the rows current: the next cycle with the earlier texts gives what a
// full cycle gives.
struct FailurePoint {
    const char* name;
    CycleInput input;  // the failing cycle's texts
    std::function<void(testing::TempDir&, testing::FakeEnv&, FailingStore&)> breakIt;
    std::function<void(testing::TempDir&, testing::FakeEnv&, FailingStore&)> mendIt;
    LayoutVerdict layout;  // as far as the failing cycle got
};

void PrintTo(const FailurePoint& point, std::ostream* os) { *os << point.name; }

class CycleFailureTest : public ::testing::TestWithParam<FailurePoint> {
protected:
    CycleFailureTest() {
        testing::setUpLikeTheMainWindow(tally);
        dir.write("10.dat", "2024003 04\r\n2024002 09\r\n2024001 03\r\n");
        env.ageNs = 60'000'000'000;  // stamps old enough to be trusted
    }
    CycleResult cycle(const CycleInput& input) {
        return confirmCycle(env, dir.path(), input, tally, warnings, store, &memo);
    }
    // What a window that never ran a cycle before shows for these texts.
    std::vector<std::vector<std::string>> fullCycle(const CycleInput& input) {
        Ttally fresh;
        testing::setUpLikeTheMainWindow(fresh);
        testing::RecordingStore anyStore;
        confirmCycle(env, dir.path(), input, fresh, warnings, anyStore);
        EXPECT_EQ(fresh.currentRow(), fresh.rowCount() - 1);
        return testing::snapshot(fresh);
    }

    testing::TempDir dir;
    testing::FakeEnv env;
    Ttally tally;
    testing::RecordingWarnings warnings;
    FailingStore store;
    LoadMemo memo;
};

TEST_P(CycleFailureTest, nextCycleWithTheEarlierTexts_givesAFullCyclesTable) {
    const FailurePoint& point = GetParam();
    ASSERT_TRUE(cycle(kFiveTimesTwo).hasFigures());
    ASSERT_FALSE(cycle(kFiveTimesTwo).reloaded) << "the memo is in use";

    point.breakIt(dir, env, store);
    EXPECT_ANY_THROW(cycle(point.input));
    EXPECT_FALSE(memo.last().finished);
    EXPECT_EQ(memo.last().layout, point.layout);
    EXPECT_EQ(memo.last().draws, std::nullopt) << "no finished load is claimed";
    EXPECT_FALSE(memo.last().hasFigures());
    point.mendIt(dir, env, store);

    const CycleResult back = cycle(kFiveTimesTwo);
    EXPECT_TRUE(back.reloaded);
    EXPECT_TRUE(back.hasFigures());
    EXPECT_EQ(back.draws, 3);
    EXPECT_EQ(tally.currentRow(), tally.rowCount() - 1);
    EXPECT_EQ(testing::snapshot(tally), fullCycle(kFiveTimesTwo));
    EXPECT_EQ(testing::column(tally, 4), (std::vector<std::string>{"1", "2", "3", "0", "05.06"}));
}

const auto kNothing = [](testing::TempDir&, testing::FakeEnv&, FailingStore&) {};

INSTANTIATE_TEST_SUITE_P(
    Points, CycleFailureTest,
    ::testing::Values(
        FailurePoint{"xTextNamesNoFile",
                     {"../10", "5", "2", Order::Sequential},
                     kNothing,
                     kNothing,
                     LayoutVerdict::Skipped},
        FailurePoint{"drawFileCannotBeCreated",
                     {"12", "6", "2", Order::Sequential},
                     [](testing::TempDir&, testing::FakeEnv& env, FailingStore&) {
                         env.beforeCreate = [](const fs::path& path) {
                             throw FileCreateError(pathText(path), "Permission denied");
                         };
                     },
                     [](testing::TempDir&, testing::FakeEnv& env, FailingStore&) {
                         env.beforeCreate = nullptr;
                     },
                     LayoutVerdict::Skipped},
        FailurePoint{"textIsNoNumber",
                     {"10", "5x", "2", Order::Sequential},
                     kNothing,
                     kNothing,
                     LayoutVerdict::Skipped},
        FailurePoint{
            "storeFails_afterOtherColumns",
            {"10", "2", "5", Order::Sequential},
            [](testing::TempDir&, testing::FakeEnv&, FailingStore& store) { store.fail = true; },
            [](testing::TempDir&, testing::FakeEnv&, FailingStore& store) { store.fail = false; },
            LayoutVerdict::Skipped},
        FailurePoint{
            "storeFails_sameTexts", kFiveTimesTwo,
            [](testing::TempDir&, testing::FakeEnv&, FailingStore& store) { store.fail = true; },
            [](testing::TempDir&, testing::FakeEnv&, FailingStore& store) { store.fail = false; },
            LayoutVerdict::Skipped},
        FailurePoint{"drawFileIsAFolder_afterOtherColumns",
                     {"12", "6", "2", Order::Sequential},
                     [](testing::TempDir& dir, testing::FakeEnv&, FailingStore&) {
                         fs::create_directory(dir / "12.dat");
                     },
                     kNothing,
                     LayoutVerdict::Accepted},
        FailurePoint{"loadRefusedForMemory_afterOtherColumns",
                     {"10", "2", "5", Order::Sequential},
                     [](testing::TempDir&, testing::FakeEnv& env, FailingStore&) {
                         env.reportFreeMemory(0);
                     },
                     [](testing::TempDir&, testing::FakeEnv& env, FailingStore&) {
                         env.reportFreeMemory(std::nullopt);
                     },
                     LayoutVerdict::Accepted},
        FailurePoint{"aTextNoNumber_layoutSkipped_rowsEmptied",
                     {"10", "x", "", Order::Sequential},
                     kNothing,
                     kNothing,
                     LayoutVerdict::Skipped}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelo
