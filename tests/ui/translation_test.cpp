// Qt's own texts follow the user's language: the standard buttons of a box and the open
// dialog read Chinese under zh_CN, while the program's own texts stay as they are.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "translations.h"
#include "uitest.h"

using namespace uitest;

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void standardTexts_followTheLocale_data();
    void standardTexts_followTheLocale();
    void fileNotFound_isInTheUsersLanguage_data();
    void fileNotFound_isInTheUsersLanguage();
    void openDialog_typeColumn_isInTheUsersLanguage_data();
    void openDialog_typeColumn_isInTheUsersLanguage();
};

namespace {

QString buttonText(QDialogButtonBox& box, QDialogButtonBox::StandardButton which) {
    QPushButton* button = box.button(which);
    return button ? button->text().remove(QLatin1Char('&')) : QString();
}

}  // namespace

void TestTranslation::cleanup() {
    QLocale::setDefault(QLocale::system());
    installQtTranslations(*qApp, QLocale::c());
}

void TestTranslation::standardTexts_followTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("buttons");  // OK, Cancel, Open, Yes
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("zh_CN") << "zh_CN" << true << QStringList{"确定", "取消", "打开", "是(Y)"}
                           << "查找范围：";
    QTest::newRow("zh_TW") << "zh_TW" << true << QStringList{"確定", "取消", "開啟", "是(Y)"}
                           << "尋找於：";
    QTest::newRow("C: Qt's own English")
        << "C" << false << QStringList{"OK", "Cancel", "Open", "Yes"} << "Look in:";
}

void TestTranslation::standardTexts_followTheLocale() {
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QStringList, buttons);
    QFETCH(QString, lookIn);
    // The user's locale, as the program takes it.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(installQtTranslations(*qApp), installed);

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                         QDialogButtonBox::Yes);
    QCOMPARE((QStringList{
                 buttonText(box, QDialogButtonBox::Ok), buttonText(box, QDialogButtonBox::Cancel),
                 buttonText(box, QDialogButtonBox::Open), buttonText(box, QDialogButtonBox::Yes)}),
             buttons);

    QFileDialog dialog(nullptr, QStringLiteral("打开..."), QDir::tempPath(),
                       QStringLiteral("数据文件(*.dat)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(control<QLabel>(dialog, "lookInLabel")->text(), lookIn);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打开..."));
}

void TestTranslation::fileNotFound_isInTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("notFound");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "文件未找到。";
    QTest::newRow("C") << "C"
                       << "File not found.";
}

void TestTranslation::fileNotFound_isInTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, notFound);
    installQtTranslations(*qApp, QLocale(locale));
    DataFolder data;
    QFileDialog dialog(nullptr, QStringLiteral("打开..."), data.path(),
                       QStringLiteral("数据文件(*.dat)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QString caption, text;
    QTimer::singleShot(0, &dialog, [&] {
        // The box that accepting a missing name shows: read, then closed.
        QTimer::singleShot(0, &dialog, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            box->done(QMessageBox::Ok);
        });
        control<QLineEdit>(dialog, "fileNameEdit")->setText(QStringLiteral("36.dat"));
        static_cast<QDialog&>(dialog).accept();  // QFileDialog's own, which checks the name
        dialog.reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(caption, QStringLiteral("打开..."));
    QVERIFY2(text.contains(notFound), qPrintable(text));
}

void TestTranslation::openDialog_typeColumn_isInTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");
    QTest::newRow("zh_CN") << "zh_CN"
                           << "文件夹";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "資料夾";
    QTest::newRow("C") << "C"
                       << "Folder";
}

// Qt 6 asks for the kind of a file under a context of its own, which some catalogues do
// not have yet; they keep the texts under the file dialog's.
void TestTranslation::openDialog_typeColumn_isInTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    installQtTranslations(*qApp, QLocale(locale));
    DataFolder data;
    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("old")));
    QFileDialog dialog(nullptr, QStringLiteral("打开..."), data.path(),
                       QStringLiteral("数据文件(*.dat)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    const QModelIndex old = model->index(data.file(QStringLiteral("old")));
    QTRY_VERIFY(old.isValid());
    QTRY_COMPARE(model->data(old.siblingAtColumn(2)).toString(), folder);
}

RAVELO_UI_TEST_MAIN(TestTranslation)
#include "translation_test.moc"
