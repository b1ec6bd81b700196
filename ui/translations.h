// Qt's own texts (standard buttons, the open dialog, its boxes) in the user's language,
// from the translations the system's Qt ships. The program's own texts are Chinese and
// stay as they are whatever the language.
#pragma once

#include <QLocale>

class QCoreApplication;

// Installs Qt's translation for the locale into the application, in place of one an
// earlier call installed. Returns false, leaving Qt's texts English, when the system has
// no translation for that language.
bool installQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());
