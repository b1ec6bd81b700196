#include "tally.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

#include "tallyrows.h"

namespace ravelo {

std::ostream& operator<<(std::ostream& os, const CellText& text) { return os << text.view(); }

Ttally::Ttally() {
    setColCount(2);
    setRowCount(2);
}

Ttally::~Ttally() = default;

std::optional<std::uint32_t> Ttally::directCode(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 1 && n <= 10 && (text[0] != '0' || n == 1)) {
        std::uint64_t value = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (digits && value <= kMaxNumber) return static_cast<std::uint32_t>(value);
    }
    if (n <= 3) {
        std::uint32_t code = kInline | static_cast<std::uint32_t>(n) << 24;
        for (std::size_t i = 0; i < n; ++i)
            code |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        return code;
    }
    return std::nullopt;
}

std::uint64_t Ttally::pooledBytes(std::string_view text) {
    if (directCode(text)) return 0;
    // The pool's slot, and the text's own block when it is too long to sit in the slot:
    // the size rounded up to the allocator's 16 bytes, with its 8-byte header.
    std::uint64_t bytes = sizeof(std::string);
    if (text.size() >= 16) bytes += (text.size() + 1 + 8 + 15) / 16 * 16;
    return bytes;
}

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

void Ttally::release(Cell& cell) {
    if (isPooled(cell)) {
        const std::uint32_t index = cell.code & kMaxPoolIndex;
        longTexts_[index] = std::string();
        freeLongTexts_.push_back(index);
    }
    cell = emptyCell();
}

bool Ttally::store(Cell& cell, std::string_view text) {
    if (const std::optional<std::uint32_t> code = directCode(text)) {
        if (cell.code == *code) return false;
        release(cell);
        cell.code = *code;
        return true;
    }
    if (isPooled(cell)) {  // reuse its slot
        std::string& pooled = longTexts_[cell.code & kMaxPoolIndex];
        if (pooled == text) return false;
        pooled.assign(text);
        return true;
    }
    std::uint32_t index;
    if (!freeLongTexts_.empty()) {
        index = freeLongTexts_.back();
        longTexts_[index].assign(text);
        freeLongTexts_.pop_back();
    } else {
        if (longTexts_.size() > kMaxPoolIndex) throw std::bad_alloc();
        index = static_cast<std::uint32_t>(longTexts_.size());
        // Growing the pool may move a short pooled string that text points into.
        std::string copy(text);
        longTexts_.push_back(std::move(copy));
    }
    cell.code = kPooled | index;
    return true;
}

std::string Ttally::cell(int col, int row) const { return std::string(cellView(col, row).view()); }

CellText Ttally::cellView(int col, int row) const {
    CellText text;
    if (!inside(col, row)) return text;
    const std::uint32_t code = columns_[col].cells[row].code;
    if (code < kInline) {
        text.size_ = static_cast<std::uint32_t>(
            std::to_chars(text.digits_, text.digits_ + sizeof text.digits_, code).ptr -
            text.digits_);
    } else if (code < kPooled) {
        text.size_ = code >> 24 & 0x3F;
        for (std::uint32_t i = 0; i < text.size_; ++i)
            text.digits_[i] = static_cast<char>(code >> (8 * i) & 0xFF);
    } else {
        const std::string& pooled = longTexts_[code & kMaxPoolIndex];
        text.pooled_ = pooled.data();
        text.size_ = static_cast<std::uint32_t>(pooled.size());
    }
    return text;
}

void Ttally::setCell(int col, int row, std::string_view text) {
    if (!inside(col, row)) return;
    if (store(columns_[col].cells[row], text)) notifyCell(col, row);
}

void Ttally::copyRow(int fromRow, int toRow) {
    if (fromRow == toRow || fromRow < 0 || toRow < 0 || fromRow >= rows_ || toRow >= rows_) return;
    TallyUpdate update(*this);
    for (int c = 0; c < colCount(); ++c) setCell(c, toRow, cellView(c, fromRow).view());
}

