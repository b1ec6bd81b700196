// The Windows Env, by what Windows has in place of FIFOs, devices and links: pipes, NUL,
// wide names. Runs on Windows and under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "env.h"
#include "errors.h"
#include "systemtext.h"
#include "tempdir.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;
using ravelo::testing::systemText;
using ravelo::testing::TempDir;

class WindowsEnvTest : public ::testing::Test {
protected:
    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().u8string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir;
    Env& env = systemEnv();
};

// ---- a data folder with a Chinese name ----

TEST_F(WindowsEnvTest, chineseFolder_everyCallWorksWithItsWideName) {
    const fs::path folder = dir.path() / fs::u8path("数据 双色球");
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path draws = folder / fs::u8path("十.dat");

    env.createIfMissing(draws);
    EXPECT_EQ(fs::file_size(draws), 0u);
    ASSERT_TRUE(env.replaceFile(folder / "set.ini", "[Ravelo]\r\nX=十\r\n"));
    EXPECT_EQ(env.readFile(folder / "set.ini").bytes, "[Ravelo]\r\nX=十\r\n");
    EXPECT_TRUE(env.stamp(draws).regular);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"set.ini", "十.dat"}));

    try {
        env.readFile(folder / fs::u8path("缺.dat"));
        ADD_FAILURE() << "no FileOpenError";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" +
                                             (folder / fs::u8path("缺.dat")).u8string() + "\". " +
                                             systemText(ERROR_FILE_NOT_FOUND));
    }
}

// ---- reading ----

TEST_F(WindowsEnvTest, readFile_givesTheBytesAndTheStampAtOpen) {
    dir.write("36.dat", std::string("a\0b\r\n", 5));
    const FileBytes file = env.readFile(dir / "36.dat");
    EXPECT_EQ(file.bytes, std::string("a\0b\r\n", 5));
    EXPECT_TRUE(file.stamp.exists);
    EXPECT_TRUE(file.stamp.regular);
    EXPECT_EQ(file.stamp.size, 5u);
    EXPECT_EQ(file.stamp, env.stamp(dir / "36.dat"));
}

// A pipe and the NUL device open at once but are never read; a folder and a missing file
// fail in the system's words.
TEST_F(WindowsEnvTest, readFile_refusesAnythingButAFileOnDisk) {
    const std::wstring pipeName = L"\\\\.\\pipe\\ravelo-test-" + dir.path().filename().wstring();
    const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    fs::create_directory(dir / "folder.dat");
    struct Case {
        fs::path path;
        std::string reason;
    };
    const Case cases[] = {
        {fs::path(pipeName), "Not a regular file"},
        {fs::path(L"\\\\.\\NUL"), "Not a regular file"},
        {dir / "folder.dat", systemText(ERROR_ACCESS_DENIED)},
        {dir / "missing.dat", systemText(ERROR_FILE_NOT_FOUND)},
        {dir / "nowhere" / "36.dat", systemText(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.u8string());
        try {
            env.readFile(c.path);
            ADD_FAILURE() << "no FileOpenError";
        } catch (const FileOpenError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + c.path.u8string() + "\". " + c.reason);
        }
    }
    ::CloseHandle(pipe);
}

TEST_F(WindowsEnvTest, readFile_ofAGrowingFile_readsOnlyTheSizeAtOpen) {
    const std::string line = "2026001 07\r\n";
    dir.write("36.dat", std::string());
    std::atomic<bool> stop{false};
    // Bounded: each check takes time in proportion to the file, in which the writer would
    // add as much again.
    std::thread writer([&] {
        std::ofstream out(dir / "36.dat", std::ios::binary | std::ios::app);
        for (std::size_t size = 0; !stop && size < (16 << 20); size += 1000 * line.size()) {
            for (int i = 0; i < 1000; ++i) out << line;
            out.flush();
        }
    });
    while (fs::file_size(dir / "36.dat") < 100000) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) {
        const FileBytes file = env.readFile(dir / "36.dat");
        EXPECT_EQ(file.bytes.size(), file.stamp.size);
        std::string expected;
        while (expected.size() < file.bytes.size()) expected += line;
        EXPECT_TRUE(file.bytes == expected.substr(0, file.bytes.size()))
            << "read " << file.bytes.size() << " bytes";
    }
    stop = true;
    writer.join();
}

