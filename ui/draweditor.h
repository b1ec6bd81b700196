// DrawEditor: adding draws from the main window, and the check of its draw file. It owns
// the bar of the bottom band (the new draw's issue and number, "添加", "粘贴开奖", "撤销",
// "数据检查"), the paste preview and the check panel; the engine checks and writes.
//
// It works on the draw file the table shows, as the window tells it after every cycle,
// and writes only when the file on disk is still the one the table was loaded from: when
// it is not, nothing is written, the table is reloaded and the user is told. After a
// write the table is reloaded through the window's cycle, once. "撤销" takes back the last
// addition or paste while the file is as that left it.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>

#include "cycle.h"
#include "drawentry.h"
#include "env.h"

class DrawCheckPanel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ravelo {
class Ttally;
}

class DrawEditor : public QObject {
    Q_OBJECT

public:
    // `reload` runs the window's confirm cycle, after which the window calls shown().
    DrawEditor(ravelo::Env& env, const ravelo::Ttally& tally, QWidget* window,
               std::function<void()> reload);

    // The bar, for the window to place; owned by the window.
    QWidget* bar() const { return bar_; }
    // After every cycle: what it did (the draw file the table shows, its stamp before it
    // was read, the draws it holds) and the X text it was confirmed with.
    void shown(const ravelo::CycleResult& result, const std::string& xText);
    // Ctrl+V on this widget pastes draws.
    void pasteOn(QWidget* widget);

signals:
    // An entry of the check was chosen: this line of the file (from 1, the newest first)
    // is the table's row `row`.
    void rowChosen(int row);

public slots:
    void add();
    void paste();
    void undo();
    void check();

private:
    // The file the table shows, read now; nothing when there is none to change, or when
    // it changed since the table was loaded (then reloaded, and the user told).
    std::optional<ravelo::DrawFileImage> readShown();
    void written(const ravelo::DrawWrite& write);
    void stale();
    void refuse(const QString& text);
    void refreshCheck(const ravelo::DrawFileImage& file);
    QString fileName() const;

    ravelo::Env& env_;
    const ravelo::Ttally& tally_;
    QWidget* window_;
    std::function<void()> reload_;
    std::filesystem::path file_;
    int x_ = 0;  // 0: the X text is no count of numbers
    ravelo::FileStamp stamp_;
    int draws_ = 0;  // the draws the table holds from that file
    std::optional<ravelo::DrawUndo> undo_;

    QWidget* bar_;
    QLineEdit* issue_;
    QLineEdit* number_;
    QPushButton* add_;
    QPushButton* paste_;
    QPushButton* undoButton_;
    QPushButton* check_;
    DrawCheckPanel* panel_ = nullptr;
};
