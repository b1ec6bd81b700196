// The main window under the keyboard and the mouse: held image buttons that open a modal
// window, Tab through the grid, Enter in the fields, the note shown after a copy.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "groupcharts.h"
#include "hlp.h"
#include "rapidfirebutton.h"
#include "trendchart.h"
#include "uitest.h"

using namespace uitest;

class TestUsability : public QObject {
    Q_OBJECT

private slots:
    void heldButton_repeatsWhileItKeepsTheMouse_data();
    void heldButton_repeatsWhileItKeepsTheMouse();
    void heldImageButton_opensItsModalOnce_data();
    void heldImageButton_opensItsModalOnce();
    void tabInGrid_movesToTheNextControl_data();
    void tabInGrid_movesToTheNextControl();
    void enterInField_confirms_data();
    void enterInField_confirms();
    void copy_showsSelfHidingNote_data();
    void copy_showsSelfHidingNote();
    void menuCopy_showsTheSameNote_data();
    void menuCopy_showsTheSameNote();
    void tab_reachesTheOrderChoice_data();
    void tab_reachesTheOrderChoice();
    void focusedControl_isVisible_data();
    void focusedControl_isVisible();
    void openDialog_eachOpeningStartsClean();
    void mainWindow_restored_hasItsFrameCentred();
    void helpWindow_everyShowing_hasItsFrameCentred();
    void otherWindows_firstShowing_centredOnTheMainWindow_data();
    void otherWindows_firstShowing_centredOnTheMainWindow();
};