// ---- creating ----

TEST_F(WindowsEnvTest, createIfMissing_makesAnEmptyFileAndKeepsWhatIsThere) {
    env.createIfMissing(dir / "36.dat");
    EXPECT_EQ(fs::file_size(dir / "36.dat"), 0u);
    dir.write("10.dat", "kept");
    env.createIfMissing(dir / "10.dat");
    EXPECT_EQ(dir.read("10.dat"), "kept");
    fs::create_directory(dir / "folder.dat");
    env.createIfMissing(dir / "folder.dat");
    EXPECT_TRUE(fs::is_directory(dir / "folder.dat"));
}

TEST_F(WindowsEnvTest, createIfMissing_inAMissingFolder_throwsWithReason) {
    const fs::path path = dir / "nowhere" / "36.dat";
    try {
        env.createIfMissing(path);
        ADD_FAILURE() << "no FileCreateError";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path.u8string() + "\". " +
                                             systemText(ERROR_PATH_NOT_FOUND));
    }
}

// ---- replacing ----

TEST_F(WindowsEnvTest, replaceFile_createsOrReplacesAndLeavesNoTemporary) {
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(dir.read("set.ini"), "new");
    const FileStamp before = env.stamp(dir / "set.ini");
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "old"));
    EXPECT_EQ(dir.read("set.ini"), "old");
    EXPECT_NE(env.stamp(dir / "set.ini").inode, before.inode) << "a new file took its place";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"set.ini"});
}

