// What a first start gets: the data folder chosen beside the executable or in the
// user's data location (made once, with the sample, never overwriting), the sample's
// table from that folder, and the window icon from the program's drawing.
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "appicon.h"
#include "datafolder.h"
#include "uitest.h"

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
Q_DECLARE_METATYPE(Files)

namespace {

void writeFiles(const fs::path& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

Files readFiles(const fs::path& folder) {
    Files files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        std::ifstream in(file.path(), std::ios::binary);
        files[file.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

QByteArray sourceFile(const char* name) {
    QFile in(QStringLiteral(RAVELO_SOURCE_DATA "/") + QLatin1String(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// An installed tree: prefix/bin for the executable, prefix/share/ravelo for the sample,
// and the user's data home, all inside one temporary folder.
struct Installed {
    QTemporaryDir root;
    fs::path bin() const { return fs::path(root.path().toStdString()) / "prefix/bin"; }
    fs::path sample() const { return fs::path(root.path().toStdString()) / "prefix/share/ravelo"; }
    fs::path dataHome() const { return fs::path(root.path().toStdString()) / "home/share"; }
    fs::path userFolder() const { return dataHome() / "Ravelo"; }
    Installed() {
        fs::create_directories(bin());
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome().string()));
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // As the program names itself, which names the user's folder.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Ravelo")); }
    void dataFolder_choosesAndPrepares_data();
    void dataFolder_choosesAndPrepares();
    void firstStart_showsTheSampleTable();
    void windowIcon_hasEveryRenderedSize();
};

void TestStartup::dataFolder_choosesAndPrepares_data() {
    QTest::addColumn<bool>("besideExists");
    QTest::addColumn<Files>("beside");
    QTest::addColumn<bool>("userExists");
    QTest::addColumn<Files>("user");
    QTest::addColumn<Files>("sample");
    QTest::addColumn<bool>("usesBeside");
    QTest::addColumn<Files>("userAfter");

    const Files sample{{"36.dat", "2024001 07\r\n"}, {"set.ini", "[Ravelo]\r\nX=36\r\n"}};
    const Files mine{{"36.dat", "mine"}, {"set.ini", "[Ravelo]\r\nX=10\r\n"}, {"20.dat", "x"}};
    QTest::newRow("portable copy keeps its folder, makes nothing")
        << true << mine << false << Files{} << sample << true << Files{};
    QTest::newRow("empty folder beside is still the portable one")
        << true << Files{} << false << Files{} << sample << true << Files{};
    QTest::newRow("installed first start gets the sample")
        << false << Files{} << false << Files{} << sample << false << sample;
    QTest::newRow("installed later start replaces nothing")
        << false << Files{} << true << mine << sample << false << mine;
    QTest::newRow("user folder emptied by the user stays empty")
        << false << Files{} << true << Files{} << sample << false << Files{};
    QTest::newRow("missing sample still makes the folder")
        << false << Files{} << false << Files{} << Files{} << false << Files{};
}

void TestStartup::dataFolder_choosesAndPrepares() {
    QFETCH(bool, besideExists);
    QFETCH(Files, beside);
    QFETCH(bool, userExists);
    QFETCH(Files, user);
    QFETCH(Files, sample);
    QFETCH(bool, usesBeside);
    QFETCH(Files, userAfter);

    const Installed tree;
    if (besideExists) writeFiles(tree.bin() / "data", beside);
    if (userExists) writeFiles(tree.userFolder(), user);
    if (!sample.empty()) writeFiles(tree.sample(), sample);

    const fs::path chosen = dataFolder(ravelo::systemEnv(), tree.bin());
    QCOMPARE(
        QString::fromStdString(chosen.string()),
        QString::fromStdString((usesBeside ? tree.bin() / "data" : tree.userFolder()).string()));
    QCOMPARE(fs::exists(tree.userFolder()), !usesBeside);
    QCOMPARE(readFiles(tree.userFolder()), userAfter);
    QCOMPARE(readFiles(tree.bin() / "data"), beside);
    QCOMPARE(readFiles(tree.sample()), sample);
}

void TestStartup::firstStart_showsTheSampleTable() {
    const Installed tree;
    writeFiles(tree.sample(), {{"36.dat", sourceFile("36.dat").toStdString()},
                               {"set.ini", sourceFile("set.ini").toStdString()}});
    const fs::path folder = dataFolder(ravelo::systemEnv(), tree.bin());

    uitest::BoxWatcher watcher;
    Tmain_ window(ravelo::systemEnv(), folder);
    window.resize(900, 500);
    window.show();
    QVERIFY(watcher.boxes.empty());
    // 36 as 6 groups of 6 in interval order, over every draw of the sample.
    QCOMPARE(uitest::control<QLineEdit>(window, "LabeledEdit1")->text(), QStringLiteral("36"));
    QVERIFY(uitest::control<QRadioButton>(window, "RButton2")->isChecked());
    QCOMPARE(uitest::colCount(window), 8);
    QCOMPARE(uitest::cellText(window, 2, 0), QStringLiteral("01.07.13.19.25.31"));
    QCOMPARE(uitest::cellText(window, 7, 0), QStringLiteral("06.12.18.24.30.36"));
    QCOMPARE(uitest::rowCount(window), sourceFile("36.dat").count('\n') + 3);
    // The cycle found the settings as stored and made no draw file of its own.
    QCOMPARE(QByteArray::fromStdString(readFiles(folder).at("set.ini")), sourceFile("set.ini"));
    QCOMPARE(readFiles(folder).size(), std::size_t{2});
}

void TestStartup::windowIcon_hasEveryRenderedSize() {
    const QIcon icon = appIcon();
    QCOMPARE(icon.availableSizes(),
             (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    // The drawing's header band is the table's header blue.
    const QImage big = icon.pixmap(QSize(256, 256)).toImage();
    QCOMPARE(big.pixelColor(128, 64), QColor(0, 102, 204));
}

RAVELO_UI_TEST_MAIN(TestStartup)
#include "startup_test.moc"
