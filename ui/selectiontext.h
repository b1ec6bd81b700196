// SelectionText: the text a copy of the grid's selection puts on the clipboard, tab-separated
// lines in UTF-8, built a slice of rows at a time so that copying a million draws never
// holds up the window. A copy of the whole table carries the header row and the issue
// column too, so that it pastes with its names; a copy of a block carries the rows of the
// block's bounding rectangle, unselected cells left empty.
//
// The text is written in pieces of a few MB and then joined into one block of exactly its
// size, each piece given back as it is joined: at most twice the text's size at the end,
// the text alone afterwards. It reads the table as it is while it works: a change of the
// table ends its use (the owner drops it then, or starts again).
#pragma once

#include <QByteArray>
#include <QRect>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace ravelo {
class Ttally;
}

class SelectionText {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // `selected` are the selected blocks in table coordinates (x columns, y rows);
    // `wholeTable` adds the fixed row and column.
    SelectionText(const ravelo::Ttally& tally, std::vector<QRect> selected, bool wholeTable);

    // The rectangle of table cells the text holds.
    QRect cells() const { return cells_; }
    // Works until the deadline or the end; true once the text is complete.
    bool step(Deadline deadline);
    // The complete text; empty before.
    QByteArray take();

private:
    // The counts of rows first..last, column by column; kNotCount where a cell holds none.
    void readCounts(int first, int last);
    // Adds row r's text, its newline first unless it is the first row; r lies in the rows
    // readCounts() read last.
    void writeRow(int r, int first, int last);

    const ravelo::Ttally& tally_;
    std::vector<QRect> selected_;
    QRect cells_;
    bool everyCell_ = false;                  // one block covers the rectangle
    int next_ = 0;                            // the next row to write
    std::vector<std::uint32_t> counts_;       // of the rows being written
    std::string line_;                        // the row being written
    std::vector<std::pair<int, int>> spans_;  // its selected columns
    std::deque<QByteArray> pieces_;
    qsizetype size_ = 0;
    qsizetype joined_ = -1;  // bytes joined so far; -1 before joining
    bool done_ = false;
    QByteArray text_;
};
