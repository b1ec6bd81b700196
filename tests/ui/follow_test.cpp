// The table follows its draw file: edits saved by another program, in place or by
// renaming a new file over the old one, rerun the confirm cycle once per burst, keeping the
// user's place in the table; a vanished file, other files, and a folder that cannot be
// watched change nothing visible.
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <fstream>

#include "drawfilewatcher.h"
#include "support/child.h"
#include "support/fakeenv.h"
#include "support/ordinaryuser.h"
#include "uitest.h"

using namespace uitest;

class TestFollow : public QObject {
    Q_OBJECT

private slots:
    void unwatchableFolder_showsNothing_fileStillFollowed();
    void changes_runOneCycle_data();
    void changes_runOneCycle();
    void saveDuringTheLoad_isFollowed();
    void rejectedLayout_isNotWarnedAgainOnEachSave();
    void rejectedLayout_isWarnedOnceWhenItsFileChangesUnderTheWarning_data();
    void rejectedLayout_isWarnedOnceWhenItsFileChangesUnderTheWarning();
    void scrollPosition_isKeptUnlessAtTheNewest_data();
    void scrollPosition_isKeptUnlessAtTheNewest();
    void anotherFileSavedAgainAndAgain_doesNotHoldTheReloadBack();
    void dataFolderNamedInGbk_isFollowedByItsStamp();
    void refusedWatch_fallsBackToTheStamp_data();
    void refusedWatch_fallsBackToTheStamp();
};

namespace {

// Draws k = count .. 1, newest first, each issue 2024000 + k.
QByteArray draws(int count) {
    QByteArray bytes;
    for (int k = count; k >= 1; --k)
        bytes += QByteArray::number(2024000 + k) + ' ' +
                 QByteArray::number(k % 10 + 1).rightJustified(2, '0') + "\r\n";
    return bytes;
}

// Writes a new file beside the old one and renames it over, as editors save.
void saveByRename(const DataFolder& data, const QString& name, const QByteArray& bytes) {
    data.write(name + ".new", bytes);
    std::error_code failed;
    std::filesystem::rename(QFileInfo(data.file(name + ".new")).filesystemFilePath(),
                            QFileInfo(data.file(name)).filesystemFilePath(), failed);
    QVERIFY2(!failed, failed.message().c_str());
}

// The system's Env, but the next read of a draw file is followed at once by a save of
// `next` over it, as an editor's save may land while the cycle reads.
struct SaveAfterRead : ravelo::testing::FakeEnv {
    QByteArray next;
    ravelo::FileBytes readFile(const std::filesystem::path& path) override {
        ravelo::FileBytes read = FakeEnv::readFile(path);
        if (!next.isEmpty() && path.extension() == ".dat") {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << next.toStdString();
            next.clear();
        }
        return read;
    }
};

// The loads of the draw file from now on: each one makes the newest draw current.
struct CycleCount {
    explicit CycleCount(const Tmain_& window)
        : spy(gridOf(window)->tallyModel(), &TallyModel::currentRowSet) {}
    int operator()() const { return int(spy.count()); }
    QSignalSpy spy;
};

// Confirms a layout the window over ten draws rejects: its one warning so far.
void confirmRejectedLayout(MainFixture& f) {
    QTRY_COMPARE(rowCount(*f.window), 6);
    control<QLineEdit>(*f.window, "LabeledEdit2")->setText(QStringLiteral("3"));  // 3 × 2 ≠ 10
    f.click("Button1");
    QCOMPARE(f.watcher.boxes.size(), size_t(1));
}

}  // namespace

