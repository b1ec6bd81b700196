// Starting the text editor: which program is found, and that the chosen path reaches it
// as one argument, unchanged. A stand-in editor, a small script that writes down its
// arguments, takes the place of a real one; the environment is emptied around it.
#include "editor.h"

#include <sys/stat.h>

#include <QFileDialog>
#include <QToolButton>

#include "errors.h"
#include "uitest.h"

using namespace uitest;

namespace {

const char* const kEnvironment[] = {"PATH",
                                    "HOME",
                                    "XDG_CONFIG_HOME",
                                    "XDG_DATA_HOME",
                                    "XDG_CONFIG_DIRS",
                                    "XDG_DATA_DIRS",
                                    "XDG_CURRENT_DESKTOP"};

// Picks a file of the dialog's folder as a user does, by its name, and accepts it.
void choose(QDialog& dialog, const QString& name) {
    // The dialog leaves a name field that has the focus alone.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    static_cast<QFileDialog&>(dialog).selectFile(name);
    dialog.accept();  // QFileDialog's own accept(), through the public QDialog one
}

}  // namespace

class TestEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void argument_reachesEditorUnchanged_data();
    void argument_reachesEditorUnchanged();
    void mimeDefault_isPreferredOverPath();
    void mimeDefault_unusableEntries_fallBackToPath();
    void defaultsList_inDataDirs_isUsed();
    void noEditor_isReported();
    void desktopExec_givesTheCommandLine_data();
    void desktopExec_givesTheCommandLine();
    void desktopEntry_reachesTheEditorAsWritten_data();
    void desktopEntry_reachesTheEditorAsWritten();
    void launcherExitingWithError_isReported();
    void launcherSucceeding_reportsNothing();
    void openDialog_cancelStartsNothing_acceptStartsEditor();
    void openDialog_chosenPathReachesEditor_data();
    void openDialog_chosenPathReachesEditor();
    void openDialog_withoutEditor_showsErrorBox();
    void openDialog_launcherFails_showsErrorBox();

private:
    // An executable script in bin/ that writes its arguments, one a line, to the file it
    // returns, once it has them all.
    QString addStandIn(const QString& name);
    // An executable script in bin/ that says `said` on its error output and exits with code.
    void addFailing(const QString& name, int code, const QByteArray& said);
    void writeFile(const QString& name, const QByteArray& bytes);
    QString dir(const QString& name) const { return env_->filePath(name); }
    static QByteArray readWhenThere(const QString& file);

    std::unique_ptr<QTemporaryDir> env_;
    QHash<QByteArray, QByteArray> saved_;
};

