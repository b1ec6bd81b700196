// TallyGrid: the view of a tally table (see TallyModel).
//
// The table's fixed row 0 and column 0 are the view's header sections, and its cell (0, 0)
// the corner; so they stay in view whichever way the grid scrolls. Every cell, fixed ones
// and the corner included, is painted by the one CellPainter, given the cell's rectangle
// without its grid line and its table column and row; selection and focus are never
// painted. Column widths and the row height follow the table; cells cannot be edited and
// sections cannot be resized. Ctrl+C copies the selected cells as tab-separated lines and
// says so in a note beside the current cell that goes away by itself. Tab, Shift+Tab and Ctrl+Tab
// move the focus on to the next or previous control. The context menu (right click, or the menu key
// for the current cell) offers "复制", the same copy, below whatever contextMenuOpening() added. A
// new current row of the table is scrolled into view.
#pragma once

#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "tallymodel.h"

class QAbstractButton;
class QLabel;
class QTimer;
class SelectionText;
class QMenu;

class TallyGrid : public QTableView {
    Q_OBJECT

public:
    using CellPainter = std::function<void(QPainter&, const QRect& cell, int col, int row)>;

    explicit TallyGrid(ravelo::Ttally& tally, QWidget* parent = nullptr);
    ~TallyGrid() override;

    TallyModel* tallyModel() const { return model_; }
    void setCellPainter(CellPainter painter) { cellPainter_ = std::move(painter); }
    const CellPainter& cellPainter() const { return cellPainter_; }
    QColor gridLineColor() const;

    // A table cell's rectangle in the grid's own coordinates, grid line included; empty
    // when the cell is out of view.
    QRect cellRect(int col, int row) const;
    // The text Ctrl+C puts on the clipboard (see SelectionText): the whole table with its
    // fixed row and column when every cell is selected, else the rows of the selection's
    // bounding rectangle joined by newlines, their cells by tabs, unselected cells empty.
    QString selectedText() const;
    // Puts that text on the clipboard and then shows "已复制 N 行 × M 列" beside the current
    // cell for a moment, N × M being the rectangle copied. A large copy is made a slice at
    // a time, the window answering between slices.
    void copySelection();

    // The fixed cells' painting; also used by the headers.
    void paintFixedCell(QPainter& painter, const QRect& section, int col, int row) const;
    void paintCell(QPainter& painter, const QRect& cell, int col, int row) const;

signals:
    // The context menu is about to open over table column `col` (-1 outside the columns);
    // entries added now come above "复制".
    void contextMenuOpening(QMenu* menu, int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTableLayout();
    void showRow(int row);
    std::vector<QRect> selectedBlocks() const;  // in table coordinates
    bool wholeTableSelected() const;
    void continueCopy();
    void showCopyNote(const QRect& copied);

    TallyModel* model_;
    QAbstractButton* corner_ = nullptr;
    QWidget* focusFrame_ = nullptr;        // shows that the grid has the keyboard focus
    QLabel* copyNote_ = nullptr;           // made at the first copy
    std::unique_ptr<SelectionText> copy_;  // a copy under way
    QTimer* copyTimer_ = nullptr;
    CellPainter cellPainter_;
};
