// The Windows Env, by what Windows has in place of FIFOs, devices and links: pipes, NUL,
// wide names, attributes, files held open. Runs on Windows and under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "env.h"
#include "errors.h"
#include "platform/envfixture.h"
#include "systemmessage.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

class WindowsEnvTest : public EnvTest {};

// ---- a data folder with a Chinese name ----

TEST_F(WindowsEnvTest, chineseFolder_everyCallWorksWithItsWideName) {
    const fs::path folder = dir.path() / fs::u8path("我的 数据");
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
                                             systemMessage(ERROR_FILE_NOT_FOUND));
    }
}

// ---- reading ----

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
        {dir / "folder.dat", systemMessage(ERROR_ACCESS_DENIED)},
        {dir / "missing.dat", systemMessage(ERROR_FILE_NOT_FOUND)},
        {dir / "nowhere" / "36.dat", systemMessage(ERROR_PATH_NOT_FOUND)},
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

// ---- replacing ----

TEST_F(WindowsEnvTest, replaceFile_keepsTheHiddenAttribute) {
    dir.write("set.ini", "old");
    ASSERT_TRUE(::SetFileAttributesW((dir / "set.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    EXPECT_EQ(dir.read("set.ini"), "new");
    EXPECT_NE(::GetFileAttributesW((dir / "set.ini").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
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
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// A temporary that a live writer holds open stays when the next write removes the stale
// ones.
TEST_F(WindowsEnvTest, replaceFile_keepsTheTemporaryOfALiveWriter) {
    for (const char* name : {"set.ini.tmp-abc123", "set.ini.tmp-live00"}) dir.write(name, "x");
    const HANDLE live = ::CreateFileW((dir / "set.ini.tmp-live00").c_str(), GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(live, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "new"));
    ::CloseHandle(live);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"set.ini", "set.ini.tmp-live00"}));
}

// The writer for the next test: this program started again with RAVELO_WRITER naming a
// file replaces that file for ever, until it is killed, before any test could run.
[[maybe_unused]] const bool kIsWriter = [] {
    const char* target = std::getenv("RAVELO_WRITER");
    if (!target) return false;
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    for (int i = 0;; ++i) systemEnv().replaceFile(fs::u8path(target), i % 2 ? a : b);
}();

// A writer killed at any moment leaves the file wholly old or wholly new, and after the
// next write no temporary file is left at all. (The one being written goes with the killed
// writer's handle; only a kill in the instant between its last write and the rename can
// leave it, for the next write to remove.)
TEST_F(WindowsEnvTest, replaceFile_killedAtAnyMoment_leavesOldOrNewAndNoTemporaries) {
    const std::string a(256 * 1024, 'a');
    const std::string b(256 * 1024, 'b');
    dir.write("set.ini", a);
    const std::optional<fs::path> folder = env.executableFolder();
    ASSERT_TRUE(folder);
    const std::wstring exe = (*folder / kThisProgram).wstring();
    std::wstring command = L"\"" + exe + L"\"";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"RAVELO_WRITER", (dir / "set.ini").c_str()));
    for (int round = 0; round < 12; ++round) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        const FileStamp before = env.stamp(dir / "set.ini");
        ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child));
        // Once the child has replaced the file, the kill comes a little later each round:
        // at a different point of its writes.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        bool wrote = false;
        while (!(wrote = env.stamp(dir / "set.ini") != before) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * round));
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
        ASSERT_TRUE(wrote) << "round " << round << ": the writer never replaced the file";
        const std::string now = dir.read("set.ini");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    ::SetEnvironmentVariableW(L"RAVELO_WRITER", nullptr);
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "done"));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"set.ini"});
}

// ---- stamps ----

// Written in place to the same size with the write time put back, as some tools do: the
// change time still moves, once the clock has.
TEST_F(WindowsEnvTest, stamp_movesWithAnInPlaceWriteThatKeepsTheWriteTime) {
    ASSERT_TRUE(env.replaceFile(dir / "set.ini", "onetwo"));
    const FileStamp replaced = env.stamp(dir / "set.ini");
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
}

}  // namespace
}  // namespace ravelo
