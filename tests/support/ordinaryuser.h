// Becoming an ordinary user in a forked child: CI runs as root, and root ignores the
// permission bits that some cases are about.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace ravelo::testing {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// The exit code of a child that could not drop its privileges.
inline constexpr int kCannotDrop = 77;

// Makes this process nobody for good when it is root; any other user stays as it is.
// False when root could not become nobody. For forked children only.
inline bool becomeOrdinaryUser() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() != 0;
}

}  // namespace ravelo::testing
