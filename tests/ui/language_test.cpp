// The windows in the user's language: under zh_CN the texts as written, under zh_TW and
// en_US their translations, Qt's own texts and the clock's weekday alike; every box says
// its whole message in one language, and in English with what() word for word.
#include <QAbstractAxis>
#include <QAbstractTextDocumentLayout>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "drawcheckpanel.h"
#include "drawentry.h"
#include "errors.h"
#include "groupcharts.h"
#include "hlp.h"
#include "messageboxes.h"
#include "pastepreview.h"
#include "trendchart.h"
#include "uitest.h"

using namespace uitest;
namespace fs = std::filesystem;

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void mainWindow_speaksTheLanguage_data();
    void mainWindow_speaksTheLanguage();
    void helpWindow_speaksTheLanguage_data();
    void helpWindow_speaksTheLanguage();
    void helpWindow_linesFitTheBox_data();
    void helpWindow_linesFitTheBox();
    void boxes_sayTheirWholeMessageInTheLanguage_data();
    void boxes_sayTheirWholeMessageInTheLanguage();
    void pastePreview_countsInTheLanguage_data();
    void pastePreview_countsInTheLanguage();
    void drawCheck_countsInTheLanguage_data();
    void drawCheck_countsInTheLanguage();
    void charts_speakTheLanguage_data();
    void charts_speakTheLanguage();
    void errors_areWordedWithAllTheirValues_data();
    void errors_areWordedWithAllTheirValues();
};

namespace {

const char* const kLocales[] = {"zh_CN", "zh_TW", "en_US"};

// As the program starts under the locale: the default locale, Qt's catalogue, ours.
struct Speaking {
    explicit Speaking(const QString& locale) : ours(locale) {
        QLocale::setDefault(QLocale(locale));
        installQtTranslations(*qApp, QLocale(locale));
    }
    InLanguage ours;
};

// The main window over X 10 as 5 groups of 2 and three draws.
Tmain_& startOverThreeDraws(MainFixture& f) { return f.startWithTenDraws(); }

// Every error kind once, with values that show where each one goes.
std::vector<std::pair<const char*, ravelo::Error>> sampleErrors() {
    using ravelo::ErrorKind;
    using ravelo::ErrorValues;
    const std::string file = "/home/user/数据/10.dat";
    return {
        {"not an integer", ravelo::ConvertError("x5")},
        {"cannot open", ravelo::FileOpenError(file, "Is a directory")},
        {"not a regular file", ravelo::FileOpenError::notRegularFile(file)},
        {"cannot create", ravelo::FileCreateError(file, "No such file or directory")},
        {"settings unwritable", ravelo::IniWriteError("/home/user/数据/set.ini")},
        {"invalid draw file name",
         ravelo::Error(ErrorKind::InvalidDrawFileName, ErrorValues{{}, "../10", {}, false, {}})},
        {"file larger than memory",
         ravelo::Error(ErrorKind::DrawFileTooLarge, ErrorValues{file, {}, {}, false, {900, 512}})},
        {"read needs more memory", ravelo::Error(ErrorKind::DrawFileNeedsMemory,
                                                 ErrorValues{file, {}, {}, false, {700, 256}})},
        {"tally needs more memory",
         ravelo::Error(ErrorKind::TallyNeedsMemory,
                       ErrorValues{file, {}, {}, false, {4000000, 300, 128}})},
        {"too many draws",
         ravelo::Error(ErrorKind::TooManyDraws, ErrorValues{file, {}, {}, false, {}})},
    };
}

}  // namespace

void TestLanguage::cleanup() {
    QLocale::setDefault(QLocale::system());
    installQtTranslations(*qApp, QLocale::c());
}

void TestLanguage::mainWindow_speaksTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("controls");  // Button1, RButton1, RButton2, the A label, Label1
    QTest::addColumn<QStringList>("hints");     // btn_open, btn_help
    QTest::addColumn<QStringList>("labels");    // the header's two, the statistics row's
    QTest::addColumn<QString>("copyNote");      // one row of two cells copied
    QTest::addColumn<QString>("weekday");       // a pattern for the clock's weekday
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{"确定", "顺序", "间隔", "模式=", "Ravelo 号码分组统计"}
                           << QStringList{"打开", "帮助"} << QStringList{"序数", "号码", "30行统计"}
                           << "已复制 1 行 × 2 列"
                           << "星期[一二三四五六日]";
    QTest::newRow("zh_TW") << "zh_TW"
                           << QStringList{"確定", "順序", "間隔", "模式=", "Ravelo 號碼分組統計"}
                           << QStringList{"開啟", "說明"} << QStringList{"序數", "號碼", "30行統計"}
                           << "已複製 1 列 × 2 欄"
                           << "星期[一二三四五六日]";
    QTest::newRow("en_US") << "en_US"
                           << QStringList{"OK", "Seq.", "Step",
                                          "Mode=", "Ravelo number group tally"}
                           << QStringList{"Open", "Help"} << QStringList{"Issue", "No.", "Last 30"}
                           << "Copied 1 row × 2 columns"
                           << "(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day";
}

