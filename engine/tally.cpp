#include "tally.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "tallyrows.h"

namespace ravelo {

Ttally::Ttally() {
    setColCount(2);
    setRowCount(2);
}

Ttally::~Ttally() = default;

void Ttally::setColCount(int count) {
    count = std::max(count, 0);
    if (count == colCount()) return;
    for (int c = count; c < colCount(); ++c) releaseRows(columns_[c], 0);
    columns_.resize(count);
    for (auto& column : columns_) column.cells.resize(rows_, emptyCell());
    notifyLayout();
}

void Ttally::setRowCount(int count) {
    count = std::max(count, 0);
    if (count == rows_) return;
    for (auto& column : columns_) {
        releaseRows(column, count);
        column.cells.resize(count, emptyCell());
    }
    rows_ = count;
    notifyLayout();
}

void Ttally::reserveRows(int count) {
    for (auto& column : columns_) column.cells.reserve(std::max(count, 0));
}

void Ttally::releaseRows(Column& column, int fromRow) {
    for (std::size_t r = fromRow; r < column.cells.size(); ++r) release(column.cells[r]);
}

std::string_view Ttally::view(const Cell& cell) const {
    if (cell.len == kLong) {
        std::uint32_t index;
        std::memcpy(&index, cell.bytes, sizeof index);
        return longTexts_[index];
    }
    return std::string_view(cell.bytes, cell.len);
}

void Ttally::release(Cell& cell) {
    if (cell.len == kLong) {
        std::uint32_t index;
        std::memcpy(&index, cell.bytes, sizeof index);
        longTexts_[index] = std::string();
        freeLongTexts_.push_back(index);
    }
    cell.len = 0;
}

void Ttally::store(Cell& cell, std::string_view text) {
    if (text.size() <= sizeof cell.bytes) {
        release(cell);
        // An empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
        if (!text.empty()) std::memcpy(cell.bytes, text.data(), text.size());
        cell.len = static_cast<std::uint8_t>(text.size());
        return;
    }
    if (cell.len == kLong) {  // reuse its slot
        std::uint32_t index;
        std::memcpy(&index, cell.bytes, sizeof index);
        longTexts_[index].assign(text);
        return;
    }
    std::uint32_t index;
    if (!freeLongTexts_.empty()) {
        index = freeLongTexts_.back();
        freeLongTexts_.pop_back();
        longTexts_[index].assign(text);
    } else {
        index = static_cast<std::uint32_t>(longTexts_.size());
        // Growing the pool may move a short pooled string that text points into.
        std::string copy(text);
        longTexts_.push_back(std::move(copy));
    }
    std::memcpy(cell.bytes, &index, sizeof index);
    cell.len = kLong;
}

std::string Ttally::cell(int col, int row) const { return std::string(cellView(col, row)); }

std::string_view Ttally::cellView(int col, int row) const {
    if (!inside(col, row)) return {};
    return view(columns_[col].cells[row]);
}

void Ttally::setCell(int col, int row, std::string_view text) {
    if (!inside(col, row)) return;
    store(columns_[col].cells[row], text);
    notifyCell(col, row);
}

void Ttally::copyRow(int fromRow, int toRow) {
    if (fromRow == toRow || fromRow < 0 || toRow < 0 || fromRow >= rows_ || toRow >= rows_) return;
    TallyUpdate update(*this);
    for (int c = 0; c < colCount(); ++c) setCell(c, toRow, cellView(c, fromRow));
}

int Ttally::colWidth(int col) const {
    if (col < 0 || col >= colCount()) return kDefaultColWidth;
    return columns_[col].width;
}

void Ttally::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount() || columns_[col].width == width) return;
    columns_[col].width = width;
    notifyLayout();
}

void Ttally::setCurrentRow(int row) {
    currentRow_ = row;
    if (updateDepth_ > 0) {
        pendingCurrentRow_ = true;
    } else if (observer_) {
        observer_->currentRowChanged(row);
    }
}

void Ttally::notifyCell(int col, int row) {
    if (updateDepth_ > 0) {
        pendingLayout_ = true;
    } else if (observer_) {
        observer_->cellChanged(col, row);
    }
}

