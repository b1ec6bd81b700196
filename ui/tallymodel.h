// TallyModel: the tally table as Qt sees it, read on demand and never copied.
//
// Row 0 and column 0 of the table are fixed: they are the view's header sections, so the
// model's body is the table's rows 1.. and columns 1..; horizontal section s is table
// column s + 1 (its text is cell (s + 1, 0)), vertical section s is table row s + 1.
// text() answers in table coordinates, fixed cells included, as the user reads them: the
// labels of the header, statistics and footer rows in the user's language.
//
// The model is the table's observer: it turns the table's notifications into Qt's
// signals, and reports a new current row with currentRowSet().
#pragma once

#include <QAbstractTableModel>

#include "tally.h"

class TallyModel : public QAbstractTableModel, private ravelo::TallyObserver {
    Q_OBJECT

public:
    // Observes the table until destroyed; the table must outlive it.
    explicit TallyModel(ravelo::Ttally& tally, QObject* parent = nullptr);
    ~TallyModel() override;

    const ravelo::Ttally& tally() const { return tally_; }
    QString text(int col, int row) const { return shownText(tally_, col, row); }
    static QString shownText(const ravelo::Ttally& tally, int col, int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Counts or widths may have changed; emitted after the model was reset, and alone
    // when only the widths changed (then the cells and counts are as they were).
    void tableLayoutChanged();
    void cornerChanged();
    // A table row; row 0, the fixed row, is never a model row.
    void currentRowSet(int row);

private:
    void cellChanged(int col, int row) override;
    void layoutChanged() override;
    void widthsChanged() override;
    void currentRowChanged(int row) override;

    ravelo::Ttally& tally_;
    // The counts the views know; they follow the table at each reset.
    int bodyRows_ = 0;
    int bodyCols_ = 0;
};