namespace {

// A stand-in text editor, the desktop's default for text files: it writes down each file
// it is given, one a line. The environment comes back when it goes.
class StandInEditor {
public:
    StandInEditor() {
        QVERIFY(dir_.isValid());
        for (const char* name : kNames) saved_.insert(name, qgetenv(name));
        qputenv("PATH", QFile::encodeName(dir_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
        write("standin",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(log()) + "'\n");
        QFile(dir_.filePath("standin"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir(dir_.path()).mkdir("applications"));
        write("applications/standin.desktop",
              "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=standin %f\n");
        write("mimeapps.list", "[Default Applications]\ntext/plain=standin.desktop\n");
    }
    ~StandInEditor() {
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) qputenv(it.key(), it.value());
    }
    QString log() const { return dir_.filePath(QStringLiteral("opened")); }
    QStringList opened() const {
        QFile in(log());
        if (!in.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void write(const QString& name, const QByteArray& bytes) {
        QFile out(dir_.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    static constexpr const char* kNames[] = {"PATH", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QTemporaryDir dir_;
    QHash<QByteArray, QByteArray> saved_;
};

// How far the centre of a window's frame is from that of its screen's free area, with a
// pixel of rounding forgiven.
QPoint offCentre(const QWidget& window) {
    const QPoint off =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    return {std::abs(off.x()) <= 1 ? 0 : off.x(), std::abs(off.y()) <= 1 ? 0 : off.y()};
}

// The note a copy shows beside the current cell; none before the first copy.
const QLabel* copyNote(const TallyGrid& grid) {
    return grid.findChild<QLabel*>(QStringLiteral("copyNote"));
}

void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void TestUsability::heldButton_repeatsWhileItKeepsTheMouse_data() {
    QTest::addColumn<QString>("interruption");  // empty: held without one
    QTest::newRow("held, nothing else") << QString();
    QTest::newRow("a modal window opens") << "modal";
    QTest::newRow("another window becomes active") << "activate";
    QTest::newRow("the button is hidden") << "hide";
}

void TestUsability::heldButton_repeatsWhileItKeepsTheMouse() {
    QFETCH(QString, interruption);
    QWidget window;
    window.resize(200, 100);
    auto* button = new RapidFireButton(&window);
    button->setGeometry(10, 10, 40, 30);
    button->setAutoRepeatDelay(50);
    button->setAutoRepeatInterval(20);
    activate(window);

    QWidget other;
    QDialog modal;
    int clicks = 0;
    connect(button, &QAbstractButton::clicked, [&] {
        ++clicks;
        if (clicks != 1) return;
        if (interruption == "modal") {
            // Closed as soon as it runs: the button must have let go by then.
            QTimer::singleShot(0, &modal, &QDialog::reject);
            modal.exec();
        } else if (interruption == "activate") {
            activate(other);
        } else if (interruption == "hide") {
            button->hide();
        }
    });
    QTest::mousePress(button, Qt::LeftButton);
    if (interruption.isEmpty()) {
        QTRY_VERIFY(clicks >= 5);
        QTest::mouseRelease(button, Qt::LeftButton);
        return;
    }
    QTRY_COMPARE(clicks, 1);
    // A button that is no longer down has stopped its repeat timer: no click can follow.
    QTRY_VERIFY(!button->isDown());
    QCOMPARE(clicks, 1);
    if (button->isVisible()) QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestUsability::heldImageButton_opensItsModalOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("help") << "btn_help";
    QTest::newRow("open") << "btn_open";
}

void TestUsability::heldImageButton_opensItsModalOnce() {
    QFETCH(QString, button);
    MainFixture f;
    Tmain_& window = f.start();
    Thelp help;
    window.setHelpWindow(&help);
    activate(window);

    int shown = 0;
    f.watcher.onDialog = [&](QDialog& dialog) {
        ++shown;
        dialog.reject();
    };
    auto* held = control<QAbstractButton>(window, button.toLatin1().constData());
    QTest::mousePress(held, Qt::LeftButton);
    QTRY_COMPARE(shown, 1);  // after the 400 ms delay
    // The modal window took the mouse: the button let go, so its repeat timer stopped and
    // the release that follows clicks nothing.
    QTRY_VERIFY(!held->isDown());
    QCOMPARE(shown, 1);
    QTest::mouseRelease(held, Qt::LeftButton);
    QCOMPARE(shown, 1);
    QVERIFY(!held->isDown());
}

void TestUsability::tabInGrid_movesToTheNextControl_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("next");
    // After the grid come the new draw's fields in the bottom band.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "DrawIssue";
    // Back to the order choice, on its chosen button (顺序 in these settings).
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "RButton1";
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "DrawIssue";
    QTest::newRow("Ctrl+Shift+Tab")
        << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << "RButton1";
}

void TestUsability::tabInGrid_movesToTheNextControl() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, next);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    activate(window);
    TallyGrid* grid = gridOf(window);
    grid->setFocus(Qt::TabFocusReason);
    QVERIFY(grid->hasFocus());
    const QModelIndex current = grid->currentIndex();

    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
    QCOMPARE(grid->currentIndex(), current);
}

void TestUsability::enterInField_confirms_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("Return in X=") << "LabeledEdit1" << int(Qt::Key_Return);
    QTest::newRow("Return in 模式=") << "LabeledEdit2" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in ×") << "LabeledEdit3" << int(Qt::Key_Enter);
}

void TestUsability::enterInField_confirms() {
    QFETCH(QString, field);
    QFETCH(int, key);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    activate(window);
    QVERIFY(control<QPushButton>(window, "Button1")->isDefault());
    QCOMPARE(cellText(window, 2, 0), QStringLiteral("01.02"));

    control<QLineEdit>(window, "LabeledEdit2")->setText(QStringLiteral("2"));
    control<QLineEdit>(window, "LabeledEdit3")->setText(QStringLiteral("5"));
    auto* edit = control<QLineEdit>(window, field.toLatin1().constData());
    edit->setFocus();
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(edit, Qt::Key(key), keypad);
    QCOMPARE(cellText(window, 2, 0), QStringLiteral("01.02.03.04.05"));
    QCOMPARE(edit->text(), field == "LabeledEdit1" ? "10" : field == "LabeledEdit2" ? "2" : "5");
    QVERIFY(f.watcher.boxes.empty());
}

void TestUsability::copy_showsSelfHidingNote_data() {
    QTest::addColumn<QRect>("first");   // model cells: x column, y row
    QTest::addColumn<QRect>("second");  // added to the selection; may be empty
    QTest::addColumn<QRect>("less");    // then taken out of it; may be empty
    QTest::addColumn<QString>("note");
    QTest::newRow("one cell") << QRect(1, 0, 1, 1) << QRect() << QRect() << "已复制 1 行 × 1 列";
    QTest::newRow("a block") << QRect(0, 0, 3, 2) << QRect() << QRect() << "已复制 2 行 × 3 列";
    QTest::newRow("two cells apart, their bounding rectangle")
        << QRect(0, 0, 1, 1) << QRect(3, 2, 1, 1) << QRect() << "已复制 3 行 × 4 列";
    QTest::newRow("a block less a corner: still its rectangle")
        << QRect(0, 0, 3, 2) << QRect() << QRect(2, 1, 1, 1) << "已复制 2 行 × 3 列";
    QTest::newRow("a block less its last column")
        << QRect(0, 0, 3, 2) << QRect() << QRect(2, 0, 1, 2) << "已复制 2 行 × 2 列";
}

void TestUsability::copy_showsSelfHidingNote() {
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(QRect, less);
    QFETCH(QString, note);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    activate(window);
    const QString caption = control<QLabel>(window, "Label1")->text();

    TallyGrid* grid = gridOf(window);
    const QAbstractItemModel* model = grid->model();
    auto cells = [&](const QRect& r) {
        return QItemSelection(model->index(r.top(), r.left()), model->index(r.bottom(), r.right()));
    };
    grid->selectionModel()->select(cells(first), QItemSelectionModel::ClearAndSelect);
    if (!second.isNull())
        grid->selectionModel()->select(cells(second), QItemSelectionModel::Select);
    if (!less.isNull()) grid->selectionModel()->select(cells(less), QItemSelectionModel::Deselect);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), grid->selectedText());

    QTRY_VERIFY(copyNote(*grid) && copyNote(*grid)->isVisible());
    QCOMPARE(copyNote(*grid)->text(), note);
    QTRY_VERIFY_WITH_TIMEOUT(!copyNote(*grid)->isVisible(), 60000);  // it goes by itself
    QCOMPARE(control<QLabel>(window, "Label1")->text(), caption);
    QVERIFY(!control<QLabel>(window, "Label2")->text().contains(note));
}

void TestUsability::menuCopy_showsTheSameNote_data() {
    QTest::addColumn<bool>("byKeyboard");  // else clicked with the mouse
    QTest::newRow("clicked") << false;
    QTest::newRow("chosen with the keys") << true;
}

void TestUsability::menuCopy_showsTheSameNote() {
    QFETCH(bool, byKeyboard);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    activate(window);
    TallyGrid* grid = gridOf(window);
    const QAbstractItemModel* model = grid->model();
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 1));
    grid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(1, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->clear();

    bool chosen = false;
    QTimer::singleShot(0, grid, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("copyAction"));
        QVERIFY(copy && copy->isEnabled());
        if (byKeyboard) {
            while (menu->activeAction() != copy) QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        }
        chosen = true;
    });
    const QPoint at = grid->visualRect(grid->currentIndex()).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    QVERIFY(chosen);
    QCOMPARE(QApplication::clipboard()->text(), grid->selectedText());
    QTRY_VERIFY(copyNote(*grid) && copyNote(*grid)->isVisible());
    QCOMPARE(copyNote(*grid)->text(), QStringLiteral("已复制 2 行 × 2 列"));
    // What the closing menu leaves behind, focus and crossing events, leaves the note up.
    QCoreApplication::processEvents();
    QVERIFY(copyNote(*grid)->isVisible());
}