void Ttally::notifyLayout() {
    if (updateDepth_ > 0) {
        pendingLayout_ = true;
    } else if (observer_) {
        observer_->layoutChanged();
    }
}

const Ttally::Cell* TallyRows::countCells() {
    static const std::vector<Ttally::Cell> cells = [] {
        std::vector<Ttally::Cell> made(kCountTexts, Ttally::emptyCell());
        for (unsigned i = 0; i < made.size(); ++i) {
            const char* end = std::to_chars(made[i].bytes, made[i].bytes + 4, i).ptr;
            made[i].len = static_cast<std::uint8_t>(end - made[i].bytes);
        }
        return made;
    }();
    return cells.data();
}

TallyRows::TallyRows(Ttally& tally, int rows) : tally_(tally) {
    rows = std::max(rows, 1);
    // Everything that can throw comes first, while every cell is still defined.
    live_.reserve(tally.columns_.size());
    for (auto& column : tally.columns_) {
        if (column.cells.capacity() < static_cast<std::size_t>(rows)) column.cells.reserve(rows);
    }
    for (auto& column : tally.columns_) {
        if (column.cells.size() > static_cast<std::size_t>(rows)) tally.releaseRows(column, rows);
    }
    for (auto& column : tally.columns_) {
        const bool hadHeader = !column.cells.empty();
        live_.push_back(std::min(static_cast<int>(column.cells.size()), rows));
        column.cells.resize(rows);  // no fill: every new cell is written before use
        if (!hadHeader) column.cells[0] = Ttally::emptyCell();  // after setRowCount(0)
    }
    tally.rows_ = rows;
    tally.notifyLayout();
}

TallyRows::~TallyRows() {
    if (finished_) return;
    // Rows below the header may be half written: empty them all, then free every pooled
    // text but the header's, the only cells left that can own one.
    for (auto& column : tally_.columns_)
        for (std::size_t r = 1; r < column.cells.size(); ++r) column.cells[r].len = 0;
    try {
        std::vector<bool> used(tally_.longTexts_.size(), false);
        for (const auto& column : tally_.columns_) {
            if (column.cells.empty() || column.cells[0].len != Ttally::kLong) continue;
            const Ttally::Cell& header = column.cells[0];
            std::uint32_t index;
            std::memcpy(&index, header.bytes, sizeof index);
            used[index] = true;
        }
        std::vector<std::uint32_t> free;
        free.reserve(used.size());
        for (std::uint32_t i = 0; i < used.size(); ++i) {
            if (!used[i]) free.push_back(i);
        }
        for (const std::uint32_t i : free) tally_.longTexts_[i] = std::string();
        tally_.freeLongTexts_.swap(free);
    } catch (...) {
        // Out of memory again: the texts of the emptied cells stay unused in the pool.
    }
}

TallyRows::Column TallyRows::column(int col) {
    Column column;
    column.owner_ = this;
    column.cells_ = tally_.columns_[col].cells.data();
    column.live_ = live_[col];
    column.counts_ = countCells();
    return column;
}

void TallyRows::putSlow(Ttally::Cell& cell, bool live, std::string_view text) {
    if (!live) cell.len = 0;
    tally_.store(cell, text);
}

void TallyRows::putCountSlow(Ttally::Cell& cell, bool live, unsigned count) {
    char text[16];
    const char* end = std::to_chars(text, text + sizeof text, count).ptr;
    putSlow(cell, live, std::string_view(text, static_cast<std::size_t>(end - text)));
}

TallyUpdate::TallyUpdate(Ttally& tally) : tally_(tally) { ++tally_.updateDepth_; }

TallyUpdate::~TallyUpdate() {
    if (--tally_.updateDepth_ > 0) return;
    const bool layout = std::exchange(tally_.pendingLayout_, false);
    const bool current = std::exchange(tally_.pendingCurrentRow_, false);
    if (!tally_.observer_) return;
    if (layout) tally_.observer_->layoutChanged();
    if (current) tally_.observer_->currentRowChanged(tally_.currentRow_);
}

}  // namespace ravelo
