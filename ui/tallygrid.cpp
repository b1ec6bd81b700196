#include "tallygrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "messageboxes.h"
#include "selectiontext.h"

namespace {

const QColor kGridLine(212, 208, 200);
// How long the note of a copy stays up.
constexpr int kCopyNoticeMs = 2000;
// How long a copy works before the window gets its turn again.
constexpr std::chrono::milliseconds kCopySlice(40);

// The grid's lines, and white wherever a header has no section, as around the cells.
class GridStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Table_GridLineColor) return static_cast<int>(kGridLine.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_HeaderEmptyArea) {
            painter->fillRect(option->rect, option->palette.base());
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A cell's text that does not fit its width, shown whole as the cell's tooltip; none for
// one that fits.
void showWholeText(const QHelpEvent& help, QWidget* over, const QRect& cell, const QString& text) {
    if (!text.isEmpty() && QFontMetrics(over->font()).horizontalAdvance(text) > cell.width())
        QToolTip::showText(help.globalPos(), text, over, cell);
    else
        QToolTip::hideText();
}

class FixedHeader : public QHeaderView {
public:
    FixedHeader(Qt::Orientation orientation, TallyGrid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(0);
        setSectionResizeMode(QHeaderView::Fixed);
    }

protected:
    // The issues' column: a text wider than it in a tooltip. The group headers' tooltips
    // give their figures (GroupCharts).
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && orientation() == Qt::Vertical) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int section = logicalIndexAt(help->pos());
            if (section < 0) {
                QToolTip::hideText();
            } else {
                const QRect cell(0, sectionViewportPosition(section), viewport()->width(),
                                 sectionSize(section));
                showWholeText(*help, viewport(), cell,
                              grid_->tallyModel()->headerData(section, Qt::Vertical).toString());
            }
            return true;
        }
        return QHeaderView::viewportEvent(event);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (orientation() == Qt::Horizontal)
            grid_->paintFixedCell(*painter, rect, logicalIndex + 1, 0);
        else
            grid_->paintFixedCell(*painter, rect, 0, logicalIndex + 1);
    }

private:
    const TallyGrid* grid_;
};

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TallyGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The view has already left out the grid line from option.rect.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        grid_->paintCell(*painter, option.rect, index.column() + 1, index.row() + 1);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        showWholeText(*event, view->viewport(), option.rect, index.data().toString());
        return true;
    }

private:
    const TallyGrid* grid_;
};

}  // namespace

namespace {
// A line around the whole grid while it has the keyboard focus: the cells are painted the
// same with or without it, so the focus shows on the grid's edge, above the cells, and the
// grid keeps its size (the table's widths follow that size).
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QAbstractScrollArea* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void follow() {
        setGeometry(grid_->rect());
        setVisible(grid_->hasFocus());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    static constexpr int kWidth = 2;
    QAbstractScrollArea* grid_;
};
}  // namespace

TallyGrid::TallyGrid(ravelo::Ttally& tally, QWidget* parent)
    : QTableView(parent), model_(new TallyModel(tally, this)) {
    auto* style = new GridStyle;
    style->setParent(this);
    setStyle(style);
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    horizontalHeader()->setStyle(style);
    verticalHeader()->setStyle(style);
    verticalHeader()->setDefaultSectionSize(tally.rowHeight());
    horizontalHeader()->setDefaultSectionSize(ravelo::Ttally::kDefaultColWidth);
    setModel(model_);
    setItemDelegate(new CellDelegate(this));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // Tab leaves the grid for the next control instead of moving the current cell.
    setTabKeyNavigation(false);

    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_) corner_->installEventFilter(this);
    // A scroll area leaves a mouse's context menu to its viewport, so the headers' come here.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    connect(model_, &TallyModel::tableLayoutChanged, this, &TallyGrid::applyTableLayout);
    connect(model_, &TallyModel::cornerChanged, this, [this] {
        if (corner_) corner_->update();
    });
    connect(model_, &TallyModel::currentRowSet, this, &TallyGrid::showRow);
    // A copy under way reads the table: a new table ends it (its selection is gone), a
    // changed cell starts it again.
    copyTimer_ = new QTimer(this);
    copyTimer_->setSingleShot(true);
    copyTimer_->setInterval(0);
    connect(copyTimer_, &QTimer::timeout, this, &TallyGrid::continueCopy);
    connect(model_, &TallyModel::modelAboutToBeReset, this, [this] { copy_.reset(); });
    const auto again = [this] {
        if (copy_) copySelection();
    };
    connect(model_, &TallyModel::dataChanged, this, again);
    connect(model_, &TallyModel::headerDataChanged, this, again);
    connect(model_, &TallyModel::cornerChanged, this, again);
    focusFrame_ = new FocusFrame(this);
    applyTableLayout();
}