TEST_F(WindowsEnvTest, replaceFile_keepsTheHiddenAttribute) {
    dir.write("set.ini", "old");
    ASSERT_TRUE(::SetFileAttributesW((dir / "set.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(dir.read("set.ini"), "new");
    EXPECT_NE(::GetFileAttributesW((dir / "set.ini").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsEnvTest, replaceFile_refusesWhatCannotTakeTheFile) {
    struct Case {
        std::string name;
        fs::path path;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"missingFolder", dir / "nowhere" / "set.ini", [] {}},
        {"directory", dir / "set.ini", [&] { fs::create_directory(dir / "set.ini"); }},
        {"readOnlyFile", dir / "set.ini",
         [&] {
             dir.write("set.ini", "old");
             ::SetFileAttributesW((dir / "set.ini").c_str(), FILE_ATTRIBUTE_READONLY);
         }},
        {"device", fs::path(L"\\\\.\\NUL"), [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const std::vector<std::string> before = namesIn(dir.path());
        EXPECT_FALSE(env.replaceFile(c.path, "new"));
        EXPECT_EQ(namesIn(dir.path()), before);
        if (fs::is_regular_file(dir / "set.ini")) {
            EXPECT_EQ(dir.read("set.ini"), "old");
            ::SetFileAttributesW((dir / "set.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir / "set.ini");
    }
}

// A file that another program holds open without sharing cannot be replaced; the call
// says so and leaves no temporary behind.
TEST_F(WindowsEnvTest, replaceFile_ofAFileHeldOpen_failsAndLeavesNoTemporary) {
    dir.write("set.ini", "old");
    const HANDLE held = ::CreateFileW((dir / "set.ini").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(env.replaceFile(dir / "set.ini", "new"));
    ::CloseHandle(held);
    EXPECT_EQ(dir.read("set.ini"), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"set.ini"});
}

// Temporaries that a killed writer left behind go at the next write; one that a live
// writer holds open, and files that merely look alike, stay.
TEST_F(WindowsEnvTest, replaceFile_removesOurStaleTemporaries) {
    for (const char* name : {"set.ini.tmp-abc123", "set.ini.tmp-zz9zz9", "set.ini.tmp-live00"})
        dir.write(name, "x");
    for (const char* name : {"set.ini.tmp-abc", "set.ini.tmp-ABC12_", "other.ini.tmp-abc123"})
        dir.write(name, "x");
    const HANDLE live = ::CreateFileW((dir / "set.ini.tmp-live00").c_str(), GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(live, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    ::CloseHandle(live);
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"other.ini.tmp-abc123", "set.ini", "set.ini.tmp-ABC12_",
                                        "set.ini.tmp-abc", "set.ini.tmp-live00"}));
}

// The writer for the next test: this program started again with this one test selected
// and RAVELO_WRITER naming the file, replacing it for ever until it is killed. Started by
// ctest as a test of its own, it has nothing to do.
TEST(WindowsEnvWriter, replacesTheNamedFileUntilKilled) {
    const char* target = std::getenv("RAVELO_WRITER");
    if (!target) return;
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    for (int i = 0;; ++i) systemEnv().replaceFile(fs::u8path(target), i % 2 ? a : b);
}

// A writer killed at any moment leaves the file wholly old or wholly new, and after the
// next write no temporary file is left at all. (The one being written goes with the killed
// writer's handle; only a kill in the instant between its last write and the rename can
// leave it, for the next write to remove.)
TEST_F(WindowsEnvTest, replaceFile_killedAtAnyMoment_leavesOldOrNewAndNoTemporaries) {
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    dir.write("set.ini", a);
    const FileStamp first = env.stamp(dir / "set.ini");
    const std::optional<fs::path> folder = env.executableFolder();
    ASSERT_TRUE(folder);
    const std::wstring exe = (*folder / "platform_tests.exe").wstring();
    std::wstring command =
        L"\"" + exe + L"\" --gtest_filter=WindowsEnvWriter.replacesTheNamedFileUntilKilled";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"RAVELO_WRITER", (dir / "set.ini").c_str()));
    for (int round = 0; round < 12; ++round) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child));
        // Long enough for the child to start and get well into its writes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 37 * round));
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
        const std::string now = dir.read("set.ini");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    ::SetEnvironmentVariableW(L"RAVELO_WRITER", nullptr);
    EXPECT_NE(env.stamp(dir / "set.ini"), first) << "the writers never replaced the file";
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "done"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"set.ini"});
}

// ---- stamps, memory, the executable ----

TEST_F(WindowsEnvTest, stamp_changesWithEveryKindOfChange) {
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

    // Written in place to the same size with the write time put back, as some tools do:
    // the change time still moves, once the clock has.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        const HANDLE h = ::CreateFileW((dir / "set.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        FILETIME written;
        ASSERT_TRUE(::GetFileTime(h, nullptr, nullptr, &written));
        DWORD n = 0;
        ASSERT_TRUE(::WriteFile(h, "twoone", 6, &n, nullptr));
        ASSERT_TRUE(::SetFileTime(h, nullptr, nullptr, &written));
        ::CloseHandle(h);
    }
    EXPECT_EQ(env.stamp(dir / "set.ini").mtimeNs, replaced.mtimeNs);
    EXPECT_NE(env.stamp(dir / "set.ini"), replaced) << "same size, same write time";
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(env.stamp(dir / "folder").exists);
    EXPECT_FALSE(env.stamp(dir / "folder").regular);
}

TEST_F(WindowsEnvTest, availableMemory_isReported) {
    const std::optional<std::uint64_t> bytes = env.availableMemory();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

TEST_F(WindowsEnvTest, executableFolder_holdsThisTest) {
    const std::optional<fs::path> folder = env.executableFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*folder / "platform_tests.exe"));
}

}  // namespace
}  // namespace ravelo
