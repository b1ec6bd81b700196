// Starting the text editor: which program is found, and that the chosen path reaches it
// as one argument, unchanged. A stand-in editor, a small script that writes down its
// arguments, takes the place of a real one; the environment is emptied around it.
//
// Which editor the desktop names, and how its entry's command line is made, is GIO's
// answer: every such case writes made-up mimeapps.list files and desktop entries into
// temporary XDG folders, runs the launcher in a process of its own (editor_probe; GIO reads
// the lists once per process) and compares it with what `gio mime text/plain` and
// `gio launch` say in the same environment.
#include "editor.h"

#include <sys/stat.h>

#include <QFileDialog>
#include <QProcess>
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
    void initTestCase();
    void init();
    void cleanup();

    void argument_reachesEditorUnchanged_data();
    void argument_reachesEditorUnchanged();
    void desktopDefault_isWhatGioSays_data();
    void desktopDefault_isWhatGioSays();
    void mimeDefault_isPreferredOverPath();
    void mimeDefault_unusableEntries_fallBackToPath_data();
    void mimeDefault_unusableEntries_fallBackToPath();
    void defaultsList_inDataDirs_isUsed();
    void noEditor_isReported();
    void desktopExec_givesTheCommandLine_data();
    void desktopExec_givesTheCommandLine();
    void terminalEntry_runsInATerminal();
    void terminalEntry_withoutTerminal_isReported();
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
    // The launcher in a process of its own, in this test's environment: its lines.
    static QStringList probe(const QStringList& arguments);
    // The default application for text/plain that `gio mime` names; empty for none.
    static QString gioDefault();
    // What the stand-in named `standIn` received when `gio launch` started the entry.
    QStringList gioLaunch(const QString& entry, const QString& path, const QString& standIn);
    // Writes the files of a case: pairs of a name under the temporary folder and its
    // content; a content of "FIFO" makes a FIFO.
    void writeFiles(const QStringList& files);
    // The arguments the stand-in wrote, an empty one included.
    QStringList logLines(const QString& log) {
        QStringList lines = QString::fromUtf8(readWhenThere(log)).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    std::unique_ptr<QTemporaryDir> env_;
    QHash<QByteArray, QByteArray> saved_;
    QTemporaryDir gioFolders_;
};