void TestFollow::unwatchableFolder_showsNothing_fileStillFollowed() {
#ifndef Q_OS_UNIX
    QSKIP("folder rights and a forked child as nobody are POSIX");
#else
    // A folder whose entries cannot be listed cannot be watched either; the program can
    // still read and write its files by name. No box tells of the failed watch. Root may
    // list any folder, so the window runs as nobody in a child.
    DataFolder data;
    ravelo::testing::writeSettings(data.fsPath() / "set.ini", kTen);
    data.write("10.dat", kDraws10);
    for (const char* name : {"set.ini", "10.dat"})
        QVERIFY(::chmod(QFile::encodeName(data.file(name)).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(data.path()).constData(), 0333) == 0);

    const ravelo::testing::ChildEnd end = ravelo::testing::runInChild([&] {
        // Anyone but root is refused the listing already.
        if (!ravelo::testing::becomeOrdinaryUser()) return ravelo::testing::kCannotDrop;
        [&] {
            BoxWatcher watcher;
            Tmain_ window(ravelo::systemEnv(), data.fsPath());
            window.resize(900, 500);
            window.show();
            QTRY_COMPARE(rowCount(window), 6);
            // The file itself can still be watched, and the window follows it through that.
            data.write("10.dat", QByteArray("2024004 10\r\n") + kDraws10);
            QTRY_COMPARE(rowCount(window), 7);
            saveByRename(data, "10.dat", QByteArray("2024005 03\r\n2024004 10\r\n") + kDraws10);
            QTRY_COMPARE(rowCount(window), 8);
            control<QAbstractButton>(window, "Button1")->click();
            QCOMPARE(rowCount(window), 8);
            QVERIFY(watcher.boxes.empty());
        }();
        return QTest::currentTestFailed() ? 1 : 0;
    });
    QVERIFY(::chmod(QFile::encodeName(data.path()).constData(), 0700) == 0);
    QVERIFY2(end.ok(), end.summary().c_str());
#endif
}

void TestFollow::changes_runOneCycle_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("rows");  // the table's rows afterwards
    QTest::newRow("saved in place") << "in place" << 1 << 7;
    QTest::newRow("a burst of five saves") << "burst" << 1 << 7;
    QTest::newRow("saved by rename, twice") << "rename twice" << 2 << 8;
    QTest::newRow("another file of the folder") << "other file" << 0 << 6;
    QTest::newRow("the file vanishes") << "remove" << 0 << 6;
    QTest::newRow("the file vanishes, then comes back") << "remove, restore" << 1 << 7;
}

void TestFollow::changes_runOneCycle() {
    QFETCH(QString, change);
    QFETCH(int, cycles);
    QFETCH(int, rows);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    QTRY_COMPARE(rowCount(window), 6);
    Watched watched(window, f.data);
    watched.settle();  // the first cycle's own writes
    const CycleCount count(window);

    const QByteArray four = QByteArray("2024004 10\r\n") + kDraws10;
    if (change == "in place") {
        f.data.write("10.dat", four);
    } else if (change == "burst") {
        QSignalSpy noticed(watched.notices, &QFileSystemWatcher::fileChanged);
        const Watched::LongBurst burst(watched.quiet);
        for (int k = 0; k < 5; ++k) {
            f.data.write("10.dat", k < 4 ? kDraws10 + "\r\n" : four);
            // Each save noticed on its own before the next.
            QVERIFY(noticed.count() > k || noticed.wait(Watched::kPatienceMs));
        }
    } else if (change == "rename twice") {
        saveByRename(f.data, "10.dat", four);
        QTRY_COMPARE(count(), 1);
        watched.settle();
        saveByRename(f.data, "10.dat", QByteArray("2024005 03\r\n") + four);
    } else if (change == "other file") {
        f.data.write("36.dat", four);
        f.data.write("set.ini", kSettings10);
    } else if (change.startsWith("remove")) {
        QVERIFY(QFile::remove(f.data.file("10.dat")));
        watched.settle();
        QVERIFY(!f.data.exists("10.dat"));
        if (change.endsWith("restore")) f.data.write("10.dat", four);
    }
    if (cycles > 0) QTRY_COMPARE(count(), cycles);
    watched.settle();
    QCOMPARE(count(), cycles);
    QCOMPARE(rowCount(window), rows);
    QVERIFY(f.watcher.boxes.empty());
    if (change == "remove") QVERIFY(!f.data.exists("10.dat"));
}

