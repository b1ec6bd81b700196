#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>
#include <system_error>

namespace {

// Qt's catalogues for one language: qtbase's, then the fuller qt_ one where qtbase has no
// text (for some languages qt_ is the only one, or holds more). A text that Qt 6 asks for
// under a context of its own is looked up under the context the catalogues still keep it
// in, too: the kinds of file in the file dialog's list ("Folder") were the file dialog's.
class QtCatalogues : public QTranslator {
public:
    explicit QtCatalogues(QObject* parent) : QTranslator(parent) {}

    bool load(const QLocale& locale) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const bool base =
            qtbase_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
        const bool full = qt_.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder);
        return base || full;
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        for (const char* in : {context, olderContext(context)}) {
            if (!in) continue;
            for (const QTranslator* catalogue : {&qtbase_, &qt_}) {
                QString text = catalogue->translate(in, sourceText, disambiguation, n);
                if (!text.isEmpty()) return text;
            }
        }
        return {};
    }

    bool isEmpty() const override { return qtbase_.isEmpty() && qt_.isEmpty(); }

private:
    static const char* olderContext(const char* context) {
        if (context && std::strcmp(context, "QAbstractFileIconProvider") == 0) return "QFileDialog";
        return nullptr;
    }

    QTranslator qtbase_;
    QTranslator qt_;
};

}  // namespace

bool installQtTranslations(QCoreApplication& application, const QLocale& locale) {
    static const QString kName = QStringLiteral("qtTranslations");
    delete application.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly);
    auto* catalogues = new QtCatalogues(&application);
    catalogues->setObjectName(kName);
    if (!catalogues->load(locale)) {
        delete catalogues;
        return false;
    }
    return QCoreApplication::installTranslator(catalogues);
}

QLocale catalogueLocale(const QLocale& locale) {
    if (locale.language() == QLocale::Chinese &&
        locale.script() == QLocale::TraditionalChineseScript) {
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    }
    if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool installRaveloTranslations(QCoreApplication& application, const QString& folder,
                               const QLocale& locale) {
    static const QString kName = QStringLiteral("raveloTranslations");
    delete application.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly);
    auto* translator = new QTranslator(&application);
    translator->setObjectName(kName);
    if (!translator->load(catalogueLocale(locale), QStringLiteral("ravelo"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString translationsFolder(const std::filesystem::path& executableFolder) {
    std::filesystem::path folder = executableFolder / "translations";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        folder = executableFolder / RAVELO_TRANSLATIONS_FROM_BIN;
    return QDir(folder).path();
}