// The window's tests start the editor in this process, where GIO reads the lists once: it
// is shown empty folders that stay so for the whole run, and so never names an editor
// here. What it names is tested through editor_probe.
void TestEditor::initTestCase() {
    QVERIFY(gioFolders_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(gioFolders_.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(gioFolders_.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(gioFolders_.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(gioFolders_.path()));
    qunsetenv("XDG_CURRENT_DESKTOP");
    QCOMPARE(findTextEditor().desktopId, QString());
}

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

QStringList TestEditor::probe(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(RAVELO_EDITOR_PROBE), arguments);
    if (!process.waitForFinished(60000)) return {QStringLiteral("probe did not finish")};
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {QStringLiteral("probe failed: ") +
                QString::fromUtf8(process.readAllStandardError())};
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString TestEditor::gioDefault() {
    QProcess gio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    gio.setProcessEnvironment(environment);
    gio.start(QStringLiteral(RAVELO_GIO), {QStringLiteral("mime"), QStringLiteral("text/plain")});
    if (!gio.waitForFinished(60000)) return QStringLiteral("gio did not finish");
    const QString first = QString::fromUtf8(gio.readAllStandardOutput()).section('\n', 0, 0);
    // "Default application for “text/plain”: ed.desktop", or "No default applications …"
    return first.startsWith(QLatin1String("Default application"))
               ? first.section(QStringLiteral(": "), -1)
               : QString();
}

QStringList TestEditor::gioLaunch(const QString& entry, const QString& path,
                                  const QString& standIn) {
    const QString log = dir("log-" + QString(standIn).replace(' ', '_'));
    QFile::remove(log);
    QProcess gio;
    gio.start(QStringLiteral(RAVELO_GIO), {QStringLiteral("launch"), entry, path});
    if (!gio.waitForFinished(60000)) return {QStringLiteral("gio did not finish")};
    const QStringList lines = logLines(log);
    QFile::remove(log);
    return lines;
}

void TestEditor::writeFiles(const QStringList& files) {
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        if (files[i + 1] == QLatin1String("FIFO")) {
            QVERIFY(QDir().mkpath(QFileInfo(dir(files[i])).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(dir(files[i])).constData(), 0600), 0);
        } else {
            QByteArray content = files[i + 1].toUtf8();
            content.replace("@", QFile::encodeName(dir("bin/")));
            writeFile(files[i], content);
        }
    }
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

namespace {
const QString kEd = QStringLiteral("[Desktop Entry]\nType=Application\nName=Ed\nExec=ed %f\n");
const QString kKate =
    QStringLiteral("[Desktop Entry]\nType=Application\nName=Kate\nExec=kate %f\n");
const QString kDefaultEd = QStringLiteral("[Default Applications]\ntext/plain=ed.desktop\n");
}  // namespace

// Which entry is the default: the desktop's own rules, as GIO applies them.
void TestEditor::desktopDefault_isWhatGioSays_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("desktop");   // XDG_CURRENT_DESKTOP
    QTest::addColumn<QString>("expected");  // the entry's id; empty for none
    const QString ed = QStringLiteral("data/applications/ed.desktop");
    const QString kate = QStringLiteral("data/applications/kate.desktop");
    const QString user = QStringLiteral("config/mimeapps.list");
    QTest::newRow("the user's default") << QStringList{user, kDefaultEd, ed, kEd} << ""
                                        << "ed.desktop";
    // The user's list names ed, KDE's own list kate.
    const QStringList kdeLists{user,
                               kDefaultEd,
                               "config/kde-mimeapps.list",
                               "[Default Applications]\ntext/plain=kate.desktop\n",
                               ed,
                               kEd,
                               kate,
                               kKate};
    QTest::newRow("the desktop's own list first") << kdeLists << "KDE"
                                                  << "kate.desktop";
    QTest::newRow("another desktop's list is not read") << kdeLists << "XFCE"
                                                        << "ed.desktop";
    QTest::newRow("the user's default over the system's")
        << QStringList{user,
                       kDefaultEd,
                       "configdirs/mimeapps.list",
                       "[Default Applications]\ntext/plain=kate.desktop\n",
                       ed,
                       kEd,
                       kate,
                       kKate}
        << ""
        << "ed.desktop";
    QTest::newRow("an added association without a default")
        << QStringList{user, "[Added Associations]\ntext/plain=kate.desktop;\n", kate, kKate} << ""
        << "kate.desktop";
    QTest::newRow("an entry that declares text/plain")
        << QStringList{ed, kEd + "MimeType=text/plain;\n", "data/applications/mimeinfo.cache",
                       "[MIME Cache]\ntext/plain=ed.desktop;\n"}
        << ""
        << "ed.desktop";
    QTest::newRow("that entry under removed associations")
        << QStringList{ed,
                       kEd + "MimeType=text/plain;\n",
                       "data/applications/mimeinfo.cache",
                       "[MIME Cache]\ntext/plain=ed.desktop;\n",
                       user,
                       "[Removed Associations]\ntext/plain=ed.desktop;\n"}
        << ""
        << "";
    QTest::newRow("a default whose program is missing: the next one")
        << QStringList{user,
                       "[Default Applications]\ntext/plain=gone.desktop;ed.desktop\n",
                       "data/applications/gone.desktop",
                       "[Desktop Entry]\nType=Application\nName=Gone\nExec=no-such-editor %f\n",
                       ed,
                       kEd}
        << ""
        << "ed.desktop";
    QTest::newRow("a default that is not there: the next one")
        << QStringList{user, "[Default Applications]\ntext/plain=missing.desktop;ed.desktop\n", ed,
                       kEd}
        << ""
        << "ed.desktop";
    QTest::newRow("an editor in a terminal is a default too")
        << QStringList{user, "[Default Applications]\ntext/plain=vim.desktop\n",
                       "data/applications/vim.desktop",
                       "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\nTerminal=true\n"}
        << ""
        << "vim.desktop";
    QTest::newRow("group names are case-sensitive")
        << QStringList{user, "[default applications]\ntext/plain=ed.desktop\n", ed, kEd} << ""
        << "";
    // Named as the default, it is GIO's answer, though it has nothing to run.
    QTest::newRow("keys are case-sensitive: an entry with exec but no Exec")
        << QStringList{user, kDefaultEd, ed,
                       "[Desktop Entry]\nType=Application\nName=Ed\nexec=ed %f\n"}
        << ""
        << "ed.desktop";
    QTest::newRow("a line starting with ; is no comment: the list is unreadable")
        << QStringList{user, ";a note\n" + kDefaultEd, ed, kEd} << ""
        << "";
    QTest::newRow("# starts a comment")
        << QStringList{user, "# a note\n" + kDefaultEd, ed, "# a note\n" + kEd} << ""
        << "ed.desktop";
    // Hidden hides an entry from menus and lists; named as the default, it is used.
    QTest::newRow("a hidden entry named as the default")
        << QStringList{user, kDefaultEd, ed, kEd + "Hidden=true\n"} << ""
        << "ed.desktop";
    QTest::newRow("TryExec that is not there")
        << QStringList{user, kDefaultEd, ed, kEd + "TryExec=no-such-editor\n"} << ""
        << "";
}

void TestEditor::desktopDefault_isWhatGioSays() {
    QFETCH(QStringList, files);
    QFETCH(QString, desktop);
    QFETCH(QString, expected);
    addStandIn(QStringLiteral("ed"));
    addStandIn(QStringLiteral("kate"));
    addStandIn(QStringLiteral("vim"));
    writeFiles(files);
    if (!desktop.isEmpty()) qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    const QStringList found = probe({QStringLiteral("find")});
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0], gioDefault());
    QCOMPARE(found[0], expected);
    // The program is the stand-in the entry names (none when it names none).
    if (!expected.isEmpty() && !files.join(' ').contains("exec=ed"))
        QCOMPARE(found[1], expected.section('.', 0, 0));
}