void TestUsability::tab_reachesTheOrderChoice_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    const QByteArray interval = "[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=0\r\n";
    QTest::newRow("Tab from ×, 顺序 chosen")
        << kSettings10 << "LabeledEdit3" << int(Qt::Key_Tab) << "RButton1";
    QTest::newRow("Tab from ×, 间隔 chosen")
        << interval << "LabeledEdit3" << int(Qt::Key_Tab) << "RButton2";
    QTest::newRow("Shift+Tab from the grid, 顺序 chosen")
        << kSettings10 << "RzStringGrid1" << int(Qt::Key_Backtab) << "RButton1";
    QTest::newRow("Shift+Tab from the grid, 间隔 chosen")
        << interval << "RzStringGrid1" << int(Qt::Key_Backtab) << "RButton2";
    QTest::newRow("Tab from the order choice reaches the grid")
        << kSettings10 << "RButton1" << int(Qt::Key_Tab) << "RzStringGrid1";
}

void TestUsability::tab_reachesTheOrderChoice() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    MainFixture f;
    f.data.write("set.ini", settings);
    f.data.write("10.dat", kDraws10);
    Tmain_& window = f.start();
    activate(window);
    auto* start = window.findChild<QWidget*>(from);
    start->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasFocus());
    const Qt::KeyboardModifiers shift = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), shift);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

