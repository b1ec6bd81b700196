// Every text of the windows reads on every desktop theme: painted under a light and under a
// dark application palette, each label, the clock, the fields, the help text and each kind
// of table cell stands out from its background by a WCAG contrast ratio of at least 4.5,
// measured on the painted pixels; the cells whose pale colours are the table's design
// (misses, hits, the header of a table without draws) keep exactly those colours.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <cmath>

#include "hlp.h"
#include "uitest.h"

using namespace uitest;

namespace {

// qt6ct's "darker" scheme, its colours in QPalette's role order.
QPalette darkerPalette() {
    const char* const colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e",
                                   "#4a4947", "#ffffff", "#ffffff", "#ffffff", "#3d3d3d",
                                   "#222020", "#e7e4e0", "#12608a", "#f9f9f9", "#0986d3",
                                   "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};
    QPalette palette;
    for (int role = 0; role < int(std::size(colours)); ++role) {
        if (role == QPalette::NoRole) continue;
        palette.setColor(QPalette::ColorRole(role), QColor(QLatin1String(colours[role])));
    }
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    return palette;
}

double luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading {
    QColor background, text;
    double ratio = 1;
};

// The background is the commonest colour of the area, the text the pixel farthest from it
// in contrast; an area without text reads 1.
Reading readText(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    Reading reading;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            reading.background = QColor(it.key());
        }
    reading.text = reading.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(QColor(it.key()), reading.background);
        if (ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.text = QColor(it.key());
        }
    }
    return reading;
}

// Where a control paints its text, in its own coordinates.
QRect textArea(const QWidget& widget) {
    const QStyle* style = widget.style();
    const QFontMetrics metrics(widget.font());
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return style->itemTextRect(metrics, label->contentsRect(), int(label->alignment()), true,
                                   label->text());
    if (const auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect contents =
            style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return style->itemTextRect(metrics, contents, Qt::AlignLeft | Qt::AlignVCenter, true,
                                   radio->text());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return style->itemTextRect(metrics, button->rect(), Qt::AlignCenter, true, button->text());
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return style->itemTextRect(metrics, edit->rect().adjusted(0, 0, 0, -1), Qt::AlignCenter,
                                   true, edit->text());
    return widget.rect();
}

void verifyReadable(const Reading& reading, const QString& what) {
    QVERIFY2(reading.ratio >= 4.5,
             qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                            .arg(what, reading.text.name(), reading.background.name())
                            .arg(reading.ratio, 0, 'f', 2)));
}

}  // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void control_textReads_data();
    void control_textReads();
    void helpText_reads_data();
    void helpText_reads();
    void tableCell_textReads_data();
    void tableCell_textReads();
    void mainWindow_looksTheSameOnEveryTheme();
};

void TestContrast::cleanup() { QApplication::setPalette(QPalette()); }

void TestContrast::control_textReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("control");
    const char* const controls[] = {"LabeledEdit1_EditLabel",
                                    "LabeledEdit2_EditLabel",
                                    "LabeledEdit3_EditLabel",
                                    "LabeledEdit1",
                                    "LabeledEdit2",
                                    "LabeledEdit3",
                                    "RButton1",
                                    "RButton2",
                                    "Button1",
                                    "Label1",
                                    "Label2"};
    for (const bool dark : {false, true})
        for (const char* name : controls)
            QTest::addRow("%s desktop, %s", dark ? "dark" : "light", name) << dark << name;
}

void TestContrast::control_textReads() {
    QFETCH(bool, dark);
    QFETCH(QString, control);
    if (dark) QApplication::setPalette(darkerPalette());
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    window.Timer1Timer();  // the clock's text
    QCoreApplication::processEvents();
    for (QLayout* layout : window.findChildren<QLayout*>()) layout->activate();

    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    const QRect area = textArea(*widget).translated(widget->mapTo(&window, QPoint()));
    QVERIFY(!area.isEmpty());
    verifyReadable(readText(window.grab().toImage(), area), control);
}

void TestContrast::helpText_reads_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
}

void TestContrast::helpText_reads() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(darkerPalette());
    Thelp help;
    auto* memo = help.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    const QImage image = help.grab().toImage();
    const QRect viewport(memo->viewport()->mapTo(&help, QPoint()), memo->viewport()->size());
    verifyReadable(readText(image, viewport), QStringLiteral("help text"));
}

void TestContrast::tableCell_textReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // Set for the cells whose pale colours are the design's: they are checked to be those
    // colours on every theme instead.
    QTest::addColumn<QColor>("designedText");
    QTest::addColumn<QColor>("designedBackground");
    const QColor white(255, 255, 255), silver(192, 192, 192), hitBlue(51, 153, 255),
        stripeBlue(215, 228, 242), skyBlue(166, 202, 240);
    // Three draws: rows 1 to 3, the statistics row 4, the footer row 5.
    const struct {
        const char* name;
        QByteArray draws;
        int col, row;
        QColor text, background;
    } cells[] = {
        {"corner", kDraws10, 0, 0, {}, {}},
        {"group header", kDraws10, 2, 0, {}, {}},
        {"footer", kDraws10, 6, 5, {}, {}},
        {"issue", kDraws10, 0, 2, {}, {}},
        {"drawn number", kDraws10, 1, 1, {}, {}},
        {"statistics title", kDraws10, 0, 4, {}, {}},
        {"statistics count", kDraws10, 2, 4, {}, {}},
        {"hit, as designed", kDraws10, 2, 1, white, hitBlue},
        {"miss on a stripe, as designed", kDraws10, 3, 1, silver, stripeBlue},
        {"miss on white, as designed", kDraws10, 3, 2, silver, white},
        {"no draws: header row, as designed", QByteArray(), 2, 0, white, skyBlue},
        {"no draws: corner, as designed", QByteArray(), 0, 0, white, skyBlue},
    };
    for (const bool dark : {false, true})
        for (const auto& cell : cells)
            QTest::addRow("%s desktop, %s", dark ? "dark" : "light", cell.name)
                << dark << cell.draws << cell.col << cell.row << cell.text << cell.background;
}

void TestContrast::tableCell_textReads() {
    QFETCH(bool, dark);
    QFETCH(QByteArray, draws);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QColor, designedText);
    QFETCH(QColor, designedBackground);
    if (dark) QApplication::setPalette(darkerPalette());
    MainFixture f;
    f.writeSettings();
    f.data.write("10.dat", draws);
    Tmain_& window = f.start(QSize(900, 600));
    QCoreApplication::processEvents();
    TallyGrid* grid = gridOf(window);
    QVERIFY(!cellText(window, col, row).isEmpty());
    const QRect cell = grid->cellRect(col, row).adjusted(0, 0, -1, -1);
    QVERIFY(!cell.isEmpty());
    const Reading reading = readText(grid->grab().toImage(), cell);
    if (!designedText.isValid()) {
        verifyReadable(reading, cellText(window, col, row));
        return;
    }
    QCOMPARE(reading.background, designedBackground);
    QCOMPARE(reading.text, designedText);
}

// The window sets every colour it paints with, so a theme changes none of them.
void TestContrast::mainWindow_looksTheSameOnEveryTheme() {
    QImage looks[2];
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkerPalette() : QPalette());
        MainFixture f;
        Tmain_& window = f.startWithTenDraws();
        QCoreApplication::processEvents();
        looks[dark] = window.grab().toImage();
    }
    QCOMPARE(looks[1].size(), looks[0].size());
    QVERIFY(looks[1] == looks[0]);
}

RAVELO_UI_TEST_MAIN(TestContrast)
#include "contrast_test.moc"
