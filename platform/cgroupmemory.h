// Linux: how much memory the control groups of a process still allow it, for the free
// memory the POSIX Env reports. Apart from the Env so that tests can hand in a made-up
// tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ravelo {

// The least room left (limit minus usage) over the process's memory cgroup and those
// above it, for cgroup v2 (memory.max, memory.current) and v1 (memory/
// memory.limit_in_bytes, memory.usage_in_bytes). `selfCgroup` is /proc/self/cgroup's
// text, `cgroupRoot` where the hierarchy is mounted (/sys/fs/cgroup). Nothing when no
// group sets a limit.
std::optional<std::uint64_t> cgroupMemoryRoom(std::string_view selfCgroup,
                                              const std::filesystem::path& cgroupRoot);

}  // namespace ravelo
