// Which folder holds the draw files and set.ini.
#pragma once

#include <filesystem>

// `data` beside the executable when it is there: a portable copy, and the build's own,
// keep everything in it. An installed copy has none there and uses the user's data
// location instead, which is made at its first start and given a copy of the sample
// set installed with the program (36.dat and its set.ini). Nothing already in either
// folder is ever replaced; a folder that cannot be made is left for the window's first
// confirm cycle to report.
std::filesystem::path dataFolder(const std::filesystem::path& executableFolder);