void TestLanguage::mainWindow_speaksTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, hints);
    QFETCH(QStringList, labels);
    QFETCH(QString, copyNote);
    QFETCH(QString, weekday);
    Speaking speaking(locale);
    MainFixture f;
    Tmain_& window = startOverThreeDraws(f);
    QTRY_COMPARE(rowCount(window), 6);
    QVERIFY(f.watcher.boxes.empty());

    QCOMPARE((QStringList{control<QPushButton>(window, "Button1")->text(),
                          control<QAbstractButton>(window, "RButton1")->text(),
                          control<QAbstractButton>(window, "RButton2")->text(),
                          control<QLabel>(window, "LabeledEdit2_EditLabel")->text(),
                          control<QLabel>(window, "Label1")->text()}),
             controls);
    QCOMPARE((QStringList{control<QToolButton>(window, "btn_open")->toolTip(),
                          control<QToolButton>(window, "btn_help")->toolTip()}),
             hints);
    QCOMPARE((QStringList{cellText(window, 0, 0), cellText(window, 1, 0), cellText(window, 0, 4)}),
             labels);
    QCOMPARE(rowTexts(window, 5).mid(0, 2), labels.mid(0, 2));  // the footer repeats them

    TallyGrid* grid = gridOf(window);
    const QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(0, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    grid->copySelection();
    auto* note = grid->findChild<QLabel*>(QStringLiteral("copyNote"));
    QVERIFY(note);
    QCOMPARE(note->text(), copyNote);

    window.Timer1Timer();
    const QString clock = control<QLabel>(window, "Label2")->text();
    const QRegularExpression format(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d (%1) \\d\\d:\\d\\d:\\d\\d$").arg(weekday));
    QVERIFY2(format.match(clock).hasMatch(), qPrintable(clock));
    const QDate day = QDate::fromString(clock.left(10), QStringLiteral("yyyy-MM-dd"));
    QVERIFY(clock.contains(QLocale(locale).dayName(day.dayOfWeek())));
}

void TestLanguage::helpWindow_speaksTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("sampleLine");  // line 14: what the shipped 36.dat is
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "帮助"
                           << "概述"
                           << "\u3000格式的示例。要建立自己的数据文件，请参照该文件内容。设"
                           << "\u3000定X值时，会自动生成对应的空文件。";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "說明"
                           << "概述"
                           << "\u3000格式的範例。要建立自己的資料檔，請參照該檔案內容。設"
                           << "\u3000定X值時，會自動產生對應的空檔案。";
    QTest::newRow("en_US") << "en_US"
                           << "Help"
                           << "Overview"
                           << "\u3000the format of Nanyue Fengcai Haocai 1. Make your own"
                           << "\u3000files like it; setting X makes an empty one.";
}

void TestLanguage::helpWindow_speaksTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QFETCH(QString, sampleLine);
    QFETCH(QString, lastLine);
    Speaking speaking(locale);
    Thelp help;
    QCOMPARE(help.windowTitle(), title);
    const QStringList lines =
        control<QPlainTextEdit>(help, "Memo1")->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines[13], sampleLine);
    QCOMPARE(lines.last(), lastLine);
    for (int empty : {2, 7, 11}) QVERIFY(lines[empty].isEmpty());
}

void TestLanguage::helpWindow_linesFitTheBox_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : kLocales) QTest::newRow(locale) << QString::fromLatin1(locale);
}

// The box has no scroll bars: in every language each line takes one row and the last
// one still shows.
void TestLanguage::helpWindow_linesFitTheBox() {
    QFETCH(QString, locale);
    Speaking speaking(locale);
    Thelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* memo = control<QPlainTextEdit>(help, "Memo1");
    QTextDocument* document = memo->document();
    qreal bottom = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        bottom += document->documentLayout()->blockBoundingRect(block).height();
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    QVERIFY2(bottom <= memo->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(memo->viewport()->height())));
}

