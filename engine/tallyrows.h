// loaddata's bulk path into Ttally, internal to the engine. A load rewrites millions of
// cells; going through setCell would fill every new row with empty cells first and check,
// release and notify per cell. TallyRows instead sizes the columns once, unfilled, and
// writes each cell straight into place, counts from a table of ready-made texts.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "tally.h"

namespace ravelo {

class TallyRows {
public:
    static constexpr unsigned kCountTexts = 10000;  // "0" .. "9999" ready-made

    // The row count becomes `rows` (at least 1). Until finish(), every cell below the
    // header is undefined: each must be written exactly once, through column(), and
    // nothing else may touch those rows meanwhile. Row 0 stays as it is.
    TallyRows(Ttally& tally, int rows);
    // Unfinished (an error came between): every row below the header is left empty.
    ~TallyRows();
    TallyRows(const TallyRows&) = delete;
    TallyRows& operator=(const TallyRows&) = delete;

    class Column {
    public:
        void put(int row, std::string_view text) {
            Ttally::Cell& cell = cells_[row];
            if (text.size() > sizeof cell.bytes || holdsLong(row)) {
                owner_->putSlow(cell, row < live_, text);
                return;
            }
            copyShort(cell, text);
        }
        void putCount(int row, unsigned count) {
            if (count >= kCountTexts || holdsLong(row)) {
                owner_->putCountSlow(cells_[row], row < live_, count);
                return;
            }
            cells_[row] = counts_[count];
        }

    private:
        friend class TallyRows;
        // Rows below live_ still hold a cell of the earlier table, which may own a pooled text.
        bool holdsLong(int row) const { return row < live_ && cells_[row].len == Ttally::kLong; }
        // A call to memcpy per cell would cost more than the copy.
        static void copyShort(Ttally::Cell& cell, std::string_view text) {
            const char* p = text.data();
            const std::size_t n = text.size();
            if (n >= 4) {
                std::memcpy(cell.bytes, p, 4);
                std::memcpy(cell.bytes + n - 4, p + n - 4, 4);
            } else if (n >= 2) {
                std::memcpy(cell.bytes, p, 2);
                std::memcpy(cell.bytes + n - 2, p + n - 2, 2);
            } else if (n == 1) {
                cell.bytes[0] = p[0];
            }
            cell.len = static_cast<std::uint8_t>(n);
        }

        TallyRows* owner_ = nullptr;
        Ttally::Cell* cells_ = nullptr;
        int live_ = 0;
        const Ttally::Cell* counts_ = nullptr;
    };

    Column column(int col);  // 0 <= col < the column count
    void finish() { finished_ = true; }

private:
    static const Ttally::Cell* countCells();
    void putSlow(Ttally::Cell& cell, bool live, std::string_view text);
    void putCountSlow(Ttally::Cell& cell, bool live, unsigned count);

    Ttally& tally_;
    std::vector<int> live_;  // per column, rows kept from the earlier table
    bool finished_ = false;
};

}  // namespace ravelo
