// loaddata: reads the draw file and rebuilds every row below the header: one row per
// draw (oldest at the top) with each group's miss count, the "30行统计" row and the
// repeated header; then the last row becomes current.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "groupstats.h"
#include "tallyshape.h"

namespace ravelo {

class Env;
class Ttally;

using shape::kStatisticsDraws;
using shape::kStatisticsTitle;

// The draw file named after the X text: <dataFolder>/<xText>.dat. Throws Error when the
// text would name anything but a file directly inside the data folder.
std::filesystem::path drawFilePath(const std::filesystem::path& dataFolder,
                                   const std::string& xText);

// Throws FileOpenError (table untouched) when the file cannot be read, ConvertError when
// the A text is not an integer and the file has lines (table left with the header and N
// empty rows). Throws Error (table untouched) when the file or its tally would not fit
// into the memory the Env reports free: Linux overcommits, so running out would kill the
// process instead of failing an allocation. Anything but a regular file is refused
// (FileOpenError) without blocking, and only the bytes the file had at open are read.
//
// The check counts every large block the load takes: the file's bytes, its decoded text
// (up to 3 bytes a byte for a file that is neither plain UTF-8 nor valid), the per-line
// data (8 bytes a line, counted as the lines are read; a file with a lone CR also takes a
// view of each line), the table's growth (4 bytes a cell) and the long texts (a
// non-ASCII issue); all of it before the table changes, so a refused load changes nothing.
//
// The lines are looked at and the columns written by up to `threads` threads, 0 meaning
// as many as the Env says the process may run on and the work is worth (at most 8, one
// for a small table); the table is the same for any count.
//
// Returns the number of draws loaded, N.
//
// With `counts`, the load also counts each group column's figures as it writes it
// (GroupCounts, one per group of A), or leaves it empty when it writes no groups.
int loaddata(Env& env, const std::filesystem::path& drawFile, const std::string& aText,
             Ttally& tally, unsigned threads = 0, std::vector<GroupCounts>* counts = nullptr);

// The threads a load of `draws` draws into `groups` group columns uses when it may run
// on `usable` processors (loaddata's `threads` 0).
unsigned loadThreads(unsigned usable, int draws, int groups);

}  // namespace ravelo
