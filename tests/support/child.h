// Running a piece of a test or benchmark in a forked child: the one place that forks. The
// child runs a body (which may exec another program) and exits with what it returns; the
// parent can read what it wrote to its standard output, stop it, and learn how it ended.
// An alarm turns a child that would block for ever into one ended by SIGALRM.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo::testing {

struct ChildOptions {
    unsigned alarmSeconds = 0;   // 0: no alarm
    bool captureOutput = false;  // the child's standard output goes to ChildEnd::output
};

// How a child ended.
struct ChildEnd {
    bool forked = false;
    std::optional<int> exitCode;  // when it exited
    int signal = 0;               // when a signal ended it
    std::string output;           // its standard output, when captured
    // When the first line of its output came, as a moment of the parent's own clock.
    std::optional<std::chrono::steady_clock::time_point> firstLineAt;

    bool ok() const { return exitCode == 0; }
    // "ok", "failed" (it exited otherwise), "blocked" (the alarm went off) or what else.
    std::string summary() const {
        if (!forked) return "fork failed";
        if (exitCode) return *exitCode == 0 ? "ok" : "failed";
        if (signal == SIGALRM) return "blocked";
        return "ended by signal " + std::to_string(signal);
    }
};

class Child {
public:
    // Forks; the child runs body and exits with its result (1 when it throws).
    Child(const std::function<int()>& body, ChildOptions options = {}) {
        int fds[2] = {-1, -1};
        if (options.captureOutput && ::pipe(fds) != 0) return;
        std::fflush(nullptr);  // nothing buffered is written twice
        pid_ = ::fork();
        if (pid_ == 0) {
            if (options.captureOutput) {
                ::dup2(fds[1], STDOUT_FILENO);
                ::close(fds[0]);
                ::close(fds[1]);
            }
            if (options.alarmSeconds) ::alarm(options.alarmSeconds);
            int code = 1;
            try {
                code = body();
            } catch (...) {
            }
            std::fflush(nullptr);
            ::_exit(code);
        }
        if (options.captureOutput) {
            ::close(fds[1]);
            if (pid_ > 0) {
                output_ = fds[0];
            } else {
                ::close(fds[0]);
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            stop();
            wait();
        }
    }

    bool started() const { return pid_ > 0; }
    void stop(int signal = SIGKILL) const {
        if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
    }

    // Waits until the child writes more to its captured output (or ends) and gives that.
    std::string readSome() {
        char buffer[4096];
        while (output_ >= 0) {
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            const std::string more(buffer, static_cast<std::size_t>(got));
            if (!firstLineAt_ && more.find('\n') != std::string::npos)
                firstLineAt_ = std::chrono::steady_clock::now();
            read_ += more;
            return more;
        }
        return {};
    }

    // Reads its output to the end, then waits for it to end.
    ChildEnd wait() {
        ChildEnd end;
        end.forked = pid_ > 0;
        if (!end.forked || reaped_) return end;
        end.output = std::move(read_);
        end.firstLineAt = firstLineAt_;
        if (output_ >= 0) {
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(output_, buffer, sizeof buffer)) != 0) {
                if (got < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                if (!end.firstLineAt && std::string_view(buffer, got).find('\n') != npos)
                    end.firstLineAt = std::chrono::steady_clock::now();
                end.output.append(buffer, got);
            }
            ::close(output_);
            output_ = -1;
        }
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
        return end;
    }

private:
    static constexpr auto npos = std::string_view::npos;
    pid_t pid_ = -1;
    int output_ = -1;
    bool reaped_ = false;
    std::string read_;  // what readSome() took
    std::optional<std::chrono::steady_clock::time_point> firstLineAt_;
};

// Runs body in a child and waits for its end.
inline ChildEnd runInChild(const std::function<int()>& body, ChildOptions options = {}) {
    return Child(body, options).wait();
}

// Runs body in a child under an alarm: "ok" when it returns true, "failed" when false,
// "blocked" when a call in it would have blocked for ever.
inline std::string runInChildWithin(unsigned seconds, const std::function<bool()>& body) {
    return runInChild([&] { return body() ? 0 : 1; }, {seconds}).summary();
}

// This very program started again with these arguments, and what it wrote.
inline ChildEnd runThisProgramAgain(const std::string& name, const std::vector<std::string>& args) {
    return runInChild(
        [&] {
            std::vector<char*> argv{const_cast<char*>(name.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv("/proc/self/exe", argv.data());
            return 127;
        },
        {0, true});
}

}  // namespace ravelo::testing
