// The one owner of where things stand: the tally table's rows and columns, and a draw
// line's fields. The loader writes by it, the statistics, the painter and the charts
// read by it, and the generator and the fuzzer make and check lines by it.
//
// A table that holds a load of N draws:
//   row 0            the header: "序数", "号码", then one group text per group column;
//   rows 1 .. N      the draws, oldest first: issue, number, one miss count per group;
//   row N + 1        the statistics row: its title, then each group's recent hits;
//   row N + 2        the footer, a copy of the header.
// An empty load leaves the header and one empty row. Column 0 holds the issue, column 1
// the number, and group g (from 0) is column g + 2.
//
// A draw line: the issue in characters 0..6, a separator, the number in characters 8..9,
// anything after that unread; counted in characters (code points), not bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "textfile.h"

namespace ravelo::shape {

inline constexpr int kHeaderRow = 0;
inline constexpr int kFirstDrawRow = 1;
inline constexpr int kIssueCol = 0;
inline constexpr int kNumberCol = 1;
inline constexpr int kFirstGroupCol = 2;

// The statistics row: its title in column 0, and how many of the newest draws it counts.
inline constexpr const char* kStatisticsTitle = "30行统计";
inline constexpr int kStatisticsDraws = 30;

constexpr int groupCol(int group) { return kFirstGroupCol + group; }
constexpr int groupOf(int col) { return col - kFirstGroupCol; }
constexpr bool isGroupCol(int col) { return col >= kFirstGroupCol; }
constexpr int colsFor(int groups) { return kFirstGroupCol + groups; }
constexpr int groupsIn(int colCount) { return std::max(colCount - kFirstGroupCol, 0); }

// Rows of a table holding a load of `draws` draws.
constexpr int drawRow(int draw) { return kFirstDrawRow + draw; }  // draw 0 is the oldest
constexpr int lastDrawRow(int draws) { return draws; }
constexpr int statisticsRow(int draws) { return draws + 1; }
constexpr int footerRow(int draws) { return draws + 2; }
constexpr int rowsFor(int draws) { return draws == 0 ? 2 : draws + 3; }
// The first draw row the statistics row counts.
constexpr int firstRecentRow(int draws) {
    return std::max(kFirstDrawRow, draws - (kStatisticsDraws - 1));
}

// What a row is painted as, known from the row count alone (the painter has nothing
// else): the last row is the footer, the one above it the statistics row, those between
// the header and them draws. With two rows, row 0 is both header and statistics row.
constexpr bool paintsAsHeader(int row, int rows) { return row == kHeaderRow || row == rows - 1; }
constexpr bool paintsAsStatistics(int row, int rows) { return row == rows - 2; }
constexpr bool paintsAsDraw(int row, int rows) { return row >= kFirstDrawRow && row <= rows - 3; }

// The fields of a draw line.
inline constexpr std::size_t kIssueFirst = 0;
inline constexpr std::size_t kIssueLength = 7;
inline constexpr char kSeparator = ' ';
inline constexpr std::size_t kNumberFirst = kIssueFirst + kIssueLength + 1;
inline constexpr std::size_t kNumberLength = 2;

inline std::string_view lineIssue(std::string_view line) {
    return utf8Mid(line, kIssueFirst, kIssueLength);
}
inline std::string_view lineNumber(std::string_view line) {
    return utf8Mid(line, kNumberFirst, kNumberLength);
}
// A line with these fields; the issue is kIssueLength characters, the number kNumberLength.
inline std::string drawLine(std::string_view issue, std::string_view number) {
    std::string line;
    line.reserve(issue.size() + 1 + number.size());
    line.append(issue).append(1, kSeparator).append(number);
    return line;
}

}  // namespace ravelo::shape