void TestUsability::focusedControl_isVisible_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");  // Tab from here reaches it
    QTest::newRow("确定") << "Button1"
                          << "LabeledEdit1";
    QTest::newRow("顺序, chosen") << "RButton1"
                                  << "LabeledEdit3";
    // Its cells look the same either way; the line around it shows the focus.
    QTest::newRow("the table") << "RzStringGrid1"
                               << "RButton1";
}

// Reached by Tab, a control looks otherwise than without the focus.
void TestUsability::focusedControl_isVisible() {
    QFETCH(QString, control);
    QFETCH(QString, before);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    activate(window);
    auto* widget = window.findChild<QWidget*>(control);
    auto* previous = window.findChild<QWidget*>(before);
    previous->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(previous->hasFocus());
    const QImage unfocused = widget->grab().toImage();
    QTest::keyClick(previous, Qt::Key_Tab);
    QTRY_VERIFY(widget->hasFocus());
    const QImage focused = widget->grab().toImage();
    QCOMPARE(focused.size(), unfocused.size());
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) ++changed;
    QVERIFY2(changed >= 20, qPrintable(QString::number(changed)));
}

void TestUsability::openDialog_eachOpeningStartsClean() {
    StandInEditor editor;
    MainFixture f;
    f.writeSettings();
    f.data.write("10.dat", kDraws10);
    f.data.write("36.dat", "2024001 01\r\n");
    Tmain_& window = f.start();
    activate(window);

    // Boxes that the dialog itself opens, recorded and closed; any would block the hook.
    QStringList dialogBoxes;
    QTimer boxes;
    boxes.setInterval(0);
    connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            dialogBoxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    boxes.start();

    QStringList namesAtStart;
    int popups = 0;
    f.watcher.onDialog = [&](QDialog& dialog) {
        auto* name = control<QLineEdit>(dialog, "fileNameEdit");
        QVERIFY(name);
        namesAtStart << name->text();
        // Once the folder is listed the name field offers to complete what is typed.
        auto* list = control<QListView>(dialog, "listView");
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 2);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("36.dat"));
        QWidget* popup = QApplication::activePopupWidget();
        if (popup) ++popups;
        QTest::keyClick(popup ? popup : name, Qt::Key_Return);
        if (QApplication::activePopupWidget()) QTest::keyClick(name, Qt::Key_Return);
    };
    for (int opening = 1; opening <= 2; ++opening) {
        f.click("btn_open");
        QTRY_COMPARE(editor.opened().size(), opening);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top == &window || !top->isVisible(), qPrintable(top->objectName()));
    }
    QCOMPARE(namesAtStart, (QStringList{QString(), QString()}));
    QCOMPARE(popups, 2);
    QCOMPARE(editor.opened(), (QStringList{f.data.file("36.dat"), f.data.file("36.dat")}));
    QCOMPARE(dialogBoxes, QStringList());
    QVERIFY(f.watcher.boxes.empty());
}