void TestEditor::mimeDefault_isPreferredOverPath() {
    addStandIn(QStringLiteral("gedit"));
    const QString log = addStandIn(QStringLiteral("my editor"));
    writeFile("config/mimeapps.list",
              "[Added Associations]\ntext/plain=other.desktop;\n"
              "[Default Applications]\ntext/html=web.desktop\ntext/plain=standin.desktop;\n");
    writeFile("data/applications/standin.desktop",
              "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=\"" +
                  QFile::encodeName(dir("bin/my editor")) + "\" --new-window %F\n");

    QCOMPARE(probe({"find"}), (QStringList{"standin.desktop", dir("bin/my editor")}));
    QCOMPARE(gioDefault(), QStringLiteral("standin.desktop"));
    const QString path = dir("files/a b.dat");
    QCOMPARE(probe({"start", path}), QStringList{"started"});
    QCOMPARE(QString::fromUtf8(readWhenThere(log)), "--new-window\n" + path + '\n');
}

// Entries that cannot be used leave the common editors on PATH. GIO reads the lists with
// plain blocking reads, which a FIFO among them would stop for good: such a lookup is
// given up after a moment, as if the desktop named none (`gio mime` itself stays stopped
// there, so these cases have no answer of its own to compare with).
void TestEditor::mimeDefault_unusableEntries_fallBackToPath_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("gioAnswers");
    const QString list = QStringLiteral("config/mimeapps.list");
    QTest::newRow("missing entry and missing program")
        << QStringList{list, "[Default Applications]\ntext/plain=missing.desktop;gone.desktop\n",
                       "data/applications/gone.desktop",
                       "[Desktop Entry]\nType=Application\nName=Gone\nExec=no-such-editor %f\n"}
        << true;
    QTest::newRow("FIFO as the default's entry")
        << QStringList{list, "[Default Applications]\ntext/plain=fifo.desktop\n",
                       "data/applications/fifo.desktop", "FIFO"}
        << false;
    QTest::newRow("FIFO as the user's mimeapps.list") << QStringList{list, "FIFO"} << false;
}

void TestEditor::mimeDefault_unusableEntries_fallBackToPath() {
    QFETCH(QStringList, files);
    QFETCH(bool, gioAnswers);
    addStandIn(QStringLiteral("gedit"));
    writeFiles(files);
    QCOMPARE(probe({"find"}), (QStringList{QString(), dir("bin/gedit")}));
    if (gioAnswers) QCOMPARE(gioDefault(), QString());
}

