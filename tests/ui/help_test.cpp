// The help window: its frame, and the text it holds, which can be read and copied but
// not changed.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "hlp.h"
#include "uitest.h"

using namespace uitest;

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void window_isFixedWhiteDialog();
    void text_holdsItsLinesInOrder_data();
    void text_holdsItsLinesInOrder();
    void memo_isReadOnlyButSelectable();
    void aboutLink_opensAboutBox_data();
    void aboutLink_opensAboutBox();
    void aboutLink_leavesTheTextUncovered_data();
    void aboutLink_leavesTheTextUncovered();
};

void TestHelp::window_isFixedWhiteDialog() {
    Thelp help;
    QVERIFY(help.isHidden());
    QCOMPARE(help.windowTitle(), QStringLiteral("帮助"));
    QCOMPARE(help.size(), QSize(380, 306));
    QCOMPARE(help.minimumSize(), help.maximumSize());
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(help.font().pixelSize(), 12);
    QCOMPARE(help.palette().color(QPalette::Window), QColor(Qt::white));

    auto* memo = control<QPlainTextEdit>(help, "Memo1");
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(13, 13, 355, 279));
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestHelp::text_holdsItsLinesInOrder_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QString lines[] = {
        "概述",
        "本软件主要用途是对一定范围内数值进行统计。",
        "",
        "用法",
        "1．设置数值。先确定X值，X值是数值个数，范围(10~50)。如：",
        "\u3000X=10，意思是指对10个数值进行统计，10个数值为(01~10)；",
        "\u3000X=20，意思是指对20个数值进行统计，20个数值为(01~20)。",
        "",
        "2．填写模式。模式(X=A×B)，X值等于A乘以B。比如：",
        "\u3000X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。",
        "\u3000一般取A>B。",
        "",
        "3．修改数据。软件含一个数据文件(36.dat)，是南粤风采好彩1",
        "\u3000格式的示例。要建立自己的数据文件，请参照该文件内容。设",
        "\u3000定X值时，会自动生成对应的空文件。",
    };
    int line = 1;
    for (const QString& text : lines) {
        QTest::addRow("line %d", line) << line << text;
        ++line;
    }
}

void TestHelp::text_holdsItsLinesInOrder() {
    QFETCH(int, line);
    QFETCH(QString, text);
    Thelp help;
    const QStringList lines =
        control<QPlainTextEdit>(help, "Memo1")->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[line - 1], text);
}

void TestHelp::memo_isReadOnlyButSelectable() {
    Thelp help;
    help.show();
    auto* memo = control<QPlainTextEdit>(help, "Memo1");
    const QString text = memo->toPlainText();

    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(!(memo->textInteractionFlags() & Qt::TextEditable));
    QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));

    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("abc"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), text);

    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(memo->textCursor().selectedText().size(), text.size());
}

// The help window's link opens the About box, by mouse or from the keyboard, naming the
// project's version, the licence and the data folder it was given.
void TestHelp::aboutLink_opensAboutBox_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("user folder, clicked") << "/home/user/.local/share/Ravelo" << false;
    QTest::newRow("chinese folder, from the keyboard") << "/tmp/号码 数据/data" << true;
}

void TestHelp::aboutLink_opensAboutBox() {
    QFETCH(QString, folder);
    QFETCH(bool, byKeyboard);
    Thelp help;
    help.setDataFolder(folder);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* link = control<QLabel>(help, "aboutLink");
    QVERIFY(link);
    QVERIFY(link->isVisible());
    QVERIFY(link->text().contains(QStringLiteral("关于 Ravelo")));

    BoxWatcher watcher;
    if (byKeyboard) {
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Tab);  // into the link's text
        QTest::keyClick(link, Qt::Key_Return);
    } else {
        emit link->linkActivated(QStringLiteral("about"));
    }
    QCOMPARE(watcher.boxes.size(), size_t(1));
    const ShownBox& box = watcher.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("关于 Ravelo"));
    QVERIFY(box.hasOwner);
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Ravelo " RAVELO_VERSION));
    QVERIFY2(box.text.contains(QStringLiteral("MIT")), qPrintable(box.text));
    QCOMPARE(lines.last(), QStringLiteral("数据文件夹：") + folder);
}

void TestHelp::aboutLink_leavesTheTextUncovered_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"zh_CN", "zh_TW", "en_US"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// The link sits in the text box's lower right corner, where the last line leaves room in
// every language: no character of the text is under it, and the window keeps its size.
void TestHelp::aboutLink_leavesTheTextUncovered() {
    QFETCH(QString, locale);
    const InLanguage language(locale);
    Thelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* memo = control<QPlainTextEdit>(help, "Memo1");
    auto* link = control<QLabel>(help, "aboutLink");
    const QSize size = link->sizeHint();
    const QRect linkText(
        link->mapTo(&help, QPoint(link->width() - size.width(), link->height() - size.height())),
        size);
    QVERIFY(memo->geometry().contains(linkText));
    const QPoint viewport = memo->viewport()->mapTo(&help, QPoint());
    QTextCursor cursor(memo->document());
    for (int position = 0; position < memo->document()->characterCount(); ++position) {
        cursor.setPosition(position);
        const QRect caret = memo->cursorRect(cursor).translated(viewport);
        QVERIFY2(!caret.intersects(linkText),
                 qPrintable(QStringLiteral("character %1 at (%2, %3) is under the link")
                                .arg(position)
                                .arg(caret.x())
                                .arg(caret.y())));
    }
    QCOMPARE(help.size(), QSize(380, 306));
}

RAVELO_UI_TEST_MAIN(TestHelp)
#include "help_test.moc"
