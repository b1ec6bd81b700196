// A temporary folder with an IniFile on its set.ini, for the INI file tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "env.h"
#include "inifile.h"
#include "support/tempdir.h"

namespace ravelo {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempDir dir;
    IniFile ini{systemEnv(), dir / "set.ini"};
};

}  // namespace
}  // namespace ravelo