void TestFollow::saveDuringTheLoad_isFollowed() {
    DataFolder data;
    BoxWatcher watcher;
    SaveAfterRead env;
    ravelo::testing::writeSettings(data.fsPath() / "set.ini", kTen);
    data.write("10.dat", kDraws10);
    Tmain_ window(env, data.fsPath());
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 6);
    Watched(window, data).settle();

    // The save noticed is read, and another lands right behind that read.
    const QByteArray four = QByteArray("2024004 10\r\n") + kDraws10;
    env.next = QByteArray("2024005 03\r\n") + four;
    data.write("10.dat", four);
    QTRY_COMPARE(rowCount(window), 8);
    QVERIFY(env.next.isEmpty());
    QVERIFY(watcher.boxes.empty());
}

void TestFollow::rejectedLayout_isNotWarnedAgainOnEachSave() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    confirmRejectedLayout(f);
    if (QTest::currentTestFailed()) return;
    Watched watched(window, f.data);
    watched.settle();

    // The rows follow the file under the header of before, without a box.
    f.data.write("10.dat", QByteArray("2024004 10\r\n") + kDraws10);
    QTRY_COMPARE(rowCount(window), 7);
    QCOMPARE(cellText(window, 2, 0), QStringLiteral("01.02"));
    watched.settle();
    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    // Confirming warns as before.
    f.click("Button1");
    QCOMPARE(f.watcher.boxes.size(), size_t(2));
}

void TestFollow::rejectedLayout_isWarnedOnceWhenItsFileChangesUnderTheWarning_data() {
    QTest::addColumn<bool>("byAdding");
    QTest::newRow("a draw added through the bar") << true;
    QTest::newRow("the editor saves while the warning is up") << false;
}

// The warning stands open until the watcher has told of the change: the reload that
// change asks for comes after the cycle of the box, and it is as quiet as any other.
void TestFollow::rejectedLayout_isWarnedOnceWhenItsFileChangesUnderTheWarning() {
    QFETCH(bool, byAdding);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    confirmRejectedLayout(f);
    if (QTest::currentTestFailed()) return;
    Watched watched(window, f.data);
    watched.settle();

    QSignalSpy told(watched.watcher, &DrawFileWatcher::changed);
    f.watcher.whileBoxOpen = [&](QMessageBox&) {
        if (!told.isEmpty()) return;
        if (!byAdding) f.data.write("10.dat", QByteArray("2024004 10\r\n") + kDraws10);
        QVERIFY(told.wait(Watched::kPatienceMs));
    };
    if (byAdding) {
        control<QLineEdit>(window, "DrawNumber")->setText(QStringLiteral("10"));
        f.click("DrawAdd");
    } else {
        f.click("Button1");
    }
    QCOMPARE(told.count(), 1);
    QCOMPARE(f.data.read("10.dat"), QByteArray("2024004 10\r\n") + kDraws10);
    QTRY_COMPARE(rowCount(window), 7);
    watched.settle();
    QCOMPARE(f.watcher.boxes.size(), size_t(2));
}

void TestFollow::scrollPosition_isKeptUnlessAtTheNewest_data() {
    QTest::addColumn<bool>("atNewest");
    QTest::newRow("scrolled up: stays") << false;
    QTest::newRow("at the newest draw: shows the new one") << true;
}

void TestFollow::scrollPosition_isKeptUnlessAtTheNewest() {
    QFETCH(bool, atNewest);
    MainFixture f;
    f.writeSettings();
    f.data.write("10.dat", draws(300));
    Tmain_& window = f.start();
    QTRY_COMPARE(rowCount(window), 303);
    QCoreApplication::processEvents();
    TallyGrid* grid = gridOf(window);
    QScrollBar* bar = grid->verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    if (!atNewest) bar->setValue(40);
    const int before = bar->value();

    f.data.write("10.dat", draws(301));
    QTRY_COMPARE(rowCount(window), 304);
    QCoreApplication::processEvents();
    if (atNewest) {
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(bar->value() > before);
        QVERIFY(!grid->cellRect(1, 301).isEmpty());  // the newest draw, 2024301
        QCOMPARE(cellText(window, 0, 301), QStringLiteral("2024301"));
    } else {
        QCOMPARE(bar->value(), before);
        QVERIFY(grid->cellRect(1, 301).isEmpty());
    }
}

