#include "selectiontext.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "tally.h"

namespace {

// Rows between two looks at the clock: a few microseconds of work.
constexpr int kRowsPerLook = 256;
// The text is written in pieces of this size, then joined.
constexpr qsizetype kPieceBytes = qsizetype(4) << 20;
// Memory a copy leaves to everything else: before each piece this much more must still be
// allocatable, else the copy gives up (std::bad_alloc, told in the box) while the window
// still has room to go on. Without it the pieces could take the last megabytes, and the
// next allocation to fail could be one of Qt's own, beyond any handler.
constexpr qsizetype kLeftForOthers = qsizetype(64) << 20;
// Never a count: counts stay below 2^31.
constexpr std::uint32_t kNotCount = 0xFFFFFFFF;

}  // namespace

SelectionText::SelectionText(const ravelo::Ttally& tally, std::vector<QRect> selected,
                             bool wholeTable)
    : tally_(tally), selected_(std::move(selected)) {
    if (wholeTable) {
        cells_ = QRect(0, 0, tally.colCount(), tally.rowCount());
        everyCell_ = true;
    } else {
        for (const QRect& block : selected_) cells_ |= block;
        everyCell_ = selected_.size() == 1;
    }
    next_ = cells_.top();
}

void SelectionText::readCounts(int first, int last) {
    // Column by column, as the table keeps its cells: a row's cells lie far apart.
    const int rows = last - first + 1;
    counts_.resize(static_cast<std::size_t>(cells_.width()) * static_cast<std::size_t>(rows));
    for (int c = cells_.left(); c <= cells_.right(); ++c) {
        std::uint32_t* out = counts_.data() + static_cast<std::size_t>(c - cells_.left()) * rows;
        for (int r = first; r <= last; ++r) *out++ = tally_.count(c, r).value_or(kNotCount);
    }
}

void SelectionText::writeRow(int r, int first, int last) {
    line_.clear();
    if (r > cells_.top()) line_ += '\n';
    // The column ranges selected in this row, when not every cell is.
    spans_.clear();
    if (!everyCell_) {
        for (const QRect& block : selected_)
            if (block.top() <= r && r <= block.bottom())
                spans_.emplace_back(block.left(), block.right());
    }
    const int rows = last - first + 1;
    for (int c = cells_.left(); c <= cells_.right(); ++c) {
        if (c > cells_.left()) line_ += '\t';
        if (!everyCell_ && std::none_of(spans_.cbegin(), spans_.cend(), [c](const auto& span) {
                return span.first <= c && c <= span.second;
            }))
            continue;
        // A count's digits straight from the number: most cells are counts.
        const std::uint32_t count =
            counts_[static_cast<std::size_t>(c - cells_.left()) * rows + (r - first)];
        if (count != kNotCount) {
            char digits[10];
            const char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
            line_.append(digits, static_cast<std::size_t>(end - digits));
            continue;
        }
        line_ += tally_.cellView(c, r).view();
    }
    const auto size = static_cast<qsizetype>(line_.size());
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < size) {
        // Allocated (untouched, so it costs no pages) and given back at once.
        QByteArray(kLeftForOthers + std::max(kPieceBytes, size), Qt::Uninitialized);
        pieces_.emplace_back();
        pieces_.back().reserve(std::max(kPieceBytes, size));
    }
    pieces_.back().append(line_.data(), size);
    size_ += size;
}

bool SelectionText::step(Deadline deadline) {
    if (cells_.isEmpty() || done_) return true;
    while (next_ <= cells_.bottom()) {
        const int end = std::min(next_ + kRowsPerLook - 1, cells_.bottom());
        readCounts(next_, end);
        for (int r = next_; r <= end; ++r) writeRow(r, next_, end);
        next_ = end + 1;
        // Rows left to write, not the clock alone, decide a pause: a copy that fits one look
        // is complete on return, however long the machine kept us waiting.
        if (next_ <= cells_.bottom() && std::chrono::steady_clock::now() >= deadline) return false;
    }
    // The pieces joined into one block, each given back once it is in.
    if (joined_ < 0) {
        QByteArray(kLeftForOthers + size_, Qt::Uninitialized);
        text_ = QByteArray(size_, Qt::Uninitialized);
        joined_ = 0;
    }
    while (!pieces_.empty()) {
        QByteArray& piece = pieces_.front();
        std::memcpy(text_.data() + joined_, piece.constData(),
                    static_cast<std::size_t>(piece.size()));
        joined_ += piece.size();
        pieces_.pop_front();
        if (!pieces_.empty() && std::chrono::steady_clock::now() >= deadline) return false;
    }
    done_ = true;
    return true;
}

QByteArray SelectionText::take() {
    if (!done_) return {};
    return std::move(text_);
}
