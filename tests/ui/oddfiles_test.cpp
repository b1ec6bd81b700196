// The window over files that are not what they seem, and errors that are not ours: what
// the user sees is the defaults and a box that says what failed in words.
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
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

QTEST_MAIN(TestOddFiles)
#include "oddfiles_test.moc"
