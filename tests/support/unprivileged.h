// Running part of a test as an ordinary user. Root may write into read-only folders, and
// CI runs as root; so a test whose outcome depends on permissions runs that part through
// asOrdinaryUser(), which under root forks a child that drops to nobody (65534) first.
// The child's failures are printed as usual and fail the test in the parent.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/child.h"
#include "support/ordinaryuser.h"

namespace ravelo::testing {

// Hands `path` and everything below it to the user asOrdinaryUser() runs as, so that
// only the permission bits a test sets decide what that user may do. Nothing to do when
// we are not root.
inline void giveToOrdinaryUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) return;
    namespace fs = std::filesystem;
    auto give = [](const fs::path& p) {
        if (::lchown(p.c_str(), kNobody, kNoGroup) != 0) {
            ADD_FAILURE() << "cannot hand " << p << " to nobody";
        }
    };
    give(path);
    if (fs::is_directory(fs::symlink_status(path))) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
    }
}

// Runs body as an ordinary user: at once when we are one, else in a forked child that
// has become nobody. Returns false when no ordinary user can be had (the caller skips);
// a body that fails, crashes or exits fails the test.
template <typename Body>
bool asOrdinaryUser(Body body) {
    if (::geteuid() != 0) {
        body();
        return true;
    }
    const ChildEnd end = runInChild([&] {
        if (!becomeOrdinaryUser()) return kCannotDrop;
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    if (!end.forked) {
        ADD_FAILURE() << "fork failed";
        return true;
    }
    if (end.exitCode == kCannotDrop) return false;
    EXPECT_TRUE(end.ok()) << "the part run as nobody failed (see above): " << end.summary();
    return true;
}

}  // namespace ravelo::testing