TallyGrid::~TallyGrid() = default;

// The same colour GridStyle gives the view for the lines between the body's cells.
QColor TallyGrid::gridLineColor() const { return kGridLine; }

void TallyGrid::applyTableLayout() {
    const ravelo::Ttally& tally = model_->tally();
    verticalHeader()->setFixedWidth(std::max(tally.colWidth(0), 0));
    horizontalHeader()->setFixedHeight(tally.rowHeight());
    for (int c = 1; c < tally.colCount(); ++c)
        horizontalHeader()->resizeSection(c - 1, std::max(tally.colWidth(c), 0));
    if (corner_) corner_->update();
}

void TallyGrid::showRow(int row) {
    if (row < 1 || row > model_->rowCount()) return;
    // The scroll ranges still reflect the table before its reset.
    updateGeometries();
    const int column = std::max(currentIndex().column(), 0);
    setCurrentIndex(model_->index(row - 1, column));
    scrollTo(currentIndex());
}

void TallyGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    static_cast<FocusFrame*>(focusFrame_)->follow();
}

void TallyGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    static_cast<FocusFrame*>(focusFrame_)->follow();
}

void TallyGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    static_cast<FocusFrame*>(focusFrame_)->follow();
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void TallyGrid::paintCell(QPainter& painter, const QRect& cell, int col, int row) const {
    if (!cellPainter_) return;
    painter.save();
    // A cell that cannot be painted (no memory for its text) stays as it was; the box
    // comes once the painting is over.
    reportErrorsLater(const_cast<TallyGrid*>(this), [&] { cellPainter_(painter, cell, col, row); });
    painter.restore();
}

void TallyGrid::paintFixedCell(QPainter& painter, const QRect& section, int col, int row) const {
    // Lines on the right and bottom, as the view draws them between the other cells.
    paintCell(painter, section.adjusted(0, 0, -1, -1), col, row);
    painter.save();
    painter.setPen(gridLineColor());
    painter.drawLine(section.topRight(), section.bottomRight());
    painter.drawLine(section.bottomLeft(), section.bottomRight());
    painter.restore();
}

bool TallyGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        paintFixedCell(painter, corner_->rect(), 0, 0);
        return true;
    }
    if (event->type() == QEvent::ContextMenu &&
        (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

QRect TallyGrid::cellRect(int col, int row) const {
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* left = verticalHeader();
    QRect rect;
    if (col == 0 && row == 0) {
        rect = QRect(left->x(), top->y(), left->width(), top->height());
    } else if (row == 0) {
        rect = QRect(top->x() + top->sectionViewportPosition(col - 1), top->y(),
                     top->sectionSize(col - 1), top->height());
        rect &= top->geometry();
    } else if (col == 0) {
        rect = QRect(left->x(), left->y() + left->sectionViewportPosition(row - 1), left->width(),
                     left->sectionSize(row - 1));
        rect &= left->geometry();
    } else {
        rect = visualRect(model_->index(row - 1, col - 1));
        rect.translate(viewport()->pos());
        rect &= viewport()->geometry();
    }
    return rect;
}

std::vector<QRect> TallyGrid::selectedBlocks() const {
    std::vector<QRect> blocks;
    // From the ranges, not cell by cell: a whole table selected is millions of cells.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        blocks.emplace_back(QPoint(range.left() + 1, range.top() + 1),
                            QPoint(range.right() + 1, range.bottom() + 1));
    }
    return blocks;
}

bool TallyGrid::wholeTableSelected() const {
    const QItemSelection selection = selectionModel()->selection();
    return selection.size() == 1 && selection.first().top() == 0 && selection.first().left() == 0 &&
           selection.first().bottom() == model_->rowCount() - 1 &&
           selection.first().right() == model_->columnCount() - 1;
}

