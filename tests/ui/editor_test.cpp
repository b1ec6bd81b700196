// Starting the text editor: which program is found, and that the chosen path reaches it
// as one argument, unchanged. A stand-in editor, a small script that writes down its
// arguments, takes the place of a real one; the environment is emptied around it.
#include "editor.h"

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
    void desktopExec_isSplitIntoWords_data();
    void desktopExec_isSplitIntoWords();
    void openDialog_cancelStartsNothing_acceptStartsEditor();
    void openDialog_chosenPathReachesEditor_data();
    void openDialog_chosenPathReachesEditor();
    void openDialog_withoutEditor_showsErrorBox();

private:
    // An executable script in bin/ that writes its arguments, one a line, to the file it
    // returns, once it has them all.
    QString addStandIn(const QString& name);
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
    QCOMPARE(editor.before, QStringList{"--new-window"});
    const QString path = dir("files/a b.dat");
    startTextEditor(path);
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), "--new-window\n" + path + '\n');
}

void TestEditor::mimeDefault_unusableEntries_fallBackToPath() {
    addStandIn(QStringLiteral("gedit"));
    addStandIn(QStringLiteral("vim"));
    QFile list(dir("config/mimeapps.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/plain=missing.desktop;vim.desktop;gone.desktop\n");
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

void TestEditor::desktopExec_isSplitIntoWords_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("fileIndex");
    QTest::newRow("program and file") << "gedit %U" << QStringList{"gedit"} << 1;
    QTest::newRow("no field code") << "mousepad" << QStringList{"mousepad"} << -1;
    QTest::newRow("options around the file")
        << "kate -b %f --x" << QStringList{"kate", "-b", "--x"} << 2;
    QTest::newRow("quoted program")
        << "\"/opt/my editor/ed\"  --new %F" << QStringList{"/opt/my editor/ed", "--new"} << 2;
    QTest::newRow("escapes inside quotes")
        << "ed \"a \\\"b\\\" \\$c\" %u" << QStringList{"ed", "a \"b\" $c"} << 2;
    QTest::newRow("other codes dropped, %% kept")
        << "ed %i %c --name=%%x %k" << QStringList{"ed", "--name=%x"} << -1;
}

void TestEditor::desktopExec_isSplitIntoWords() {
    QFETCH(QString, exec);
    QFETCH(QStringList, words);
    QFETCH(int, fileIndex);
    const DesktopExec parsed = parseDesktopExec(exec);
    QCOMPARE(parsed.words, words);
    QCOMPARE(parsed.fileIndex, fileIndex);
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

RAVELO_UI_TEST_MAIN(TestEditor)
#include "editor_test.moc"
