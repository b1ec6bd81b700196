// Which folder holds the draw files and set.ini.
#pragma once

#include <filesystem>
#include <optional>

namespace ravelo {
class Env;
}

// `data` beside the executable when it is there: a portable copy, and the build's own,
// keep everything in it. An installed copy has none there and uses the user's data
// folder instead (see userDataHome), which its first start makes, with a copy of the
// sample set installed with the program (36.dat and its set.ini), all at once: the folder
// appears complete or not at all, and of two starts at once one makes it and the other
// takes it as it is. Nothing already in either folder is ever replaced. Throws
// ravelo::Error, having touched nothing, when there is no user folder to be had or it
// cannot be made.
std::filesystem::path dataFolder(ravelo::Env& env, const std::filesystem::path& executableFolder);

// The user's data home by the XDG base directory rules, from the variables' own bytes:
// XDG_DATA_HOME when it is an absolute path (a relative one is ignored), else
// HOME/.local/share when HOME is one; nothing otherwise. Either may be null (unset).
std::optional<std::filesystem::path> userDataHome(const char* xdgDataHome, const char* home);
