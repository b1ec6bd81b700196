#include "tallymodel.h"

#include <algorithm>
#include <string_view>

#include "enginetexts.h"
#include "messageboxes.h"

TallyModel::TallyModel(ravelo::Ttally& tally, QObject* parent)
    : QAbstractTableModel(parent), tally_(tally) {
    bodyRows_ = std::max(tally_.rowCount() - 1, 0);
    bodyCols_ = std::max(tally_.colCount() - 1, 0);
    tally_.setObserver(this);
}

TallyModel::~TallyModel() { tally_.setObserver(nullptr); }

QString TallyModel::shownText(const ravelo::Ttally& tally, int col, int row) {
    const ravelo::CellText cell = tally.cellView(col, row);
    // Only the two fixed columns of the header, statistics and footer rows hold labels;
    // every other cell is the draw file's or a figure.
    if (col <= 1 && (row == 0 || row >= tally.rowCount() - 2) && !cell.empty())
        return engineText(std::string_view(cell.data(), cell.size()));
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
}

int TallyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : bodyRows_;
}

int TallyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : bodyCols_;
}

// The view asks while it paints or lays out: a text that cannot be made (no memory)
// shows empty, and the box comes afterwards.
QVariant TallyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    QVariant value;
    reportErrorsLater(nullptr, [&] { value = text(index.column() + 1, index.row() + 1); });
    return value;
}

QVariant TallyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    QVariant value;
    reportErrorsLater(nullptr, [&] {
        value = orientation == Qt::Horizontal ? text(section + 1, 0) : text(0, section + 1);
    });
    return value;
}

Qt::ItemFlags TallyModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TallyModel::cellChanged(int col, int row) {
    if (col == 0 && row == 0) {
        emit cornerChanged();
    } else if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else if (col == 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        const QModelIndex changed = index(row - 1, col - 1);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void TallyModel::layoutChanged() {
    beginResetModel();
    bodyRows_ = std::max(tally_.rowCount() - 1, 0);
    bodyCols_ = std::max(tally_.colCount() - 1, 0);
    endResetModel();
    emit tableLayoutChanged();
}

void TallyModel::widthsChanged() { emit tableLayoutChanged(); }

void TallyModel::currentRowChanged(int row) { emit currentRowSet(row); }
