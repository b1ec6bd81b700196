// Ttally: the whole state of a tally, a table of text cells with counts, column widths,
// a fixed row and column, a current row and the width of the grid that shows it.
//
// Cells outside the counts read as empty text and ignore writes. Lowering a count
// discards the cells beyond it; raising it adds empty cells. A read returns exactly the
// bytes last written (NUL included).
//
// Storage is compact: each cell is 8 bytes and holds texts of up to 7 bytes inline
// (counts, issues, two-digit numbers: nearly every cell); longer texts (group headers,
// non-ASCII issues) live in a side pool. Columns are stored separately, so changing the
// column count never moves the rows.
//
// Whoever shows the table registers a TallyObserver. Every change is reported as it
// happens, unless a TallyUpdate is open: then the changes are gathered and reported once,
// as a layout change, when the last update closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo {

class TallyObserver {
public:
    virtual ~TallyObserver() = default;
    virtual void cellChanged(int col, int row) = 0;
    // Counts, widths or many cells changed: everything shown may be stale.
    virtual void layoutChanged() = 0;
    virtual void currentRowChanged(int row) = 0;
};

class Ttally {
public:
    static constexpr int kDefaultColWidth = 25;
    static constexpr int kRowHeight = 18;
    static constexpr int kFixedCols = 1;
    static constexpr int kFixedRows = 1;

    Ttally();  // 2 columns, 2 rows, all empty
    ~Ttally();
    Ttally(const Ttally&) = delete;
    Ttally& operator=(const Ttally&) = delete;

    int colCount() const { return static_cast<int>(columns_.size()); }
    int rowCount() const { return rows_; }
    void setColCount(int count);  // negative counts as 0
    void setRowCount(int count);
    // Room for this many rows without moving cells again; changes nothing visible.
    void reserveRows(int count);

    std::string cell(int col, int row) const;
    // Valid until the next change of the table.
    std::string_view cellView(int col, int row) const;
    void setCell(int col, int row, std::string_view text);
    void copyRow(int fromRow, int toRow);

    int colWidth(int col) const;  // kDefaultColWidth outside the column count
    void setColWidth(int col, int width);
    int rowHeight() const { return kRowHeight; }

    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);

    // The width in pixels of the grid that shows the table; its owner keeps it current.
    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }

    void setObserver(TallyObserver* observer) { observer_ = observer; }

private:
    friend class TallyUpdate;
    friend class TallyRows;  // loaddata's bulk path, tallyrows.h

    struct Cell {
        // Left undefined, so that TallyRows can grow a column without filling it.
        Cell() noexcept {}
        // len 0..7: the text is inline in bytes; kLong: bytes hold an index into longTexts_.
        char bytes[7];
        std::uint8_t len;
    };
    static Cell emptyCell() {
        Cell cell;
        for (char& byte : cell.bytes) byte = 0;
        cell.len = 0;
        return cell;
    }
    static constexpr std::uint8_t kLong = 0xFF;
    struct Column {
        std::vector<Cell> cells;
        int width = kDefaultColWidth;
    };

    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < colCount() && row < rows_;
    }
    void store(Cell& cell, std::string_view text);
    void release(Cell& cell);
    std::string_view view(const Cell& cell) const;
    void releaseRows(Column& column, int fromRow);
    void notifyCell(int col, int row);
    void notifyLayout();

    std::vector<Column> columns_;
    int rows_ = 0;
    int currentRow_ = 0;
    int width_ = 0;
    std::vector<std::string> longTexts_;
    std::vector<std::uint32_t> freeLongTexts_;
    TallyObserver* observer_ = nullptr;
    int updateDepth_ = 0;
    bool pendingLayout_ = false;
    bool pendingCurrentRow_ = false;
};

// Gathers the changes made while it lives into one notification.
class TallyUpdate {
public:
    explicit TallyUpdate(Ttally& tally);
    ~TallyUpdate();
    TallyUpdate(const TallyUpdate&) = delete;
    TallyUpdate& operator=(const TallyUpdate&) = delete;

private:
    Ttally& tally_;
};

}  // namespace ravelo
