// The places where set.ini cannot be written on any system, for the tests of each writer.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace ravelo::testing {

struct UnwritablePlace {
    std::string name;
    std::function<std::filesystem::path()> prepare;  // makes the place, names the path
};

// A missing folder, a folder in the file's place, and a read-only file holding `content`.
inline std::vector<UnwritablePlace> unwritablePlaces(const TempDir& dir,
                                                     const std::string& content) {
    namespace fs = std::filesystem;
    return {
        {"missingFolder", [&dir] { return dir / "nowhere" / "set.ini"; }},
        {"directory",
         [&dir] {
             fs::create_directory(dir / "set.ini");
             return dir / "set.ini";
         }},
        {"readOnlyFile",
         [&dir, content] {
             dir.write("set.ini", content);
             fs::permissions(dir / "set.ini", fs::perms::owner_read | fs::perms::group_read |
                                                  fs::perms::others_read);
             return dir / "set.ini";
         }},
    };
}

// Lets the test remove a read-only file again: Windows deletes none.
inline void makeRemovable(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

}  // namespace ravelo::testing