void TestEditor::init() {
    env_ = std::make_unique<QTemporaryDir>();
    QVERIFY(env_->isValid());
    for (const char* name : {"bin", "home", "config", "data", "configdirs", "datadirs", "files"})
        QVERIFY(QDir(env_->path()).mkpath(QLatin1String(name)));
    for (const char* name : kEnvironment) saved_.insert(name, qgetenv(name));
    qputenv("PATH", QFile::encodeName(dir("bin")));
    qputenv("HOME", QFile::encodeName(dir("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir("data")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir("configdirs")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir("datadirs")));
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void TestEditor::cleanup() {
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
    env_.reset();
}

QString TestEditor::addStandIn(const QString& name) {
    const QString script = dir("bin/" + name);
    const QString log = dir("log-" + QString(name).replace(' ', '_'));
    QFile out(script);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(log) +
              ".part' && /bin/mv '" + QFile::encodeName(log) + ".part' '" + QFile::encodeName(log) +
              "'\n");
    out.close();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return log;
}

void TestEditor::addFailing(const QString& name, int code, const QByteArray& said) {
    QFile out(dir("bin/" + name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("#!/bin/sh\necho '" + said + "' >&2\nexit " + QByteArray::number(code) + "\n");
    out.close();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestEditor::writeFile(const QString& name, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(dir(name)).path()));
    QFile out(dir(name));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray TestEditor::readWhenThere(const QString& file) {
    [&] { QTRY_VERIFY(QFile::exists(file)); }();
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void TestEditor::argument_reachesEditorUnchanged_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "36.dat";
    QTest::newRow("spaces") << "my  draws 36.dat";
    QTest::newRow("single quotes") << "it's '36'.dat";
    QTest::newRow("double quotes") << "say \"36\".dat";
    QTest::newRow("semicolon and ampersand") << "a;b&c|d.dat";
    QTest::newRow("command substitution") << "$(touch PWNED) `touch PWNED2`.dat";
    QTest::newRow("variables and globs") << "$HOME ${PATH} *.dat";
    QTest::newRow("chinese") << "号码 数据.dat";
    QTest::newRow("leading dash") << "-n --help.dat";
}

void TestEditor::argument_reachesEditorUnchanged() {
    QFETCH(QString, name);
    const QString log = addStandIn(QStringLiteral("gedit"));
    const QString path = dir("files/" + name);

    startTextEditor(path);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), path + '\n');
    QVERIFY(!QFile::exists(dir("files/PWNED")) && !QFile::exists("PWNED"));
}

void TestEditor::mimeDefault_isPreferredOverPath() {
    addStandIn(QStringLiteral("gedit"));
    const QString log = addStandIn(QStringLiteral("my editor"));
    QFile list(dir("config/mimeapps.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        "[Added Associations]\ntext/plain=other.desktop;\n"
        "[Default Applications]\ntext/html=web.desktop\ntext/plain=standin.desktop;\n");
    list.close();
    QVERIFY(QDir().mkpath(dir("data/applications")));
    QFile entry(dir("data/applications/standin.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=\"" +
                QFile::encodeName(dir("bin/my editor")) + "\" --new-window %F\n");
    entry.close();

    const EditorCommand editor = findTextEditor();
    QCOMPARE(editor.program, dir("bin/my editor"));
    QCOMPARE(editor.argumentsFor("F"), (QStringList{"--new-window", "F"}));
    const QString path = dir("files/a b.dat");
    startTextEditor(path);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), "--new-window\n" + path + '\n');
}

void TestEditor::mimeDefault_unusableEntries_fallBackToPath() {
    addStandIn(QStringLiteral("gedit"));
    addStandIn(QStringLiteral("vim"));
    QFile list(dir("config/mimeapps.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(
        "[Default Applications]\n"
        "text/plain=missing.desktop;vim.desktop;fifo.desktop;gone.desktop\n");
    list.close();
    QVERIFY(QDir().mkpath(dir("data/applications")));
    QFile vim(dir("data/applications/vim.desktop"));
    QVERIFY(vim.open(QIODevice::WriteOnly));
    vim.write("[Desktop Entry]\nExec=vim %F\nTerminal=true\n");
    vim.close();
    QFile gone(dir("data/applications/gone.desktop"));
    QVERIFY(gone.open(QIODevice::WriteOnly));
    gone.write("[Desktop Entry]\nExec=no-such-editor %f\n");
    gone.close();

    QCOMPARE(::mkfifo(QFile::encodeName(dir("data/applications/fifo.desktop")).constData(), 0600),
             0);
    // A FIFO holds no entry, and reading it must not wait for a writer.
    QCOMPARE(findTextEditor().program, dir("bin/gedit"));
}

void TestEditor::defaultsList_inDataDirs_isUsed() {
    const QString log = addStandIn(QStringLiteral("kwrite"));
    addStandIn(QStringLiteral("gedit"));
    QVERIFY(QDir().mkpath(dir("datadirs/applications")));
    QFile list(dir("datadirs/applications/defaults.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/plain=org.kde.kwrite.desktop\n");
    list.close();
    QFile entry(dir("datadirs/applications/org.kde.kwrite.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nExec=kwrite %U\n");
    entry.close();

    const QString path = dir("files/号码.dat");
    startTextEditor(path);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), path + '\n');
}

void TestEditor::noEditor_isReported() {
    QVERIFY(findTextEditor().isNull());
    const QString path = dir("files/36.dat");
    try {
        startTextEditor(path);
        QFAIL("no error");
    } catch (const ravelo::Error& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("无法启动文本编辑器")), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
    }
}

void TestEditor::desktopExec_givesTheCommandLine_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("words");  // the program and its arguments for file F
    const QString F = QStringLiteral("/d/my 36.dat");
    QTest::newRow("program and file") << "gedit %U"
                                      << "" << QStringList{"gedit", F};
    QTest::newRow("no field code: the file goes last") << "mousepad"
                                                       << "" << QStringList{"mousepad", F};
    QTest::newRow("options around the file") << "kate -b %f --x"
                                             << "" << QStringList{"kate", "-b", F, "--x"};
    QTest::newRow("quoted program") << "\"/opt/my editor/ed\"  --new %F"
                                    << "" << QStringList{"/opt/my editor/ed", "--new", F};
    QTest::newRow("escapes inside quotes") << "ed \"a \\\"b\\\" \\$c \\`d\\` \\\\e\" %u"
                                           << "" << QStringList{"ed", "a \"b\" $c `d` \\e", F};
    QTest::newRow("empty quoted argument kept") << "ed \"\" %f"
                                                << "" << QStringList{"ed", "", F};
    QTest::newRow("code inside a word") << "ed --file=%f"
                                        << "" << QStringList{"ed", "--file=" + F};
    QTest::newRow("code inside a word, text after") << "ed --in=%u,rw"
                                                    << "" << QStringList{"ed", "--in=" + F + ",rw"};
    QTest::newRow("list code inside a word") << "ed -f%F"
                                             << "" << QStringList{"ed", "-f" + F};
    QTest::newRow("code inside a quoted word") << "ed \"--file=%f\""
                                               << "" << QStringList{"ed", "--file=" + F};
    QTest::newRow("only the first file code counts") << "ed %f %F --x=%u"
                                                     << "" << QStringList{"ed", F, "--x="};
    QTest::newRow("icon, name and location")
        << "ed %i --class=%c %k"
        << "ed-icon" << QStringList{"ed", "--icon", "ed-icon", "--class=Ed", "/apps/ed.desktop", F};
    QTest::newRow("no icon: %i gives nothing") << "ed %i %f"
                                               << "" << QStringList{"ed", F};
    QTest::newRow("deprecated and unknown codes dropped, %% kept")
        << "ed %d %D %n %N %v %m --name=%%x %z"
        << "" << QStringList{"ed", "--name=%x", F};
    QTest::newRow("percent at the end") << "ed 100%"
                                        << "" << QStringList{"ed", "100%", F};
}

void TestEditor::desktopExec_givesTheCommandLine() {
    QFETCH(QString, exec);
    QFETCH(QString, icon);
    QFETCH(QStringList, words);
    const EditorCommand command =
        commandFromExec(exec, icon, QStringLiteral("Ed"), QStringLiteral("/apps/ed.desktop"));
    QCOMPARE(QStringList{command.program} + command.argumentsFor(QStringLiteral("/d/my 36.dat")),
             words);
}

// The entry as a file, read by the INI layer: its value escapes, quotes and field codes
// reach the editor as a launcher would pass them.
void TestEditor::desktopEntry_reachesTheEditorAsWritten_data() {
    QTest::addColumn<QByteArray>("exec");
    QTest::addColumn<QStringList>("before");  // the arguments ahead of the path
    QTest::addColumn<QString>("prefix");      // what the path's own argument starts with
    QTest::newRow("field code inside a word")
        << QByteArray("ed --file=%f") << QStringList{} << "--file=";
    QTest::newRow("whole value quoted") << QByteArray("\"@my editor\"") << QStringList{} << "";
    QTest::newRow("value escapes") << QByteArray("ed\\s-a\\s%u") << QStringList{"-a"} << "";
    QTest::newRow("field code inside a quoted word")
        << QByteArray("\"@my editor\" \"-o=%f\"") << QStringList{} << "-o=";
}

void TestEditor::desktopEntry_reachesTheEditorAsWritten() {
    QFETCH(QByteArray, exec);
    QFETCH(QStringList, before);
    QFETCH(QString, prefix);
    const QString log = exec.contains('@') ? addStandIn(QStringLiteral("my editor"))
                                           : addStandIn(QStringLiteral("ed"));
    exec.replace("@", QFile::encodeName(dir("bin/")));
    writeFile("config/mimeapps.list", "[Default Applications]\ntext/plain=ed.desktop\n");
    writeFile("data/applications/ed.desktop", "[Desktop Entry]\nExec=" + exec + "\n");
    const QString path = dir("files/a b;$c.dat");
    startTextEditor(path);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)),
             (before + QStringList{prefix + path}).join('\n') + '\n');
}