// The wait for a burst to end was one for the whole folder: another file saved every
// 100 ms kept the table from following its own for as long as that went on.
void TestFollow::anotherFileSavedAgainAndAgain_doesNotHoldTheReloadBack() {
    MainFixture f;
    f.data.write("set.ini", kSettings10);
    f.data.write("10.dat", kDraws10);
    Tmain_& window = f.start();
    QTRY_COMPARE(rowCount(window), 6);
    int saves = 0;
    QTimer other;
    connect(&other, &QTimer::timeout, [&] { f.data.write("36.dat", draws(++saves)); });
    other.start(100);
    f.data.write("10.dat", QByteArray("2024004 10\r\n") + kDraws10);
    QTRY_COMPARE(rowCount(window), 7);
    QVERIFY(other.isActive());
    QVERIFY(f.watcher.boxes.empty());
}

// Qt knows paths by text: a folder named in GBK cannot be given to its watcher, so the
// file's stamp is followed on a timer, by the path's own bytes.
void TestFollow::dataFolderNamedInGbk_isFollowedByItsStamp() {
    DataFolder root;
    const std::filesystem::path data = root.fsPath() / "\xca\xfd\xbe\xdd";  // "数据" in GBK
    std::filesystem::create_directory(data);
    std::ofstream(data / "set.ini", std::ios::binary) << kSettings10.toStdString();
    std::ofstream(data / "10.dat", std::ios::binary) << kDraws10.toStdString();
    {
        BoxWatcher watcher;
        Tmain_ window(ravelo::systemEnv(), data);
        window.resize(900, 500);
        window.show();
        QTRY_COMPARE(rowCount(window), 6);
        const auto* follower = window.findChild<DrawFileWatcher*>();
        QVERIFY(follower && follower->polling());
        std::ofstream(data / "10.dat", std::ios::binary)
            << "2024004 10\r\n" + kDraws10.toStdString();
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(window), 7, 3 * DrawFileWatcher::kPollMs);
        QVERIFY(watcher.boxes.empty());
    }
    std::filesystem::remove_all(data);
}

namespace {

// A watcher whose system refuses every watch, as one whose watches are used up does.
struct RefusingWatcher : DrawFileWatcher {
    using DrawFileWatcher::DrawFileWatcher;
    bool addWatch(const QString&) override { return false; }
};

}  // namespace

void TestFollow::refusedWatch_fallsBackToTheStamp_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("saved in place") << "in place";
    QTest::newRow("saved by rename") << "rename";
}

void TestFollow::refusedWatch_fallsBackToTheStamp() {
    QFETCH(QString, change);
    DataFolder data;
    data.write("10.dat", kDraws10);
    const std::filesystem::path file = data.fsPath() / "10.dat";
    RefusingWatcher follower(ravelo::systemEnv());
    QSignalSpy changed(&follower, &DrawFileWatcher::changed);
    follower.follow(file, ravelo::systemEnv().stamp(file));
    QVERIFY(follower.polling());
    const QByteArray four = QByteArray("2024004 10\r\n") + kDraws10;
    if (change == "rename") {
        saveByRename(data, "10.dat", four);
    } else {
        data.write("10.dat", four);
    }
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 3 * DrawFileWatcher::kPollMs);
    // Told once: the stamp it was told with is the one it now follows.
    QTest::qWait(DrawFileWatcher::kPollMs + DrawFileWatcher::kQuietMs);
    QCOMPARE(changed.count(), 1);
}

RAVELO_UI_TEST_MAIN(TestFollow)
#include "follow_test.moc"
