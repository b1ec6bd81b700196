// A temporary folder and the system's Env, for the Env tests of every system.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "env.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

// This test program's own file name, as executableFolder() must find it.
#ifdef _WIN32
constexpr const char* kThisProgram = "platform_tests.exe";
#else
constexpr const char* kThisProgram = "platform_tests";
#endif

class EnvTest : public ::testing::Test {
protected:
    static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().u8string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> folderNames() const { return namesIn(dir.path()); }

    testing::TempDir dir;
    Env& env = systemEnv();
};

}  // namespace
}  // namespace ravelo
