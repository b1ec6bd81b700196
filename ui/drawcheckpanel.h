// DrawCheckPanel: the check of the draw file on show, in a window of its own beside the
// main window: one entry a line that will not tally as meant, with its line number and
// why, notes (gaps in the issues) in grey. Clicking an entry, or Enter on it, tells its
// line so that the table can select that draw's row.
#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;

class DrawCheckPanel : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        int line;  // from 1, the newest first
        bool note;
        QString text;
    };

    explicit DrawCheckPanel(QWidget* owner);

    void setEntries(const QString& summary, const std::vector<Entry>& entries);

signals:
    void lineChosen(int line);

private:
    QLabel* summary_;
    QListWidget* list_;
};