void TestLanguage::boxes_sayTheirWholeMessageInTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("warningCaption");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("cannotOpen");  // %1 the path, %2 the system's reason
    QTest::newRow("zh_CN") << "zh_CN"
                           << "错误"
                           << "1．X数值请设置在10~50内。\n2．模式2个数相乘必须等于X。"
                           << "无法打开文件 \"%1\"。%2";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "錯誤"
                           << "1．X數值請設定在10~50內。\n2．模式2個數相乘必須等於X。"
                           << "無法開啟檔案 \"%1\"。%2";
    QTest::newRow("en_US") << "en_US"
                           << "Error"
                           << "1. Set X between 10 and 50.\n2. The two mode numbers multiplied "
                              "must equal X."
                           << "Cannot open file \"%1\". %2";
}

// A layout that is rejected, over a draw file that is a folder: the engine's warning,
// then the error box with the system's reason.
void TestLanguage::boxes_sayTheirWholeMessageInTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, warningCaption);
    QFETCH(QString, warning);
    QFETCH(QString, cannotOpen);
    Speaking speaking(locale);
    MainFixture f;
    f.writeSettings({"10", "3", "2", ravelo::Order::Sequential});  // 3 × 2 is no 10
    QVERIFY(QDir(f.data.path()).mkdir(QStringLiteral("10.dat")));
    f.start();
    QTRY_COMPARE(f.watcher.boxes.size(), std::size_t(2));
    QCOMPARE(f.watcher.boxes[0].caption, warningCaption);
    QCOMPARE(f.watcher.boxes[0].text, warning);
    QCOMPARE(f.watcher.boxes[0].icon, QMessageBox::Warning);
    const QString drawFile = QString::fromStdString((f.data.fsPath() / "10.dat").u8string());
    QCOMPARE(f.watcher.boxes[1].caption, QStringLiteral("Ravelo"));
    QCOMPARE(f.watcher.boxes[1].text,
             cannotOpen.arg(drawFile, QString::fromLocal8Bit(std::strerror(EISDIR))));
}

void TestLanguage::pastePreview_countsInTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");  // of draws, of lines left out and of lines passed over
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("zh_CN, one") << "zh_CN" << 1
                                << QStringList{"将把 1 期加到 10.dat 的最前面（最新的在前）：",
                                               "未加入的 1 行：",
                                               "另有 1 行空行或标题行，已略过。"};
    QTest::newRow("zh_TW, two") << "zh_TW" << 2
                                << QStringList{"將把 2 期加到 10.dat 的最前面（最新的在前）：",
                                               "未加入的 2 行：",
                                               "另有 2 行空行或標題行，已略過。"};
    QTest::newRow("en_US, one") << "en_US" << 1
                                << QStringList{"1 draw will go on top of 10.dat (newest first):",
                                               "1 line left out:",
                                               "1 blank or title line was passed over."};
    QTest::newRow("en_US, two") << "en_US" << 2
                                << QStringList{"2 draws will go on top of 10.dat (newest first):",
                                               "2 lines left out:",
                                               "2 blank or title lines were passed over."};
}

// The preview's counts in the language's own number: one draw, one line.
void TestLanguage::pastePreview_countsInTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    Speaking speaking(locale);
    ravelo::PastePlan plan;
    for (int k = 0; k < count; ++k) {
        plan.draws.push_back({std::to_string(2024004 + k), "03"});
        plan.refused.emplace_back(ravelo::DrawProblem::NumberOutOfRange, k + 1, "2024009 99");
    }
    plan.passedOver = static_cast<std::size_t>(count);
    PastePreview preview(plan, QStringLiteral("10.dat"), 10);
    QCOMPARE((QStringList{control<QLabel>(preview, "summary")->text(),
                          control<QLabel>(preview, "refusedSummary")->text(),
                          control<QLabel>(preview, "passedOver")->text()}),
             texts);
}

void TestLanguage::drawCheck_countsInTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QString>("summary");
    const QByteArray fine = "2024001 01\r\n";
    const QByteArray amiss = "2024002 1\r\n2024001 01\r\n";  // one digit: not as meant
    QTest::newRow("zh_CN, one line amiss")
        << "zh_CN" << amiss
        << "10.dat 共 2 行：1 行不能按原意统计，0 条提示。点一条可在表格中选中那一行。";
    QTest::newRow("zh_TW, one line amiss")
        << "zh_TW" << amiss
        << "10.dat 共 2 行：1 行不能按原意統計，0 條提示。點一條可在表格中選取那一行。";
    QTest::newRow("en_US, one line amiss")
        << "en_US" << amiss
        << "10.dat has 2 lines: 1 line will not tally as meant, 0 notes. Click an entry to "
           "select its row in the table.";
    QTest::newRow("en_US, one line, fine")
        << "en_US" << fine << "10.dat has 1 line; every one tallies as meant.";
}

