// Tmain_: the main window, the whole user interface but the help window. It owns the
// tally table and the settings file for its whole life, shows the table in its grid,
// and runs the confirm cycle on "确定", on every resize, and when the draw file on show
// changes on disk (see DrawFileWatcher).
//
// The data folder, where the draw files and set.ini are, comes from the caller in the
// system's own form, and so does the Env every file goes through. Errors
// from any handler are shown by the standard error report; the window stays usable.
// Only one confirm cycle runs at a time: a resize while one is running (its box open)
// makes it run once more when it ends, so the table always fits the last size.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "cycle.h"
#include "messageboxes.h"
#include "tally.h"

class DrawEditor;
class DrawFileWatcher;
class GroupCharts;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TallyGrid;
class Thelp;

namespace ravelo {
class Env;
class Settings;
}  // namespace ravelo

class Tmain_ : public QWidget {
    Q_OBJECT

public:
    Tmain_(ravelo::Env& env, std::filesystem::path dataFolder, QWidget* parent = nullptr);
    ~Tmain_() override;

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const ravelo::Ttally& tally() const { return tally_; }
    // What the last confirm cycle did, as far as it got.
    const ravelo::CycleResult& lastCycle() const { return memo_.last(); }
    // The help window that btn_help shows; not owned.
    void setHelpWindow(Thelp* help) { help_ = help; }

    // Paints one cell of RzStringGrid1, fixed cells included, into its rectangle.
    void RzStringGrid1DrawCell(QPainter& painter, const QRect& rect, int col, int row) const;

signals:
    // A confirm cycle has ended, with the watch and the charts following it.
    void cycleFinished();

public slots:
    void Button1Click();
    void btn_openClick();
    void btn_helpClick();
    void Timer1Timer();
    void LabeledEdit1Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab stops at the order choice on the chosen button, as at a group of radio buttons.
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void FormCreate();
    void FormResize();
    void FormDestroy();
    void drawFileChanged();
    // Selects a draw row of the table and scrolls it into view.
    void selectDrawRow(int row);
    // True when the key is dropped.
    bool LabeledEdit1KeyPress(const QLineEdit& sender, const QKeyEvent& key) const;

    ravelo::Env& env_;
    const std::filesystem::path dataFolder_;
    ravelo::Ttally tally_;
    std::unique_ptr<ravelo::Settings> settings_;
    MessageBoxWarnings warnings_;
    bool cycleRunning_ = false;
    bool cycleAgain_ = false;
    bool againLoudly_ = false;  // the run again was asked for by one that warns
    bool cycledOnce_ = false;
    bool automatic_ = false;  // the cycle runs from code (a resize, a save), not the user
    // What the rows were loaded from, so that a cycle that would load the same rows keeps
    // them, and what the last cycle did, which the watch and the charts follow.
    ravelo::LoadMemo memo_;
    // One resize cycle per burst of sizes from the window system, at the last size.
    QTimer* resizeCycle_ = nullptr;
    Thelp* help_ = nullptr;
    DrawFileWatcher* drawFile_ = nullptr;
    DrawEditor* drawEditor_ = nullptr;  // adding draws, the check of the draw file

    QFrame* RzPanel1 = nullptr;
    QFrame* RzPanel2 = nullptr;
    QFrame* RzPanel3 = nullptr;
    QToolButton* btn_open = nullptr;
    QToolButton* btn_help = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QLineEdit* LabeledEdit2 = nullptr;
    QLineEdit* LabeledEdit3 = nullptr;
    QRadioButton* RButton1 = nullptr;
    QRadioButton* RButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    TallyGrid* RzStringGrid1 = nullptr;
    GroupCharts* charts_ = nullptr;  // the group statistics over the grid
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    // The widest digit of the window's font, measured at the first paint.
    mutable int digitWidth_ = -1;
};
