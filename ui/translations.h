// The texts in the user's language. Qt's own texts (standard buttons, the open dialog, its
// boxes) come from the translations the system's Qt ships; Ravelo's own are written in
// Simplified Chinese, which is what every locale without a catalogue of ours sees, and
// come from the program's catalogues (translations/ravelo_<language>.ts) otherwise.
#pragma once

#include <QLocale>
#include <QString>
#include <filesystem>

class QCoreApplication;

// Installs Qt's translation for the locale into the application, in place of one an
// earlier call installed. Returns false, leaving Qt's texts English, when the system has
// no translation for that language.
bool installQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

// The catalogue a locale reads: Traditional Chinese wherever it is written (zh_TW, zh_HK,
// zh_MO), English for the C locale, whose Qt texts are English; otherwise the locale.
QLocale catalogueLocale(const QLocale& locale);

// Installs the program's catalogue for the locale from the folder, in place of one an
// earlier call installed. Returns false, leaving the texts as written, when the folder
// has none for that language.
bool installRaveloTranslations(QCoreApplication& application, const QString& folder,
                               const QLocale& locale = QLocale());

// Where the catalogues are: "translations" beside the program (the build and a portable
// copy), else the installed folder under the prefix.
QString translationsFolder(const std::filesystem::path& executableFolder);