QString TallyGrid::selectedText() const {
    SelectionText text(model_->tally(), selectedBlocks(), wholeTableSelected());
    text.step(SelectionText::Deadline::max());
    return QString::fromUtf8(text.take());
}

void TallyGrid::copySelection() {
    copy_ =
        std::make_unique<SelectionText>(model_->tally(), selectedBlocks(), wholeTableSelected());
    continueCopy();
}

void TallyGrid::continueCopy() {
    if (!copy_) return;
    bool done = false, failed = true;
    // Slices short enough for the window to go on answering between them; a copy of a few
    // thousand rows ends within the first.
    reportErrors(this, [&] {
        done = copy_->step(std::chrono::steady_clock::now() + kCopySlice);
        failed = false;
    });
    if (failed) {
        copy_.reset();
        return;
    }
    if (!done) {
        copyTimer_->start();
        return;
    }
    const QRect cells = copy_->cells();
    const QByteArray text = copy_->take();
    copy_.reset();
    // The bytes as they are, not a string twice their size; both names share them.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    data->setData(QStringLiteral("text/plain"), text);
    QApplication::clipboard()->setMimeData(data);
    showCopyNote(cells);
}

void TallyGrid::showCopyNote(const QRect& bounds) {
    if (bounds.isEmpty()) return;
    // The selection is never painted, so say what went to the clipboard, briefly. A note
    // of our own: a tooltip goes at the first focus change or crossing of the pointer, as
    // when a menu closes.
    if (!copyNote_) {
        copyNote_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        copyNote_->setObjectName(QStringLiteral("copyNote"));
        copyNote_->setForegroundRole(QPalette::ToolTipText);
        copyNote_->setBackgroundRole(QPalette::ToolTipBase);
        copyNote_->setPalette(QToolTip::palette());
        copyNote_->setFont(QToolTip::font());
        copyNote_->setAutoFillBackground(true);
        copyNote_->setFrameStyle(QFrame::Box | QFrame::Plain);
        copyNote_->setMargin(2);
        auto* hide = new QTimer(copyNote_);
        hide->setObjectName(QStringLiteral("copyNoteTimer"));
        hide->setSingleShot(true);
        hide->setInterval(kCopyNoticeMs);
        connect(hide, &QTimer::timeout, copyNote_, &QWidget::hide);
    }
    //: The note after a copy: how many rows and how many columns went to the clipboard.
    copyNote_->setText(
        tr("已复制 %1 × %2")
            .arg(tr("%n 行", nullptr, bounds.height()), tr("%n 列", nullptr, bounds.width())));
    copyNote_->adjustSize();
    QRect at = visualRect(currentIndex()) & viewport()->rect();
    if (at.isEmpty()) at = viewport()->rect();
    copyNote_->move(viewport()->mapToGlobal(at.center()) + QPoint(2, 16));
    copyNote_->show();
    copyNote_->raise();
    copyNote_->findChild<QTimer*>()->start();
}

void TallyGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // A copy too large for the memory left is refused with the error report.
        reportErrors(this, [this] { copySelection(); });
        event->accept();
        return;
    }
    // Ctrl+Tab too leaves the grid: Tab and Shift+Tab never come here.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TallyGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The event may come from a header or the viewport: the global position says where.
    QPoint at = event->globalPos();
    int col = -1;
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid()) {
        const QRect cell = visualRect(currentIndex());
        at = viewport()->mapToGlobal(cell.center());
        col = currentIndex().column() + 1;
    } else {
        const QPoint inViewport = viewport()->mapFromGlobal(at);
        const int section = columnAt(inViewport.x());
        col = section >= 0 ? section + 1 : (inViewport.x() < 0 ? 0 : -1);
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridMenu"));
    emit contextMenuOpening(&menu, col);
    QAction* copy = menu.addAction(tr("复制"), this,
                                   [this] { reportErrors(this, [this] { copySelection(); }); });
    copy->setObjectName(QStringLiteral("copyAction"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel()->hasSelection());
    menu.exec(at);
    event->accept();
}