int Ttally::colWidth(int col) const {
    if (col < 0 || col >= colCount()) return kDefaultColWidth;
    return columns_[col].width;
}

void Ttally::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount() || columns_[col].width == width) return;
    columns_[col].width = width;
    notifyWidths();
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

void Ttally::notifyWidths() {
    if (updateDepth_ > 0) {
        pendingWidths_ = true;
    } else if (observer_) {
        observer_->widthsChanged();
    }
}

void Ttally::notifyLayout() {
    if (updateDepth_ > 0) {
        pendingLayout_ = true;
    } else if (observer_) {
        observer_->layoutChanged();
    }
}

std::uint64_t TallyRows::growthBytes(const Ttally& tally, int rows) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(rows, 1));
    std::uint64_t bytes = 0;
    for (const auto& column : tally.columns_) {
        if (column.cells.capacity() < wanted) bytes += wanted * sizeof(Ttally::Cell);
    }
    return bytes;
}

TallyRows::TallyRows(Ttally& tally, int rows, std::size_t texts)
    : tally_(tally), rows_(std::max(rows, 1)) {
    for (auto& column : tally.columns_) column.cells.reserve(static_cast<std::size_t>(rows_));
    headerIndex_.assign(tally.columns_.size(), 0);
    std::size_t headers = 0;
    for (const auto& column : tally.columns_)
        headers += !column.cells.empty() && Ttally::isPooled(column.cells[0]);
    if (headers + texts > Ttally::kMaxPoolIndex) throw std::bad_alloc();
    pool_.reserve(headers + texts);
    for (std::size_t c = 0; c < tally.columns_.size(); ++c) {
        const auto& cells = tally.columns_[c].cells;
        if (cells.empty() || !Ttally::isPooled(cells[0])) continue;
        headerIndex_[c] = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(tally.longTexts_[cells[0].code & Ttally::kMaxPoolIndex]);
    }
    next_ = static_cast<std::uint32_t>(pool_.size());
}

void TallyRows::begin() noexcept {
    begun_ = true;
    for (std::size_t c = 0; c < tally_.columns_.size(); ++c) {
        auto& cells = tally_.columns_[c].cells;
        if (cells.empty()) {
            cells.resize(1, Ttally::emptyCell());  // after setRowCount(0); within the room
        } else if (Ttally::isPooled(cells[0])) {
            cells[0].code = Ttally::kPooled | headerIndex_[c];
        }
        cells.resize(static_cast<std::size_t>(rows_));  // no fill: within the room
    }
    tally_.longTexts_.swap(pool_);
    tally_.freeLongTexts_.clear();
    tally_.rows_ = rows_;
    tally_.notifyLayout();
}

TallyRows::~TallyRows() {
    if (!begun_ || finished_) return;
    // Not reached by loaddata, whose writing cannot fail; kept sound all the same: the
    // staged texts stay unused in the pool.
    for (auto& column : tally_.columns_)
        for (std::size_t r = 1; r < column.cells.size(); ++r) column.cells[r] = Ttally::emptyCell();
}

TallyRows::Column TallyRows::column(int col) {
    Column column;
    column.owner_ = this;
    column.cells_ = tally_.columns_[col].cells.data();
    return column;
}

TallyUpdate::TallyUpdate(Ttally& tally) : tally_(tally) { ++tally_.updateDepth_; }

TallyUpdate::~TallyUpdate() {
    if (--tally_.updateDepth_ > 0) return;
    const bool layout = std::exchange(tally_.pendingLayout_, false);
    const bool widths = std::exchange(tally_.pendingWidths_, false);
    const bool current = std::exchange(tally_.pendingCurrentRow_, false);
    if (!tally_.observer_) return;
    if (layout) {
        tally_.observer_->layoutChanged();
    } else if (widths) {
        tally_.observer_->widthsChanged();
    }
    if (current) tally_.observer_->currentRowChanged(tally_.currentRow_);
}

}  // namespace ravelo
