// loaddata's bulk path into Ttally, internal to the engine. A load rewrites millions of
// cells; going through setCell would fill every new row with empty cells first and check,
// release and notify per cell. TallyRows instead works in two phases:
//
// - preparing (the constructor and stage()): everything that can fail, the column room
//   and a new pool of long texts, while the table stays exactly as it was;
// - writing (begin() to finish()): nothing allocates or fails; the row count is set,
//   every cell below the header is written straight into place, exactly once.
//
// Cells below the header own no pooled text once begin() has run: the new pool holds the
// headers and the staged texts only, so group columns can be written from several
// threads at once, each column by one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tally.h"

namespace ravelo {

class TallyRows {
public:
    // The memory the table's columns must grow by to hold `rows` rows.
    static std::uint64_t growthBytes(const Ttally& tally, int rows);

    // Reserves room for `rows` rows (at least 1) in every column and for the header
    // texts plus `texts` staged ones in a new pool. Throws std::bad_alloc; changes
    // nothing visible.
    TallyRows(Ttally& tally, int rows, std::size_t texts);
    TallyRows(const TallyRows&) = delete;
    TallyRows& operator=(const TallyRows&) = delete;

    // Preparing only: keeps a copy of a text that needs the pool; written in order by
    // putStaged(). Within the count given to the constructor.
    void stage(std::string_view text) { pool_.emplace_back(text); }

    // Writing from here on: the row count becomes `rows`; every cell below the header is
    // undefined until written, and each must be written. Row 0 stays as it is.
    void begin() noexcept;

    // A text's code when it needs no pool; what put() stores.
    static std::optional<std::uint32_t> directCode(std::string_view text) {
        return Ttally::directCode(text);
    }

    class Column {
    public:
        // A code from directCode(), or the next staged text.
        void putCode(int row, std::optional<std::uint32_t> code) {
            cells_[row].code = code ? *code : owner_->nextStaged();
        }
        // A text that needs no pool (Ttally::pooledBytes gives 0), or the next staged one.
        void put(int row, std::string_view text) {
            const std::optional<std::uint32_t> code = Ttally::directCode(text);
            cells_[row].code = code ? *code : owner_->nextStaged();
        }
        void putCount(int row, std::uint32_t count) { cells_[row].code = count; }
        void putEmpty(int from, int to) {
            for (int row = from; row < to; ++row) cells_[row].code = Ttally::kInline;
        }
        // Where a row's cell lies, for storing the counts of several rows at once: a
        // cell is its code, 4 bytes, and rows follow each other.
        void* address(int row) { return &cells_[row]; }

    private:
        friend class TallyRows;
        TallyRows* owner_ = nullptr;
        Ttally::Cell* cells_ = nullptr;
    };

    Column column(int col);  // 0 <= col < the column count, after begin()
    // The header's text, readable in either phase.
    CellText header(int col) const { return tally_.cellView(col, 0); }
    void finish() noexcept { finished_ = true; }
    // Unfinished after begin(): every row below the header is left empty.
    ~TallyRows();

private:
    std::uint32_t nextStaged() { return Ttally::kPooled | next_++; }

    Ttally& tally_;
    int rows_;
    std::vector<std::string> pool_;           // the headers' texts first, then the staged ones
    std::vector<std::uint32_t> headerIndex_;  // per column, its header's slot in pool_
    std::uint32_t next_ = 0;
    bool begun_ = false;
    bool finished_ = false;
};

}  // namespace ravelo
