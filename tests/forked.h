// Runs a piece of a test in a forked child under an alarm, so that a call that would
// block for ever fails the test instead of hanging the suite.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

namespace ravelo::testing {

// What became of the child: "ok", "failed" (the body returned false), "blocked" (the
// alarm went off) or how else it ended.
inline std::string runInChildWithin(unsigned seconds, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::alarm(seconds);
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return "wait failed";
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? "ok" : "failed";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "blocked";
    return "ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace ravelo::testing