void TestEditor::defaultsList_inDataDirs_isUsed() {
    const QString log = addStandIn(QStringLiteral("kwrite"));
    addStandIn(QStringLiteral("gedit"));
    writeFile("datadirs/applications/defaults.list",
              "[Default Applications]\ntext/plain=org.kde.kwrite.desktop\n");
    writeFile("datadirs/applications/org.kde.kwrite.desktop",
              "[Desktop Entry]\nType=Application\nName=KWrite\nExec=kwrite %U\n");
    QCOMPARE(gioDefault(), QStringLiteral("org.kde.kwrite.desktop"));

    const QString path = dir("files/号码.dat");
    QCOMPARE(probe({"start", path}), QStringList{"started"});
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

// The entry's Exec line as GIO turns it into a command line: what the stand-in "ed" (or
// "my editor") receives, the same from the launcher as from `gio launch`. P stands for
// the file's path, @ for the folder of the stand-ins.
void TestEditor::desktopExec_givesTheCommandLine_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("words");  // the arguments the editor receives
    QTest::newRow("program and file") << "ed %U"
                                      << "" << QStringList{"P"};
    QTest::newRow("no field code: the file goes last") << "ed"
                                                       << "" << QStringList{"P"};
    QTest::newRow("options around the file") << "ed -b %f --x"
                                             << "" << QStringList{"-b", "P", "--x"};
    QTest::newRow("quoted program") << "\"@my editor\"  --new %F"
                                    << "" << QStringList{"--new", "P"};
    QTest::newRow("escapes inside quotes")
        << "ed \"a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\` \\\\\\\\e\" %u"
        << "" << QStringList{"a \"b\" $c `d` \\e", "P"};
    QTest::newRow("empty quoted argument kept") << "ed \"\" %f"
                                                << "" << QStringList{"", "P"};
    QTest::newRow("value escapes") << "ed\\s-a\\s%u"
                                   << "" << QStringList{"-a", "P"};
    QTest::newRow("code inside a word") << "ed --file=%f"
                                        << "" << QStringList{"--file=P"};
    QTest::newRow("code inside a word, text after") << "ed --in=%u,rw"
                                                    << "" << QStringList{"--in=P,rw"};
    QTest::newRow("list code inside a word") << "ed -f%F"
                                             << "" << QStringList{"-fP"};
    // Not allowed by the desktop entry rules: GIO quotes the path inside the quotes.
    QTest::newRow("code inside a quoted word") << "ed \"--file=%f\""
                                               << "" << QStringList{"--file='P'"};
    QTest::newRow("only the first file code counts") << "ed %f %F --x=%u"
                                                     << "" << QStringList{"P", "--x="};
    QTest::newRow("icon and name")
        << "ed %i --class=%c"
        << "ed-icon" << QStringList{"--icon", "ed-icon", "--class=Ed", "P"};
    QTest::newRow("no icon: %i gives nothing") << "ed %i %f"
                                               << "" << QStringList{"P"};
    QTest::newRow("%d gives the file's folder, in its place") << "ed %d"
                                                              << "" << QStringList{"@../files"};
    QTest::newRow("%n gives the file's name, in its place")
        << "ed -n %n"
        << "" << QStringList{"-n", "a b;$c.dat"};
    QTest::newRow("%v, %m and unknown codes dropped, %% kept")
        << "ed %v %m --name=%%x %z"
        << "" << QStringList{"--name=%x", "P"};
    QTest::newRow("percent at the end") << "ed 100%"
                                        << "" << QStringList{"100%", "P"};
}

void TestEditor::desktopExec_givesTheCommandLine() {
    QFETCH(QString, exec);
    QFETCH(QString, icon);
    QFETCH(QStringList, words);
    const QString standIn =
        exec.startsWith("\"@") ? QStringLiteral("my editor") : QStringLiteral("ed");
    const QString log = addStandIn(standIn);
    QString entry = "[Desktop Entry]\nType=Application\nName=Ed\nExec=" + exec + '\n';
    if (!icon.isEmpty()) entry += "Icon=" + icon + '\n';
    writeFiles({"config/mimeapps.list", kDefaultEd, "data/applications/ed.desktop", entry});
    const QString path = dir("files/a b;$c.dat");
    for (QString& word : words) {
        word.replace('P', path);
        word.replace('@', dir("bin/"));
        if (word.contains("/bin/../")) word = QDir::cleanPath(word);
    }

    QCOMPARE(gioLaunch(dir("data/applications/ed.desktop"), path, standIn), words);
    QCOMPARE(probe({"start", path}), QStringList{"started"});
    QCOMPARE(logLines(log), words);
}

// Terminal=true: GIO runs the editor in the first terminal emulator it knows.
void TestEditor::terminalEntry_runsInATerminal() {
    addStandIn(QStringLiteral("vim"));
    const QString log = addStandIn(QStringLiteral("xterm"));
    writeFiles({"config/mimeapps.list", "[Default Applications]\ntext/plain=vim.desktop\n",
                "data/applications/vim.desktop",
                "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\nTerminal=true\n"});
    const QString path = dir("files/a b.dat");
    QCOMPARE(probe({"start", path}), QStringList{"started"});
    QCOMPARE(logLines(log), (QStringList{"-e", "vim", path}));
}

void TestEditor::terminalEntry_withoutTerminal_isReported() {
    addStandIn(QStringLiteral("vim"));
    addStandIn(QStringLiteral("gedit"));  // a default that cannot start is not passed over
    writeFiles({"config/mimeapps.list", "[Default Applications]\ntext/plain=vim.desktop\n",
                "data/applications/vim.desktop",
                "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\nTerminal=true\n"});
    const QString path = dir("files/36.dat");
    const QStringList said = probe({"start", path});
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0], QStringLiteral("error: 无法启动文本编辑器：vim：Unable to find terminal "
                                     "required for application"));
    QCOMPARE(said[1], path);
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
    Tmain_& window = f.startWithTenDraws();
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
