// The program's command line, run as a user runs it: the options that print and end it
// need no display; an unknown one ends with the usage on standard error; and without a
// display that can be reached the program says so in one line instead of aborting.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Environment = QHash<QString, QString>;

struct Run {
    int status = -1;
    QProcess::ExitStatus how = QProcess::CrashExit;
    QString out, err;
};

// The program in an environment without any display, or with the one given.
Run run(const QStringList& arguments, const Environment& display = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    for (auto it = display.cbegin(); it != display.cend(); ++it)
        environment.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(RAVELO_PROGRAM));
    process.setArguments(arguments);
    process.start();
    Run result;
    if (!process.waitForFinished(60000)) return result;
    result.status = process.exitCode();
    result.how = process.exitStatus();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void printingOptions_needNoDisplay_data();
    void printingOptions_needNoDisplay();
    void wrongArguments_giveTheUsage_data();
    void wrongArguments_giveTheUsage();
    void noDisplay_saysSoInOneLine_data();
    void noDisplay_saysSoInOneLine();
};

void TestCommandLine::printingOptions_needNoDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed");  // what standard output holds, among the rest
    const QStringList usage{"--help", "--version", "Usage:"};
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    QTest::newRow("--help-all lists Qt's options")
        << QStringList{"--help-all"} << (usage + QStringList{"--platform <name>", "--style"});
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{"Ravelo " RAVELO_VERSION};
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{"Ravelo " RAVELO_VERSION};
    QTest::newRow("Qt's own option before --version")
        << QStringList{"-platform", "offscreen", "--version"}
        << QStringList{"Ravelo " RAVELO_VERSION};
}

void TestCommandLine::printingOptions_needNoDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);
    const Run result = run(arguments);
    QCOMPARE(result.how, QProcess::NormalExit);
    QCOMPARE(result.status, 0);
    for (const QString& text : printed) QVERIFY2(result.out.contains(text), qPrintable(result.out));
    QCOMPARE(result.err, QString());
    if (arguments.contains("--version") || arguments.contains("-v"))
        QCOMPARE(result.out, QStringLiteral("Ravelo " RAVELO_VERSION "\n"));
    else
        QVERIFY(!result.out.contains("--platform") || arguments.contains("--help-all"));
}

void TestCommandLine::wrongArguments_giveTheUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");  // what the first line names
    QTest::newRow("unknown long option") << QStringList{"--frobnicate"} << "frobnicate";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "'x'";
    QTest::newRow("unknown option after a good one")
        << QStringList{"--version", "--nope"} << "nope";
    QTest::newRow("Qt's option without its value") << QStringList{"-platform"} << "platform";
    QTest::newRow("a file") << QStringList{"36.dat"} << "36.dat";
    QTest::newRow("two files") << QStringList{"a.dat", "b c.dat"} << "a.dat b c.dat";
}

void TestCommandLine::wrongArguments_giveTheUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Run result = run(arguments);
    QCOMPARE(result.how, QProcess::NormalExit);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    const QString first = result.err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.startsWith("ravelo: ") && first.contains(named), qPrintable(result.err));
    QVERIFY2(result.err.contains("Usage:") && result.err.contains("--help"),
             qPrintable(result.err));
}

void TestCommandLine::noDisplay_saysSoInOneLine_data() {
    QTest::addColumn<Environment>("display");
    QTest::addColumn<QString>("named");
    // A display number no server here listens on: its socket is not there.
    int unused = 917;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused))) ++unused;
    const QString x = QStringLiteral(":%1").arg(unused);
    QTest::newRow("no DISPLAY at all") << Environment{} << "DISPLAY";
    QTest::newRow("DISPLAY without a server") << Environment{{"DISPLAY", x}} << x;
    QTest::newRow("-display without a server")
        << Environment{{"RAVELO_ARGUMENTS", "-display " + x}} << x;
    QTest::newRow("Wayland asked for, not there")
        << Environment{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "nowhere-0"}}
        << "nowhere-0";
}

void TestCommandLine::noDisplay_saysSoInOneLine() {
    QFETCH(Environment, display);
    QFETCH(QString, named);
    QTemporaryDir home;  // should it start after all, nothing of the user's is touched
    display.insert(QStringLiteral("HOME"), home.path());
    display.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
    QStringList arguments;
    if (display.contains("RAVELO_ARGUMENTS"))
        arguments = display.take("RAVELO_ARGUMENTS").split(QLatin1Char(' '));
    const Run result = run(arguments, display);
    QCOMPARE(result.how, QProcess::NormalExit);  // not Qt's abort
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.endsWith(QLatin1Char('\n')) && result.err.count(QLatin1Char('\n')) == 1,
             qPrintable(result.err));
    QVERIFY2(result.err.startsWith("ravelo: ") && result.err.contains(named),
             qPrintable(result.err));
    QVERIFY2(!result.err.contains("Reinstalling"), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "commandline_test.moc"