// The check's summary counts in the language's own number: one line, two lines.
void TestLanguage::drawCheck_countsInTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, draws);
    QFETCH(QString, summary);
    Speaking speaking(locale);
    MainFixture f;
    f.writeSettings();
    f.data.write("10.dat", draws);
    Tmain_& window = f.start();
    QTRY_COMPARE(rowCount(window), int(draws.count('\n')) + 3);
    f.click("DrawCheck");
    auto* panel = window.findChild<DrawCheckPanel*>(QStringLiteral("DrawCheckPanel"));
    QVERIFY(panel);
    QCOMPARE(control<QLabel>(*panel, "summary")->text(), summary);
}

void TestLanguage::charts_speakTheLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("trend");  // window title, chart title, line, axis, button
    QTest::addColumn<QStringList>("bars");   // title, the two bar sets
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{"走势图 03.04", "03.04 走势图", "遗漏", "期号",
                                          "保存图片"}
                           << QStringList{"当前遗漏图", "当前遗漏", "最大遗漏"};
    QTest::newRow("zh_TW") << "zh_TW"
                           << QStringList{"走勢圖 03.04", "03.04 走勢圖", "遺漏", "期號",
                                          "儲存圖片"}
                           << QStringList{"目前遺漏圖", "目前遺漏", "最大遺漏"};
    QTest::newRow("en_US") << "en_US"
                           << QStringList{"Trend chart 03.04", "Trend of 03.04", "Miss", "Issue",
                                          "Save picture"}
                           << QStringList{"Current misses", "Current miss", "Longest miss"};
}

void TestLanguage::charts_speakTheLanguage() {
    QFETCH(QString, locale);
    QFETCH(QStringList, trend);
    QFETCH(QStringList, bars);
    Speaking speaking(locale);
    MainFixture f;
    Tmain_& window = startOverThreeDraws(f);
    QTRY_COMPARE(rowCount(window), 6);
    auto* charts = window.findChild<GroupCharts*>();

    TrendChart* chart = charts->openTrendChart(3);
    QVERIFY(chart);
    QLineSeries* line = nullptr;
    for (QAbstractSeries* s : chart->chart()->series())
        if (s->objectName() == QLatin1String("misses")) line = qobject_cast<QLineSeries*>(s);
    QVERIFY(line);
    QCOMPARE((QStringList{chart->windowTitle(), chart->chart()->title(), line->name(),
                          chart->chart()->axes(Qt::Horizontal).first()->titleText(),
                          control<QPushButton>(*chart, "savePng")->text()}),
             trend);
    chart->close();

    CurrentMissChart* current = charts->openCurrentMissChart();
    QVERIFY(current);
    QBarSeries* series = nullptr;
    for (QAbstractSeries* s : current->chart()->series())
        if (s->objectName() == QLatin1String("bars")) series = qobject_cast<QBarSeries*>(s);
    QVERIFY(series);
    QCOMPARE((QStringList{current->chart()->title(), series->barSets().at(0)->label(),
                          series->barSets().at(1)->label()}),
             bars);
    current->close();
}

void TestLanguage::errors_areWordedWithAllTheirValues_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("sample");
    const auto errors = sampleErrors();
    for (const char* locale : kLocales)
        for (std::size_t i = 0; i < errors.size(); ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(errors[i].first, locale)))
                << locale << int(i);
}

// In English a box says exactly what() says; in Chinese it says it in the
// catalogue's words, every value in its place, and never the English.
void TestLanguage::errors_areWordedWithAllTheirValues() {
    QFETCH(QString, locale);
    QFETCH(int, sample);
    const ravelo::Error error = sampleErrors().at(std::size_t(sample)).second;
    Speaking speaking(locale);
    const QString worded = errorText(error);
    const QString english = QString::fromUtf8(error.what());
    if (locale == QLatin1String("en_US")) {
        QCOMPARE(worded, english);
        return;
    }
    QVERIFY2(worded != english, qPrintable(worded));
    const ravelo::ErrorValues& v = error.values();
    QVERIFY(worded.contains(QString::fromStdString(v.path)));
    QVERIFY(worded.contains(QString::fromStdString(v.text)));
    QVERIFY(worded.contains(QString::fromStdString(v.reason)));
    for (const std::uint64_t figure : v.figures) QVERIFY(worded.contains(QString::number(figure)));
    QVERIFY2(!worded.contains(QStringLiteral("regular")), qPrintable(worded));
}

RAVELO_UI_TEST_MAIN(TestLanguage)
#include "language_test.moc"
