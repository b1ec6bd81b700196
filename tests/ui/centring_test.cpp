// Where a window is moved so that its frame is centred, also while Qt does not know the
// frame's margins: on X a window manager frames a box after it is mapped, and Qt's xcb plugin
// may not learn a box's margins at all, so it is placed by the margins of another window.
#include "centring.h"

#include <QMargins>
#include <QRect>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(QMargins)

class TestCentring : public QObject {
    Q_OBJECT

private slots:
    void frame_centredByTheMarginsItGets_data();
    void frame_centredByTheMarginsItGets();
    void framelessWindow_clientCentred();
};

namespace {

// Margins openbox gives a box, and a maximized window (title bar only).
const QMargins kBoxFrame(1, 20, 1, 1);
const QMargins kMaximizedFrame(0, 19, 0, 0);
const QRect kScreen(0, 0, 1280, 800);

}  // namespace

void TestCentring::frame_centredByTheMarginsItGets_data() {
    QTest::addColumn<QMargins>("known");    // what Qt knows of the window's frame
    QTest::addColumn<QMargins>("assumed");  // what centring goes by
    QTest::addColumn<QRect>("on");
    QTest::addColumn<QSize>("client");
    QTest::addRow("margins known, on the screen")
        << kBoxFrame << kBoxFrame << kScreen << QSize(238, 96);
    QTest::addRow("margins known, on a window")
        << kBoxFrame << kBoxFrame << QRect(299, 180, 752, 405) << QSize(238, 96);
    QTest::addRow("margins unknown, those of another box")
        << QMargins() << kBoxFrame << kScreen << QSize(238, 96);
    QTest::addRow("margins unknown, those of the maximized main window")
        << QMargins() << kMaximizedFrame << kScreen << QSize(301, 96);
    QTest::addRow("margins unknown, on a window near the top-left corner")
        << QMargins() << kBoxFrame << QRect(0, 0, 200, 100) << QSize(600, 420);
    QTest::addRow("margins unknown, taller than the screen")
        << QMargins() << kBoxFrame << kScreen << QSize(600, 900);
}

void TestCentring::frame_centredByTheMarginsItGets() {
    QFETCH(QMargins, known);
    QFETCH(QMargins, assumed);
    QFETCH(QRect, on);
    QFETCH(QSize, client);
    const QRect free = kScreen;
    const QPoint moveTo = centredPosition(QRect(QPoint(40, 30), client), assumed, known, on, free);

    // As on X: move() puts the client at the point plus the margins Qt knows, and the
    // window manager's frame (a box's) goes round it.
    const QRect frame =
        QRect(moveTo + QPoint(known.left(), known.top()), client).marginsAdded(kBoxFrame);

    QRect wanted(QPoint(), frame.size());
    wanted.moveCenter(on.center());
    wanted.moveRight(std::min(wanted.right(), free.right()));
    wanted.moveBottom(std::min(wanted.bottom(), free.bottom()));
    wanted.moveTopLeft({std::max(wanted.left(), free.left()), std::max(wanted.top(), free.top())});
    const QPoint off = frame.topLeft() - wanted.topLeft();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
             qPrintable(QStringLiteral("frame at (%1, %2), wanted at (%3, %4)")
                            .arg(frame.left())
                            .arg(frame.top())
                            .arg(wanted.left())
                            .arg(wanted.top())));
    QVERIFY(frame.top() >= free.top());  // the title bar stays on the screen
}

// A window without a frame gets no assumed one: its client area is centred on the main
// window's frame.
void TestCentring::framelessWindow_clientCentred() {
    QWidget main;
    main.setGeometry(200, 150, 700, 400);
    centreWindowsOn(main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.frameGeometry().size() != main.size());  // the main window has a frame

    QWidget box(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    box.resize(240, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.frameGeometry(), box.geometry());
    QCOMPARE(box.geometry().center(), main.frameGeometry().center());
}

QTEST_MAIN(TestCentring)
#include "centring_test.moc"
