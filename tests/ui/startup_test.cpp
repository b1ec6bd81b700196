// What a first start gets: the data folder chosen beside the executable or in the
// user's data location (made once, with the sample, never overwriting), the sample's
// table from that folder, and the window icon from the program's drawing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <QRadioButton>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "appicon.h"
#include "datafolder.h"
#include "support/fakeenv.h"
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
    // QTemporaryDir goes by text, so it cannot remove names that are not UTF-8.
    ~Installed() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root.path().toStdString(), ec))
            fs::remove_all(entry.path(), ec);
    }
};

// Every name below the folder with the bytes of its files, folders marked; nothing when
// it is missing.
Files tree(const fs::path& folder) {
    Files files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory()) {
            files[name + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

constexpr const char* kUnset = "<unset>";

// Runs the start-up's choice of the data folder in a forked child, with these variables
// (kUnset: not set) and working folder, and whatever the child's `prepare` does first.
// Returns the folder chosen, or "error: " and the message of the box.
std::string startInChild(const QByteArray& xdg, const QByteArray& home, const fs::path& cwd,
                         const fs::path& bin, const std::function<void()>& prepare = {}) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const auto set = [](const char* name, const QByteArray& value) {
            if (value == kUnset) {
                ::unsetenv(name);
            } else {
                ::setenv(name, value.constData(), 1);
            }
        };
        set("XDG_DATA_HOME", xdg);
        set("HOME", home);
        std::string result;
        if (::chdir(cwd.c_str()) != 0) ::_exit(2);
        if (prepare) prepare();
        try {
            result = dataFolder(ravelo::systemEnv(), bin).native();
        } catch (const std::exception& error) {
            result = std::string("error: ") + error.what();
        }
        const bool written =
            ::write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string result;
    char chunk[4096];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return result;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // As the program names itself, which names the user's folder.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Ravelo")); }
    void dataFolder_choosesAndPrepares_data();
    void dataFolder_choosesAndPrepares();
    void firstStart_showsTheSampleTable();
    void userFolder_comesFromTheEnvironmentAsBytes_data();
    void userFolder_comesFromTheEnvironmentAsBytes();
    void firstStart_onAFullDisk_leavesNothing();
    void firstStart_withAnUnreadableSample_leavesNothing();
    void twoFirstStartsAtOnce_endWithTheSample();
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

void TestStartup::userFolder_comesFromTheEnvironmentAsBytes_data() {
    QTest::addColumn<QByteArray>("xdg");     // below the test's root when not kUnset or relative
    QTest::addColumn<QByteArray>("home");    // the same
    QTest::addColumn<QByteArray>("chosen");  // below the root; empty: refused with a box

    const QByteArray gbk = "\xca\xfd\xbe\xdd";  // "数据" in GBK, not UTF-8
    QTest::newRow("no HOME and no XDG_DATA_HOME: refused")
        << QByteArray(kUnset) << QByteArray(kUnset) << QByteArray();
    QTest::newRow("empty HOME: refused") << QByteArray(kUnset) << QByteArray("") << QByteArray();
    QTest::newRow("relative HOME: refused")
        << QByteArray(kUnset) << QByteArray("home") << QByteArray();
    QTest::newRow("relative XDG_DATA_HOME is ignored for HOME")
        << QByteArray("share") << QByteArray("/home") << QByteArray("/home/.local/share/Ravelo");
    QTest::newRow("relative XDG_DATA_HOME and no HOME: refused")
        << QByteArray("share") << QByteArray(kUnset) << QByteArray();
    QTest::newRow("absolute XDG_DATA_HOME comes first")
        << QByteArray("/data") << QByteArray("/home") << QByteArray("/data/Ravelo");
    QTest::newRow("XDG_DATA_HOME in GBK stays those bytes")
        << QByteArray("/" + gbk) << QByteArray("/home") << QByteArray("/" + gbk + "/Ravelo");
    QTest::newRow("HOME in GBK stays those bytes")
        << QByteArray(kUnset) << QByteArray("/" + gbk)
        << QByteArray("/" + gbk + "/.local/share/Ravelo");
}

void TestStartup::userFolder_comesFromTheEnvironmentAsBytes() {
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, chosen);

    const Installed installed;
    const fs::path root = installed.root.path().toStdString();
    writeFiles(installed.sample(), {{"36.dat", "2024001 07\r\n"}, {"set.ini", "[Ravelo]\r\n"}});
    const fs::path cwd = root / "cwd";
    fs::create_directories(cwd);
    const auto below = [&](const QByteArray& value) {
        return value.startsWith('/') ? QByteArray::fromStdString(root.native()) + value : value;
    };
    const Files before = tree(root);
    const bool rootHadOne = fs::exists("/.local/share/Ravelo");

    const std::string result = startInChild(below(xdg), below(home), cwd, installed.bin());
    if (chosen.isEmpty()) {
        QVERIFY2(result.rfind("error: ", 0) == 0, result.c_str());
        QVERIFY(result.find("XDG_DATA_HOME") != std::string::npos);
        QCOMPARE(tree(root), before);
    } else {
        QCOMPARE(QByteArray::fromStdString(result), below(chosen));
        const fs::path folder = result;
        QCOMPARE(readFiles(folder).size(), std::size_t{2});
        // Nothing else appeared: no folder named in replacement characters, none in cwd.
        Files after = tree(root);
        for (fs::path made = folder; made != root; made = made.parent_path()) {
            const std::string name = made.lexically_relative(root).string();
            after.erase(name + "/");
            after.erase(name + "/36.dat");
            after.erase(name + "/set.ini");
        }
        QCOMPARE(after, before);
    }
    QCOMPARE(fs::exists("/.local/share/Ravelo"), rootHadOne);
}

void TestStartup::firstStart_onAFullDisk_leavesNothing() {
    // The disk takes 12 288 bytes and no more; the sample's 36.dat is larger.
    const Installed installed;
    const fs::path root = installed.root.path().toStdString();
    writeFiles(installed.sample(), {{"36.dat", sourceFile("36.dat").toStdString()},
                                    {"set.ini", sourceFile("set.ini").toStdString()}});
    QVERIFY(sourceFile("36.dat").size() > 12288);
    const std::string result =
        startInChild(QByteArray::fromStdString(installed.dataHome().native()), kUnset, root,
                     installed.bin(), [] {
                         std::signal(SIGXFSZ, SIG_IGN);
                         const rlimit disk{12288, 12288};
                         ::setrlimit(RLIMIT_FSIZE, &disk);
                     });
    QVERIFY2(result.rfind("error: Cannot create file", 0) == 0, result.c_str());
    QVERIFY2(result.find("36.dat") != std::string::npos, result.c_str());
    // The data home was made for it, but holds nothing: no cut sample, no temporary.
    QCOMPARE(tree(installed.dataHome()), Files{});
}

void TestStartup::firstStart_withAnUnreadableSample_leavesNothing() {
    const Installed installed;
    writeFiles(installed.sample(), {{"36.dat", "2024001 07\r\n"}, {"set.ini", "[Ravelo]\r\n"}});
    ravelo::testing::FakeEnv env;
    env.beforeRead = [](const fs::path& path) {
        if (path.filename() == "set.ini") {
            throw ravelo::FileOpenError(path.string(), "Input/output error");
        }
    };
    QVERIFY_THROWS_EXCEPTION(ravelo::FileOpenError, dataFolder(env, installed.bin()));
    QVERIFY(!fs::exists(installed.userFolder()));
}

void TestStartup::twoFirstStartsAtOnce_endWithTheSample() {
    const Files sample{{"36.dat", sourceFile("36.dat").toStdString()},
                       {"set.ini", sourceFile("set.ini").toStdString()}};
    // The two meet at the same moment often enough over a few rounds.
    for (int round = 0; round < 10; ++round) {
        const Installed installed;
        writeFiles(installed.sample(), sample);
        int go[2];
        QVERIFY(::pipe(go) == 0);
        const auto waitForGo = [&] {
            char c;
            ::close(go[1]);
            if (::read(go[0], &c, 1) < 0) ::_exit(3);
        };
        std::string results[2];
        pid_t starter[2];
        int pipes[2][2];
        for (int i = 0; i < 2; ++i) {
            QVERIFY(::pipe(pipes[i]) == 0);
            std::fflush(nullptr);
            starter[i] = ::fork();
            if (starter[i] == 0) {
                ::close(pipes[i][0]);
                waitForGo();
                // What the window's first cycle would find the moment the choice is made.
                std::string r;
                try {
                    const fs::path folder = dataFolder(ravelo::systemEnv(), installed.bin());
                    r = folder.native();
                    for (const auto& [name, bytes] : readFiles(folder))
                        r += "\n" + name + " " + std::to_string(bytes.size());
                } catch (const std::exception& e) {
                    r = std::string("error: ") + e.what();
                }
                const bool ok = ::write(pipes[i][1], r.data(), r.size()) == ssize_t(r.size());
                ::_exit(ok ? 0 : 1);
            }
            ::close(pipes[i][1]);
        }
        ::close(go[0]);
        ::close(go[1]);  // both go now
        for (int i = 0; i < 2; ++i) {
            char chunk[4096];
            for (ssize_t n; (n = ::read(pipes[i][0], chunk, sizeof chunk)) > 0;)
                results[i].append(chunk, n);
            ::close(pipes[i][0]);
            int status = 0;
            ::waitpid(starter[i], &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            QCOMPARE(QString::fromStdString(results[i]),
                     QString::fromStdString(installed.userFolder().string()) +
                         QStringLiteral("\n36.dat %1\nset.ini %2")
                             .arg(sample.at("36.dat").size())
                             .arg(sample.at("set.ini").size()));
        }
        QCOMPARE(tree(installed.dataHome()), (Files{{"Ravelo/", ""},
                                                    {"Ravelo/36.dat", sample.at("36.dat")},
                                                    {"Ravelo/set.ini", sample.at("set.ini")}}));
    }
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
