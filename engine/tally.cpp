#include "tally.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    for (auto& column : columns_) column.cells.resize(rows_, Cell{{}, 0});
    notifyLayout();
}

void Ttally::setRowCount(int count) {
    count = std::max(count, 0);
    if (count == rows_) return;
    for (auto& column : columns_) {
        releaseRows(column, count);
        column.cells.resize(count, Cell{{}, 0});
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
        std::memcpy(cell.bytes, text.data(), text.size());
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
