// Ttally: the whole state of a tally, a table of text cells with counts, column widths,
// a fixed row and column, a current row and the width of the grid that shows it.
//
// Cells outside the counts read as empty text and ignore writes. Lowering a count
// discards the cells beyond it; raising it adds empty cells. A read returns exactly the
// bytes last written (NUL included).
//
// Storage is compact and does not depend on what the cells hold: each cell is 4 bytes.
// A text that is a non-negative integer in plain decimal form (a miss count, an issue
// such as "2024001") is kept as the number and reads back as the same decimal text;
// other texts of up to 3 bytes ("07", "") are kept inline; longer ones (group headers,
// non-ASCII issues) live in a side pool. Columns are stored separately, so changing the
// column count never moves the rows.
//
// Whoever shows the table registers a TallyObserver. Every change is reported as it
// happens, unless a TallyUpdate is open: then the changes are gathered and reported once
// when the last update closes, as a layout change, or as a change of widths when the
// widths are all that changed. Only changes are reported: writing a cell's own text
// again, or setting a count or a width to what it is, reports nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <optional>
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
    // Column widths changed, and nothing else: every cell and count is as it was.
    virtual void widthsChanged() = 0;
    virtual void currentRowChanged(int row) = 0;
};

// A cell's text as read: a number's decimal digits are made into the object itself, so
// it stays valid when copied; a pooled text is viewed in place, valid until the next
// change of the table.
class CellText {
public:
    CellText() = default;
    std::string_view view() const {
        return pooled_ ? std::string_view(pooled_, size_) : std::string_view(digits_, size_);
    }
    const char* data() const { return pooled_ ? pooled_ : digits_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    explicit operator std::string() const { return std::string(view()); }

    friend bool operator==(const CellText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(std::string_view a, const CellText& b) { return a == b.view(); }
    friend bool operator!=(const CellText& a, std::string_view b) { return a.view() != b; }
    friend bool operator==(const CellText& a, const CellText& b) { return a.view() == b.view(); }
    friend bool operator!=(const CellText& a, const CellText& b) { return a.view() != b.view(); }
    friend std::ostream& operator<<(std::ostream& os, const CellText& text);

private:
    friend class Ttally;
    const char* pooled_ = nullptr;
    std::uint32_t size_ = 0;
    char digits_[12] = {};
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
    CellText cellView(int col, int row) const;
    // The cell's value when its text is a non-negative integer in plain decimal form
    // (no sign, no leading zero) below 2^31: a miss count, a "30行统计" figure, or an
    // issue made of digits. Costs no conversion.
    // Inline: the statistics read every cell of a column through it.
    std::optional<std::uint32_t> count(int col, int row) const {
        if (!inside(col, row)) return std::nullopt;
        const std::uint32_t code = columns_[col].cells[row].code;
        if (code < kInline) return code;
        return std::nullopt;
    }
    // Rows [from, to) of a column, clamped to the table, as count() reads them, for a pass
    // over a whole column: fn(row, value), value being the count or kNoCount.
    static constexpr std::uint32_t kNoCount = ~std::uint32_t{0};
    template <class Fn>
    void forEachCount(int col, int from, int to, Fn&& fn) const {
        if (col < 0 || col >= colCount()) return;
        const Cell* const cells = columns_[col].cells.data();
        for (int row = std::max(from, 0), end = std::min(to, rows_); row < end; ++row) {
            const std::uint32_t code = cells[row].code;
            fn(row, code < kInline ? code : kNoCount);
        }
    }
    // The cell reads "0": in a group column, the group was hit by that draw.
    bool isHit(int col, int row) const {
        return inside(col, row) && columns_[col].cells[row].code == 0;
    }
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

    // What a cell of the table costs, whatever it holds, and what a text beyond that
    // costs in the pool (none for a number or a text of up to 3 bytes).
    static constexpr std::uint64_t kCellBytes = 4;
    static std::uint64_t pooledBytes(std::string_view text);

private:
    friend class TallyUpdate;
    friend class TallyRows;  // loaddata's bulk path, tallyrows.h

    // code < kInline: the number itself. kInline | length << 24 | up to 3 bytes: a short
    // text. kPooled | index: a text in longTexts_.
    struct Cell {
        // Left undefined, so that TallyRows can grow a column without filling it.
        Cell() noexcept {}
        explicit Cell(std::uint32_t c) noexcept : code(c) {}
        std::uint32_t code;
    };
    static_assert(sizeof(Cell) == kCellBytes);
    static constexpr std::uint32_t kInline = 0x80000000u;
    static constexpr std::uint32_t kPooled = 0xC0000000u;
    static constexpr std::uint32_t kMaxNumber = kInline - 1;
    static constexpr std::uint32_t kMaxPoolIndex = ~kPooled;
    static Cell emptyCell() { return Cell(kInline); }
    static bool isPooled(Cell cell) { return cell.code >= kPooled; }
    // The code for text when it needs no pool.
    static std::optional<std::uint32_t> directCode(std::string_view text);

    struct Column {
        std::vector<Cell> cells;
        int width = kDefaultColWidth;
    };

    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < colCount() && row < rows_;
    }
    // False when the cell held the text already; it is then left as it was.
    bool store(Cell& cell, std::string_view text);
    void release(Cell& cell);
    void releaseRows(Column& column, int fromRow);
    void notifyCell(int col, int row);
    void notifyLayout();
    void notifyWidths();

    std::vector<Column> columns_;
    int rows_ = 0;
    int currentRow_ = 0;
    int width_ = 0;
    std::vector<std::string> longTexts_;
    std::vector<std::uint32_t> freeLongTexts_;
    TallyObserver* observer_ = nullptr;
    int updateDepth_ = 0;
    bool pendingLayout_ = false;
    bool pendingWidths_ = false;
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