// xdg-open, the last resort, says by its exit status whether it found an application.
void TestEditor::launcherExitingWithError_isReported() {
    addFailing(QStringLiteral("xdg-open"), 3, "xdg-open: no method available for opening it");
    QCOMPARE(findTextEditor().program, dir("bin/xdg-open"));
    const QString path = dir("files/36.dat");
    QString reported;
    startTextEditor(path, [&](const QString& message) { reported = message; });
    QTRY_VERIFY(!reported.isEmpty());
    QVERIFY2(reported.startsWith(QStringLiteral("无法启动文本编辑器：xdg-open 以代码 3 退出。")),
             qPrintable(reported));
    QVERIFY2(reported.contains(QStringLiteral("no method available")), qPrintable(reported));
    QVERIFY2(reported.contains(path), qPrintable(reported));
}

void TestEditor::launcherSucceeding_reportsNothing() {
    const QString log = addStandIn(QStringLiteral("xdg-open"));
    const QString path = dir("files/36.dat");
    bool reported = false;
    startTextEditor(path, [&](const QString&) { reported = true; });
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), path + '\n');
    QTRY_VERIFY_WITH_TIMEOUT(launchersRunning() == 0, 5000);
    QVERIFY(!reported);
}

void TestEditor::openDialog_cancelStartsNothing_acceptStartsEditor() {
    const QString log = addStandIn(QStringLiteral("gedit"));
    MainFixture f;
    f.data.write("set.ini", kSettings10);
    f.data.write("10.dat", kDraws10);
    Tmain_& window = f.start();
    const QList<QStringList> table = tableTexts(window);

    int dialogs = 0;
    f.watcher.onDialog = [&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        QVERIFY(files);
        ++dialogs;
        QCOMPARE(files->windowTitle(), QStringLiteral("打开..."));
        QCOMPARE(files->nameFilters(), QStringList{QStringLiteral("数据文件(*.dat)")});
        QCOMPARE(QDir(files->directory()).canonicalPath(), QDir(f.data.path()).canonicalPath());
        QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
        files->reject();
    };
    f.click("btn_open");
    QCOMPARE(dialogs, 1);
    QVERIFY(f.watcher.boxes.empty());
    QCOMPARE(tableTexts(window), table);

    // Then a file is chosen: the only editor ever started is this one.
    f.watcher.onDialog = [&](QDialog& dialog) {
        ++dialogs;
        choose(dialog, QStringLiteral("10.dat"));
    };
    f.click("btn_open");
    QCOMPARE(dialogs, 2);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), f.data.file("10.dat") + '\n');
    QCOMPARE(tableTexts(window), table);
}

