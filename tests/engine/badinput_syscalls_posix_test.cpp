// The bad-input cases of a system that misbehaves underneath: writes that take nothing
// or only a few bytes, and calls interrupted by a signal. The calls are intercepted in
// this test program (its own definitions come before the C library's) and faulted while a
// case runs; every other call, and every call outside a case, goes through unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "engine/badinput.h"

namespace {

// What the intercepted calls do while a case runs; all zero: nothing.
struct Faults {
    std::atomic<bool> writesTakeNothing{false};
    std::atomic<int> writeAtMost{0};      // bytes a write takes; 0: all
    std::atomic<int> interruptWrites{0};  // the next this many writes fail with EINTR
    std::atomic<int> interruptOpens{0};
    std::atomic<int> interruptFsyncs{0};
    std::atomic<int> interruptRenames{0};
    std::atomic<int> interrupted{0};  // how many calls were made to fail with EINTR
};
Faults faults;

bool takeOne(std::atomic<int>& count) {
    int left = count.load();
    while (left > 0 && !count.compare_exchange_weak(left, left - 1)) {
    }
    if (left <= 0) return false;
    ++faults.interrupted;
    errno = EINTR;
    return true;
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2) {
        if (faults.writesTakeNothing) return 0;
        if (takeOne(faults.interruptWrites)) return -1;
        const int most = faults.writeAtMost;
        if (most > 0 && size > static_cast<size_t>(most)) size = static_cast<size_t>(most);
    }
    return next(fd, data, size);
}

int open(const char* path, int flags, ...) {
    static const auto next = real<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (takeOne(faults.interruptOpens)) return -1;
    return next(path, flags, mode);
}

int fsync(int fd) {
    static const auto next = real<int (*)(int)>("fsync");
    if (takeOne(faults.interruptFsyncs)) return -1;
    return next(fd);
}

int rename(const char* from, const char* to) noexcept {
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    if (takeOne(faults.interruptRenames)) return -1;
    return next(from, to);
}

}  // extern "C"

namespace ravelo {
namespace {

class SystemFaultTest : public BadInputTest {};

TEST_P(SystemFaultTest, endsWithinBoundedTries) {
    faults.interrupted = 0;
    const bool interrupts = std::string(GetParam().name).find("interrupted") != std::string::npos;
    // A write that loops for ever ends the test program instead of hanging the suite.
    ::alarm(60);
    run(GetParam());
    faults.writesTakeNothing = false;
    faults.writeAtMost = 0;
    faults.interruptWrites = faults.interruptOpens = faults.interruptFsyncs =
        faults.interruptRenames = 0;
    ::alarm(0);
    if (interrupts) {
        EXPECT_GT(faults.interrupted.load(), 0) << "the case met no interruption";
    }
}

// The store of a changed order over a set.ini that holds the rest: with the faults armed
// once the files are in place, it must either complete or end with the write error.
BadInputCase storing(const char* name, std::function<void()> arm) {
    return BadInputCase{name,
                        settingsFile(kSettings),
                        kTenInterval,
                        Outcome::Loaded,
                        "",
                        true,
                        0,
                        4,
                        {},
                        false,
                        std::nullopt,
                        std::nullopt,
                        [arm](testing::FakeEnv&, const fs::path&) { arm(); }};
}

INSTANTIATE_TEST_SUITE_P(
    SystemFaults, SystemFaultTest,
    ::testing::Values(
        BadInputCase{"settings_writes_that_take_nothing_end_with_an_error",
                     settingsFile(kSettings),
                     kTenInterval,
                     Outcome::IniWriteError,
                     "Unable to write to",
                     false,
                     0,
                     2,
                     {},
                     false,
                     std::nullopt,
                     std::nullopt,
                     [](testing::FakeEnv&, const fs::path&) { faults.writesTakeNothing = true; }},
        storing("settings_writes_of_three_bytes_at_a_time_complete",
                [] { faults.writeAtMost = 3; }),
        storing("settings_write_interrupted_is_written_again", [] { faults.interruptWrites = 2; }),
        storing("settings_open_interrupted_is_opened_again", [] { faults.interruptOpens = 1; }),
        storing("settings_flush_interrupted_is_flushed_again", [] { faults.interruptFsyncs = 1; }),
        storing("settings_rename_interrupted_is_renamed_again",
                [] { faults.interruptRenames = 1; }),
        BadInputCase{"draw_file_create_interrupted_is_made_again",
                     drawFile(""),
                     kTen,
                     Outcome::Loaded,
                     "",
                     true,
                     0,
                     2,
                     {},
                     false,
                     std::nullopt,
                     std::nullopt,
                     [](testing::FakeEnv&, const fs::path&) { faults.interruptOpens = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelo
