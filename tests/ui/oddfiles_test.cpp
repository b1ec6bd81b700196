// The window over files that are not what they seem, and errors that are not ours: what
// the user sees is the defaults and a box that says what failed in words.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QProcess>
#include <QThreadPool>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "support/fakeenv.h"
#include "uitest.h"

using namespace uitest;
namespace fs = std::filesystem;

class TestOddFiles : public QObject {
    Q_OBJECT

private slots:
    void unreadableSettings_showTheDefaultsAndRefuseTheWrite_data();
    void unreadableSettings_showTheDefaultsAndRefuseTheWrite();
    void errorsNotOurs_areShownInWords_data();
    void errorsNotOurs_areShownInWords();
    void dataFolderNamedInGbk_isUsedByItsOwnBytes();
    void dataFolderNamedInGbk_openButtonSaysItCannot();
    void settingsReadError_isToldAndKeepsTheFileUntilConfirmed_data();
    void settingsReadError_isToldAndKeepsTheFileUntilConfirmed();
    void copyThatCannotBeHeld_isRefusedWithTheBox();
    void paintingThatFails_isToldOnceAfterwards();
};

void TestOddFiles::unreadableSettings_showTheDefaultsAndRefuseTheWrite_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

// Reading such a set.ini once gave a box saying only "std::bad_alloc", empty fields, or a
// window that never appeared.
void TestOddFiles::unreadableSettings_showTheDefaultsAndRefuseTheWrite() {
    QFETCH(QString, kind);
    DataFolder data;
    data.write("10.dat", "2024001 01\r\n");
    const fs::path ini = data.fsPath() / "set.ini";
    if (kind == "zero") fs::create_symlink("/dev/zero", ini);
    if (kind == "fifo") QCOMPARE(::mkfifo(ini.c_str(), 0644), 0);
    if (kind == "folder") fs::create_directory(ini);

    InLanguage english("en_US");
    BoxWatcher watcher;
    Tmain_ window(ravelo::systemEnv(), data.fsPath());
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit1")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit2")->text(), QStringLiteral("5"));
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit3")->text(), QStringLiteral("2"));
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.boxes[0].text,
             QStringLiteral("Unable to write to ") + QString::fromStdString(ini.string()));
    QCOMPARE(rowCount(window), 2);
    QVERIFY(!fs::exists(data.fsPath() / ".dat"));
    if (kind == "zero") QCOMPARE(fs::read_symlink(ini), fs::path("/dev/zero"));
}

void TestOddFiles::errorsNotOurs_areShownInWords_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("shown");
    QTest::newRow("out of memory, en_US")
        << "en_US"
        << "bad_alloc"
        << "Not enough memory to finish the operation; it was stopped.";
    QTest::newRow("library error, en_US")
        << "en_US"
        << "length_error"
        << "The operation was stopped by an unexpected error (basic_string::_M_create).";
    QTest::newRow("out of memory, zh_CN") << "zh_CN"
                                          << "bad_alloc"
                                          << "内存不足，操作未能完成，已停止。";
    QTest::newRow("library error, zh_CN") << "zh_CN"
                                          << "length_error"
                                          << "操作因意外错误而停止（basic_string::_M_create）。";
    QTest::newRow("out of memory, zh_TW") << "zh_TW"
                                          << "bad_alloc"
                                          << "記憶體不足，操作未能完成，已停止。";
}

void TestOddFiles::errorsNotOurs_areShownInWords() {
    QFETCH(QString, locale);
    QFETCH(QString, thrown);
    QFETCH(QString, shown);
    InLanguage language(locale);
    DataFolder data;
    ravelo::testing::FakeEnv env;
    env.beforeCreate = [&](const fs::path&) {
        if (thrown == "bad_alloc") throw std::bad_alloc();
        throw std::length_error("basic_string::_M_create");
    };
    BoxWatcher watcher;
    Tmain_ window(env, data.fsPath());
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.boxes[0].caption, QStringLiteral("Ravelo"));
    QCOMPARE(watcher.boxes[0].text, shown);
}

// An archive unpacked from Chinese Windows gives folder names in GBK, which are no valid
// UTF-8: the path keeps its bytes, so the files there are the ones read and made.
void TestOddFiles::dataFolderNamedInGbk_isUsedByItsOwnBytes() {
    DataFolder root;
    const fs::path data = root.fsPath() / "\xca\xfd\xbe\xdd";  // "数据" in GBK
    fs::create_directory(data);
    ravelo::testing::writeSettings(data / "set.ini", {"12", "6", "2", ravelo::Order::Sequential});
    std::ofstream(data / "12.dat") << "2024002 03\r\n2024001 01\r\n";

    BoxWatcher watcher;
    Tmain_ window(ravelo::systemEnv(), data);
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 5);
    QVERIFY(watcher.boxes.empty());
    QCOMPARE(cellText(window, 1, 2), QStringLiteral("03"));
    QCOMPARE(std::distance(fs::directory_iterator(root.fsPath()), fs::directory_iterator()), 1);
}

// The open dialog knows folders by text only; in a folder whose name is not valid text it
// would show another folder, so the button says so instead and opens nothing.
void TestOddFiles::dataFolderNamedInGbk_openButtonSaysItCannot() {
    DataFolder root;
    const fs::path data = root.fsPath() / "\xca\xfd\xbe\xdd";  // "数据" in GBK
    fs::create_directory(data);
    std::ofstream(data / "set.ini") << "[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\n";
    std::ofstream(data / "10.dat") << "2024001 01\r\n";

    BoxWatcher watcher;
    int dialogs = 0;
    watcher.onDialog = [&](QDialog&) { ++dialogs; };
    Tmain_ window(ravelo::systemEnv(), data);
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 4);
    control<QAbstractButton>(window, "btn_open")->click();
    QCOMPARE(watcher.boxes.size(), std::size_t(1));
    QVERIFY2(watcher.boxes[0].text.startsWith(QStringLiteral("无法打开文件对话框")),
             qPrintable(watcher.boxes[0].text));
    QCOMPARE(dialogs, 0);
    fs::remove_all(data);
}

void TestOddFiles::settingsReadError_isToldAndKeepsTheFileUntilConfirmed_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");      // part of the box's text at start
    QTest::addColumn<bool>("confirmStores");  // the user's own "确定" writes set.ini
    QTest::newRow("I/O error on the first read") << "io"
                                                 << "Input/output error" << true;
    QTest::newRow("no permission to read") << "permission"
                                           << "Permission denied" << false;
    QTest::newRow("larger than the memory free") << "memory"
                                                 << "MB" << false;
}

// One failed read of set.ini cost the stored grouping: the start's cycle stored the
// defaults over 36 as 6 × 6.
void TestOddFiles::settingsReadError_isToldAndKeepsTheFileUntilConfirmed() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(bool, confirmStores);
    DataFolder data;
    QByteArray stored = "; mine\r\n[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n";
    if (fault == "memory") stored += QByteArray(40000, ';');
    data.write("set.ini", stored);
    data.write("10.dat", "2024001 01\r\n");
    data.write("36.dat", "2024001 01\r\n");
    const fs::path ini = data.fsPath() / "set.ini";
    ravelo::testing::FakeEnv env;
    int failures = fault == "io" ? 1 : 1000;
    if (fault == "memory") {
        env.reportFreeMemory(100000);
    } else {
        env.beforeRead = [&](const fs::path& path) {
            if (path != ini || failures == 0) return;
            --failures;
            throw ravelo::FileOpenError(path.string(), reason.toStdString());
        };
    }

    BoxWatcher watcher;
    Tmain_ window(env, data.fsPath());
    QCOMPARE(watcher.boxes.size(), std::size_t(0));  // shown once the loop runs
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit1")->text(), QStringLiteral("10"));
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 4);  // 10.dat under the defaults
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QVERIFY2(watcher.boxes[0].text.contains(reason), qPrintable(watcher.boxes[0].text));
    QVERIFY(watcher.boxes[0].text.contains(QString::fromStdString(ini.string())));
    QCOMPARE(data.read("set.ini"), stored);
    // A resize runs the cycle from code: still nothing stored.
    window.resize(950, 520);
    QTRY_COMPARE(window.tally().width(), 950);
    QCOMPARE(data.read("set.ini"), stored);

    control<QAbstractButton>(window, "Button1")->click();
    if (confirmStores) {
        QCOMPARE(watcher.boxes.size(), std::size_t(1));
        QVERIFY(data.read("set.ini").startsWith("; mine\r\n[Ravelo]\r\nX=10\r\nMode_1=5\r\n"));
    } else {
        // It still cannot be read whole, so its lines cannot be kept: refused, in words.
        QCOMPARE(watcher.boxes.size(), std::size_t(2));
        QCOMPARE(watcher.boxes[1].text, errorText(ravelo::IniWriteError(ini.string())));
        QCOMPARE(data.read("set.ini"), stored);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define RAVELO_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVELO_NO_ADDRESS_LIMIT 1
#endif
#endif

// At an address-space limit Ctrl+A, Ctrl+C over a large table threw std::bad_alloc out of
// the event loop and ended the program. The copy must be refused with the box, and the
// window go on with the table as it was. The limit is for good, so the case runs in a
// program of its own: this test program started again for this one case.
void TestOddFiles::copyThatCannotBeHeld_isRefusedWithTheBox() {
#ifdef RAVELO_NO_ADDRESS_LIMIT
    QSKIP("AddressSanitizer reserves more address space than any limit allows");
#else
    constexpr const char* kChild = "RAVELO_ADDRESS_LIMIT_CASE";
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("copyThatCannotBeHeld_isRefusedWithTheBox")});
        QVERIFY(child.waitForFinished(240000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        return;
    }
    DataFolder data;
    data.write("set.ini", "[Ravelo]\r\nX=50\r\nMode_1=50\r\nMode_2=1\r\nR1=1\r\n");
    QByteArray draws;
    for (int k = 400000; k >= 1; --k)
        draws += QByteArray::number(2000000 + k) + ' ' +
                 QByteArray::number(k % 50 + 1).rightJustified(2, '0') + "\n";
    data.write("50.dat", draws);
    BoxWatcher watcher;
    Tmain_ window(ravelo::systemEnv(), data.fsPath());
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 400003);
    const QList<QStringList> before = {rowTexts(window, 1), rowTexts(window, 400002)};
    TallyGrid* grid = gridOf(window);
    grid->setFocus();
    grid->selectAll();
    // Qt paints large areas on a pool of threads and waits for ever for one it cannot
    // start, which is Qt's own and beyond any handler: the pool is made before the limit,
    // one thread that never expires, so that no painting needs another one under it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    for (int i = 0; i < 2; ++i) QVERIFY(!window.grab().isNull());
    // What the process has mapped and 96 MB more: the text of 400 000 × 51 cells needs
    // about 120 MB, and what is left once it is refused must still hold the stacks of the
    // threads Qt paints with (Qt waits for ever for a painting thread it cannot start).
    std::ifstream status("/proc/self/status");
    long vmKiB = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) vmKiB = std::stol(line.substr(7));
    const rlim_t limit = static_cast<rlim_t>(vmKiB + 96 * 1024) * 1024;
    const rlimit address{limit, limit};
    QCOMPARE(::setrlimit(RLIMIT_AS, &address), 0);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.boxes[0].text, unexpectedErrorText(std::bad_alloc()));
    QCOMPARE(rowCount(window), 400003);
    QCOMPARE((QList<QStringList>{rowTexts(window, 1), rowTexts(window, 400002)}), before);
    // And it goes on: a confirm runs, and whether its reload fits into what is left or is
    // refused in words, the table is there as it was.
    control<QAbstractButton>(window, "Button1")->click();
    QCOMPARE(rowCount(window), 400003);
    QCOMPARE((QList<QStringList>{rowTexts(window, 1), rowTexts(window, 400002)}), before);
    QVERIFY(watcher.boxes.size() <= 2);
    if (watcher.boxes.size() == 2) {
        QVERIFY2(watcher.boxes[1].text.contains(QStringLiteral("50.dat")),
                 qPrintable(watcher.boxes[1].text));
    }
#endif
}

// A cell that cannot be painted is left as it was, and the box comes once the painting is
// over: no error escapes into the event loop, and a burst of them gives one box.
void TestOddFiles::paintingThatFails_isToldOnceAfterwards() {
    DataFolder data;
    data.write("set.ini", uitest::kSettings10);
    data.write("10.dat", uitest::kDraws10);
    BoxWatcher watcher;
    Tmain_ window(ravelo::systemEnv(), data.fsPath());
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 6);
    TallyGrid* grid = gridOf(window);
    int painted = 0;
    grid->setCellPainter([&](QPainter&, const QRect&, int, int) {
        ++painted;
        throw std::bad_alloc();
    });
    const QImage shown = grid->grab().toImage();
    QVERIFY(!shown.isNull());
    QVERIFY2(painted > 1, qPrintable(QString::number(painted)));
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    QCOMPARE(watcher.boxes[0].text, unexpectedErrorText(std::bad_alloc()));
    QCOMPARE(rowCount(window), 6);
}

RAVELO_UI_TEST_MAIN(TestOddFiles)
#include "oddfiles_test.moc"
