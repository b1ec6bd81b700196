// Group statistics: what a player reads off each group's column at a glance, worked out
// from a loaded table in one pass over its draw rows.
//
// A group's draws are the table's draw rows 1..N, oldest first (tallyshape.h). A cell is
// read one way everywhere (missCounts below): "0" is a hit, any other number that many
// misses, and a cell that holds no number (empty, or a foreign text) one miss more than
// the draw before it, which is what the loader writes there. The figures, per group:
//   hits           draws that hit the group;
//   expectedHits   draws × B ÷ X, the hits a group of B of the X numbers gets on average;
//   currentMiss    the miss count of the newest draw (row N), 0 without draws;
//   longestMiss    the largest miss count in the column, 0 when every draw hits or there
//                  are none; longestMissEnd is the row where that run of misses reached it
//                  (the newest such run on a tie), 0 without a miss; longestMissRunning
//                  when that run is the one still going, at row N, so it has not ended;
//   averageMiss    the mean length of the runs of misses that ended in a hit: for each hit,
//                  the draws since the hit before it (or since the first draw, for the
//                  first hit), so (draws − hits − currentMiss) ÷ hits; consecutive hits
//                  add a run of 0, and the run still going is left out, being unfinished.
//                  None without hits;
//   recentHits     hits among the last 30 draws (all of them when fewer): the figure of
//                  the "30行统计" row.
//
// Statistics exist only for a table that holds a finished load under the layout the
// parameter texts name, as the last cycle's result says (CycleResult::hasFigures): a
// layout that was rejected or skipped, a cycle that failed, or a group beyond the
// table's columns has none.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravelo {

class Ttally;
struct CycleResult;

// What a load counts of a group column as it writes it, each as defined above; the rest
// of a group's figures follow from these and the table.
struct GroupCounts {
    int hits = 0;
    int currentMiss = 0;
    int longestMiss = 0;
    int longestMissEnd = 0;
    int recentHits = 0;
};

struct GroupStats {
    int column = 0;       // the group's table column, 2 and up
    std::string numbers;  // its header text, such as "01.02"
    int draws = 0;
    int hits = 0;
    double expectedHits = 0;
    int currentMiss = 0;
    int longestMiss = 0;
    int longestMissEnd = 0;           // a table row, 1..N; 0 without a miss
    std::string longestMissEndIssue;  // that row's issue
    bool longestMissRunning = false;  // the longest run is the current one
    std::optional<double> averageMiss;
    int recentHits = 0;
};

// Every group of the table in column order, or none (see above), `last` being the
// result of the cycle that last ran over the table. From the counts its load made when
// it carries them; otherwise counted from the table, linear in the draws, the columns on
// up to `threads` threads (at most 8), with the same figures for any count.
std::vector<GroupStats> groupStats(const Ttally& tally, const CycleResult& last,
                                   unsigned threads = 1);
// The one group in this table column, or none.
std::optional<GroupStats> groupStatsAt(const Ttally& tally, const CycleResult& last, int column);

// A column's miss count per draw row in [firstRow, endRow), read as above; linear in the
// rows asked for when their cells hold numbers, as every load leaves them.
std::vector<int> missCounts(const Ttally& tally, int column, int firstRow, int endRow);
// Rows 1..draws.
std::vector<int> missCounts(const Ttally& tally, int column, int draws);

}  // namespace ravelo