void TestUsability::mainWindow_restored_hasItsFrameCentred() {
    MainFixture f;
    Tmain_& window = f.start(QSize(750, 380));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.frameGeometry().size() != window.size());  // there is a frame
    QCOMPARE(offCentre(window), QPoint());
    for (int restore = 1; restore <= 2; ++restore) {
        window.move(0, 0);  // as the user left it
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        window.showNormal();
        QTRY_VERIFY(!window.isMaximized());
        QTRY_COMPARE(offCentre(window), QPoint());
    }
}

void TestUsability::helpWindow_everyShowing_hasItsFrameCentred() {
    BoxWatcher watcher;
    Thelp help;
    QList<QPoint> offsets;
    watcher.onDialog = [&](QDialog& dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.frameGeometry().size() != dialog.size());
        offsets << offCentre(dialog);
        dialog.accept();
    };
    help.showCentred();
    help.move(0, 0);
    help.showCentred();
    QCOMPARE(offsets, (QList<QPoint>{QPoint(), QPoint()}));
}

void TestUsability::otherWindows_firstShowing_centredOnTheMainWindow_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("maximized");  // then centred on the screen
    for (const bool maximized : {false, true})
        for (const char* what :
             {"warning box", "error box", "open dialog", "trend chart", "current miss chart"})
            QTest::addRow("%s, main window %s", what, maximized ? "maximized" : "moved")
                << what << maximized;
}

void TestUsability::otherWindows_firstShowing_centredOnTheMainWindow() {
    QFETCH(QString, what);
    QFETCH(bool, maximized);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws(QSize(760, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (maximized) {
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
    } else {
        window.move(20, 80);  // as the user left it
        QTRY_COMPARE(window.pos(), QPoint(20, 80));
    }
    QCoreApplication::processEvents();
    const QPoint centre =
        maximized ? window.screen()->availableGeometry().center() : window.frameGeometry().center();
    QList<QPoint> offsets;
    const auto measure = [&](QWidget& shown) {
        QVERIFY(shown.frameGeometry().size() != shown.size());  // there is a frame
        // Centred, unless that would leave the screen: then as near as the screen allows.
        const QRect free = window.screen()->availableGeometry();
        QRect wanted(QPoint(), shown.frameGeometry().size());
        wanted.moveCenter(centre);
        wanted.moveRight(std::min(wanted.right(), free.right()));
        wanted.moveBottom(std::min(wanted.bottom(), free.bottom()));
        wanted.moveTopLeft(
            {std::max(wanted.left(), free.left()), std::max(wanted.top(), free.top())});
        const QPoint off = shown.frameGeometry().center() - wanted.center();
        offsets << QPoint(std::abs(off.x()) <= 2 ? 0 : off.x(),
                          std::abs(off.y()) <= 2 ? 0 : off.y());
    };
    f.watcher.whileBoxOpen = measure;
    f.watcher.onDialog = measure;
    if (what == "warning box" || what == "error box") {
        // A rejected layout warns; a pasted letter is a conversion error.
        control<QLineEdit>(window, "LabeledEdit1")->setText(what == "warning box" ? "12" : "1a");
        f.click("Button1");
    } else if (what == "open dialog") {
        f.click("btn_open");
    } else {
        auto* charts = window.findChild<GroupCharts*>();
        QWidget* chart = what == "trend chart" ? static_cast<QWidget*>(charts->openTrendChart(2))
                                               : charts->openCurrentMissChart();
        QVERIFY(chart);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        QCoreApplication::processEvents();
        measure(*chart);
    }
    QVERIFY(!offsets.isEmpty());
    for (const QPoint& off : std::as_const(offsets)) QCOMPARE(off, QPoint());
}

RAVELO_UI_TEST_MAIN(TestUsability)
#include "usability_test.moc"