void TestEditor::openDialog_chosenPathReachesEditor_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "my draws.dat";
    QTest::newRow("single quote and semicolon") << "it's;36.dat";
    QTest::newRow("command substitution") << "$(touch PWNED).dat";
    QTest::newRow("chinese") << "号码 数据.dat";
}

void TestEditor::openDialog_chosenPathReachesEditor() {
    QFETCH(QString, name);
    const QString log = addStandIn(QStringLiteral("gedit"));
    MainFixture f;
    f.data.write(name, "2024001 01\r\n");
    f.start();
    f.watcher.onDialog = [&](QDialog& dialog) { choose(dialog, name); };
    f.click("btn_open");
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), f.data.file(name) + '\n');
    QVERIFY(f.watcher.boxes.empty());
    QVERIFY(!f.data.exists("PWNED") && !QFile::exists("PWNED"));
}

void TestEditor::openDialog_withoutEditor_showsErrorBox() {
    MainFixture f;
    f.data.write("10.dat", kDraws10);
    f.start();
    f.watcher.onDialog = [&](QDialog& dialog) { choose(dialog, QStringLiteral("10.dat")); };
    f.click("btn_open");
    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    QCOMPARE(f.watcher.boxes[0].caption, QStringLiteral("Ravelo"));
    QCOMPARE(f.watcher.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(f.watcher.boxes[0].text.startsWith(QStringLiteral("无法启动文本编辑器")));
    QVERIFY(f.watcher.boxes[0].text.contains(f.data.file("10.dat")));
}

void TestEditor::openDialog_launcherFails_showsErrorBox() {
    addFailing(QStringLiteral("xdg-open"), 4, "xdg-open: the action failed");
    MainFixture f;
    f.data.write("10.dat", kDraws10);
    f.start();
    f.watcher.onDialog = [&](QDialog& dialog) { choose(dialog, QStringLiteral("10.dat")); };
    f.click("btn_open");
    QTRY_COMPARE(f.watcher.boxes.size(), size_t(1));
    QCOMPARE(f.watcher.boxes[0].caption, QStringLiteral("Ravelo"));
    QCOMPARE(f.watcher.boxes[0].icon, QMessageBox::Critical);
    const QString text = f.watcher.boxes[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("无法启动文本编辑器：xdg-open 以代码 4 退出。")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("the action failed")), qPrintable(text));
    QVERIFY(text.contains(f.data.file("10.dat")));
}

RAVELO_UI_TEST_MAIN(TestEditor)
#include "editor_test.moc"
