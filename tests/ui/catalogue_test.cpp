// The program's catalogues: each one holds a finished translation of every text the
// sources have, with the same placeholders, and the locale picks the right one.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "uitest.h"

using namespace uitest;

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void catalogue_isCompleteForTheSources_data();
    void catalogue_isCompleteForTheSources();
    void catalogue_finishesEveryText_data();
    void catalogue_finishesEveryText();
    void locale_choosesItsCatalogue_data();
    void locale_choosesItsCatalogue();
};

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList catalogueFiles() {
    QStringList files;
    for (QDirIterator it(QStringLiteral(RAVELO_TS_DIR), {QStringLiteral("ravelo_*.ts")});
         it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

void addCatalogueRows() {
    QTest::addColumn<QString>("ts");
    const QStringList files = catalogueFiles();
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) QTest::newRow(qPrintable(QFileInfo(file).baseName())) << file;
}

// %1 .. %99 and %n, each as often as it comes.
QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n|Ln|L\\d+)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

struct Message {
    QString context;
    QString source;
    QString translationType;   // "unfinished", "vanished", "obsolete" or empty
    QStringList translations;  // one, or the plural forms
};

QList<Message> readCatalogue(const QByteArray& bytes) {
    QList<Message> messages;
    QXmlStreamReader xml(bytes);
    QString context;
    Message message;
    QString* text = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"name") {
                    context = xml.readElementText();
                } else if (xml.name() == u"message") {
                    message = Message{context, {}, {}, {}};
                } else if (xml.name() == u"source") {
                    text = &message.source;
                } else if (xml.name() == u"translation") {
                    message.translationType =
                        xml.attributes().value(QLatin1String("type")).toString();
                    message.translations << QString();
                    text = &message.translations.last();
                } else if (xml.name() == u"numerusform") {
                    if (message.translations.size() == 1 && message.translations.first().isEmpty())
                        message.translations.clear();
                    message.translations << QString();
                    text = &message.translations.last();
                } else if (xml.name() == u"byte" && text) {
                    *text +=
                        QChar(xml.attributes().value(QLatin1String("value")).toUInt(nullptr, 16));
                }
                break;
            case QXmlStreamReader::Characters:
                if (text && !xml.isWhitespace()) *text += xml.text();
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == u"message") messages << message;
                if (xml.name() == u"source" || xml.name() == u"translation" ||
                    xml.name() == u"numerusform")
                    text = nullptr;
                break;
            default:
                break;
        }
    }
    if (xml.hasError()) qWarning() << "catalogue unreadable:" << xml.errorString();
    return messages;
}

}  // namespace

void TestCatalogue::cleanup() {
    installRaveloTranslations(*qApp, QStringLiteral(RAVELO_TRANSLATIONS_DIR),
                              QLocale(QLocale::Chinese, QLocale::China));
}

void TestCatalogue::catalogue_isCompleteForTheSources_data() { addCatalogueRows(); }

// Taking the sources into a copy, as `update_translations` does, changes nothing: no text
// of the sources is missing, and none is left over from a text that is gone.
void TestCatalogue::catalogue_isCompleteForTheSources() {
    QFETCH(QString, ts);
    QTemporaryDir work;
    const QString copy = work.filePath(QFileInfo(ts).fileName());
    QVERIFY(QFile::copy(ts, copy));
    QStringList arguments =
        QStringLiteral(RAVELO_LUPDATE_ARGUMENTS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(RAVELO_LUPDATE), arguments);
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    QCOMPARE(lupdate.exitCode(), 0);
    const QByteArray before = readAll(ts);
    const QByteArray after = readAll(copy);
    if (before != after) {
        QStringList changed;
        const QList<Message> kept = readCatalogue(before);
        for (const Message& m : readCatalogue(after)) {
            const bool known = std::any_of(kept.begin(), kept.end(), [&](const Message& k) {
                return k.context == m.context && k.source == m.source;
            });
            if (!known) changed << m.context + QStringLiteral(": ") + m.source;
        }
        QFAIL(qPrintable(QStringLiteral("%1 is not up to date with the sources (new: %2); run "
                                        "`cmake --build build --target update_translations` "
                                        "and translate")
                             .arg(ts, changed.join(QStringLiteral(", ")))));
    }
}

void TestCatalogue::catalogue_finishesEveryText_data() { addCatalogueRows(); }

void TestCatalogue::catalogue_finishesEveryText() {
    QFETCH(QString, ts);
    const QList<Message> messages = readCatalogue(readAll(ts));
    QVERIFY(messages.size() > 50);
    for (const Message& m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        QVERIFY2(m.translationType.isEmpty(),
                 qPrintable(where + QStringLiteral(" is ") + m.translationType));
        QVERIFY2(!m.translations.isEmpty(), qPrintable(where + QStringLiteral(" has none")));
        for (const QString& translation : m.translations) {
            QVERIFY2(!translation.isEmpty(), qPrintable(where + QStringLiteral(" is empty")));
            QVERIFY2(placeholders(translation) == placeholders(m.source),
                     qPrintable(where + QStringLiteral(" -> ") + translation +
                                QStringLiteral(": its placeholders differ")));
        }
    }
}

void TestCatalogue::locale_choosesItsCatalogue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("zh_CN: as written") << "zh_CN" << false << "确定";
    QTest::newRow("zh_SG: as written") << "zh_SG" << false << "确定";
    QTest::newRow("zh_TW") << "zh_TW" << true << "確定";
    QTest::newRow("zh_HK: Traditional") << "zh_HK" << true << "確定";
    QTest::newRow("zh_MO: Traditional") << "zh_MO" << true << "確定";
    QTest::newRow("en_US") << "en_US" << true << "OK";
    QTest::newRow("en_GB") << "en_GB" << true << "OK";
    QTest::newRow("C: English, as Qt's") << "C" << true << "OK";
    QTest::newRow("de_DE: none, as written") << "de_DE" << false << "确定";
}

void TestCatalogue::locale_choosesItsCatalogue() {
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, confirm);
    QCOMPARE(
        installRaveloTranslations(*qApp, QStringLiteral(RAVELO_TRANSLATIONS_DIR), QLocale(locale)),
        installed);
    QCOMPARE(QCoreApplication::translate("Tmain_", "确定"), confirm);
}

RAVELO_UI_TEST_MAIN(TestCatalogue)
#include "catalogue_test.moc"
