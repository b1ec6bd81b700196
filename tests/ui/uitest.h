// Shared fixture of the window tests: the offscreen platform, a temporary data folder
// per test, the real main window over it, the table as its grid shows it, and a watcher
// that finds, records and closes every modal box so that none is left to block.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "application.h"
#include "drawfilewatcher.h"
#include "env.h"
#include "main.h"
#include "parameters.h"
#include "support/settingsfile.h"
#include "tallygrid.h"
#include "tallymodel.h"
#include "translations.h"

// A Qt Test main that runs on the offscreen platform, with the program's application
// object and so its last-resort error report.
#define RAVELO_UI_TEST_MAIN(TestClass)           \
    int main(int argc, char** argv) {            \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        Application application(argc, argv);     \
        TestClass test;                          \
        return QTest::qExec(&test, argc, argv);  \
    }

namespace uitest {

// The usual settings and draws: X 10 as 5 groups of 2 in sequential order, three draws
// whose numbers are, newest first, 04, 09 and 01. kSettings10 is set.ini as Ravelo writes
// those settings, for the tests that check its bytes.
inline const ravelo::CycleInput kTen{"10", "5", "2", ravelo::Order::Sequential};
inline const QByteArray kSettings10 = "[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n";
inline const QByteArray kDraws10 = "2024003 04\r\n2024002 09\r\n2024001 01\r\n";

class DataFolder {
public:
    DataFolder() { QVERIFY(folder_.isValid()); }
    QString path() const { return folder_.path(); }
    std::filesystem::path fsPath() const { return QDir(folder_.path()).filesystemAbsolutePath(); }
    QString file(const QString& name) const { return folder_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(file(name)); }

private:
    QTemporaryDir folder_;
};

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasOwner = false;
};

// Watches for modal windows while it lives. A message box is recorded, handed to
// whileBoxOpen, then closed; any other dialog goes to onDialog, and is rejected if
// onDialog left it open.
class BoxWatcher : public QObject {
public:
    BoxWatcher() {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &BoxWatcher::poll);
        timer_.start();
    }

    std::vector<ShownBox> boxes;
    int mostOpenAtOnce = 0;
    std::function<void(QMessageBox&)> whileBoxOpen;
    std::function<void(QDialog&)> onDialog = [](QDialog&) {};

private:
    void poll() {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) ++open;
        mostOpenAtOnce = std::max(mostOpenAtOnce, open);

        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back(
                {box->windowTitle(), box->text(), box->icon(), box->parentWidget() != nullptr});
            if (whileBoxOpen) whileBoxOpen(*box);
            box->done(QMessageBox::Ok);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            onDialog(*dialog);
            // A hook that failed a check must not leave its dialog blocking the test.
            if (dialog->isVisible()) dialog->reject();
        }
    }

    QTimer timer_;
};

// The program's own texts in a locale's language while it lives, as the program installs
// them at start (Qt's own are left as they are); afterwards the texts as written again.
class InLanguage {
public:
    explicit InLanguage(const QString& locale) {
        installed_ = installRaveloTranslations(*qApp, QStringLiteral(RAVELO_TRANSLATIONS_DIR),
                                               QLocale(locale));
    }
    // The texts' own language has no catalogue: the installed one goes, and none comes.
    ~InLanguage() {
        installRaveloTranslations(*qApp, QStringLiteral(RAVELO_TRANSLATIONS_DIR),
                                  QLocale(QLocale::Chinese, QLocale::China));
    }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
};

inline TallyGrid* gridOf(const Tmain_& window) {
    return window.findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
}

// A cell of the table in table coordinates, read from the grid's model.
inline QString cellText(const Tmain_& window, int col, int row) {
    const TallyModel* model = gridOf(window)->tallyModel();
    if (col == 0 && row == 0) return model->text(0, 0);
    if (row == 0) return model->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0) return model->headerData(row - 1, Qt::Vertical).toString();
    return model->data(model->index(row - 1, col - 1)).toString();
}

inline int rowCount(const Tmain_& window) { return gridOf(window)->tallyModel()->rowCount() + 1; }
inline int colCount(const Tmain_& window) {
    return gridOf(window)->tallyModel()->columnCount() + 1;
}

inline QStringList rowTexts(const Tmain_& window, int row) {
    QStringList texts;
    for (int c = 0; c < colCount(window); ++c) texts << cellText(window, c, row);
    return texts;
}

inline QList<QStringList> tableTexts(const Tmain_& window) {
    QList<QStringList> rows;
    for (int r = 0; r < rowCount(window); ++r) rows << rowTexts(window, r);
    return rows;
}

template <class Widget>
Widget* control(const QWidget& window, const char* name) {
    return window.findChild<Widget*>(QLatin1String(name));
}

// The main window over a fresh data folder, with a watcher for its boxes.
struct MainFixture {
    DataFolder data;
    BoxWatcher watcher;
    std::unique_ptr<Tmain_> window;

    // Shown at this client size: its first resize runs the confirm cycle.
    Tmain_& start(const QSize& size = QSize(900, 500)) {
        window = std::make_unique<Tmain_>(ravelo::systemEnv(), data.fsPath());
        window->resize(size);
        window->show();
        return *window;
    }
    // The usual start: set.ini for kTen, written through Settings, kDraws10 in 10.dat.
    Tmain_& startWithTenDraws(const QSize& size = QSize(900, 500)) {
        writeSettings();
        data.write("10.dat", kDraws10);
        return start(size);
    }
    void writeSettings(const ravelo::CycleInput& parameters = kTen) const {
        ravelo::testing::writeSettings(data.fsPath() / "set.ini", parameters);
    }
    void click(const char* button) { control<QAbstractButton>(*window, button)->click(); }
};

// The window's watcher, for waiting on what it has seen rather than on the clock.
struct Watched {
    explicit Watched(const Tmain_& window, const DataFolder& data)
        : watcher(window.findChild<DrawFileWatcher*>()),
          notices(watcher->findChild<QFileSystemWatcher*>()),
          quiet(watcher->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)),
          data(data) {}

    // Returns once every change of the folder made before it has been looked at: a new
    // file is made, and once its notice has come (the watcher looks at each notice as it
    // comes, and one of another file starts no burst), a burst of the draw file's own
    // changes noticed before it must end. The watcher decides at that end, before this
    // hears it.
    void settle() {
        QSignalSpy noticed(notices, &QFileSystemWatcher::directoryChanged);
        data.write(QStringLiteral("mark%1").arg(++marks), "");
        QVERIFY(noticed.count() > 0 || noticed.wait(kPatienceMs));
        if (!quiet->isActive()) return;
        QSignalSpy ended(quiet, &QTimer::timeout);
        QVERIFY(ended.wait(kPatienceMs));
    }
    // While this lives, a burst lasts as long as the test needs: every save in it is
    // noticed on its own, and still they are one burst, however slow the machine.
    struct LongBurst {
        explicit LongBurst(QTimer* quiet) : quiet(quiet) { quiet->setInterval(kPatienceMs); }
        ~LongBurst() { quiet->setInterval(DrawFileWatcher::kQuietMs); }  // restarts it
        QTimer* quiet;
    };

    static constexpr int kPatienceMs = 60000;
    DrawFileWatcher* watcher;
    QFileSystemWatcher* notices;
    QTimer* quiet;
    const DataFolder& data;
    int marks = 0;
};

}  // namespace uitest
