// What the program says about itself: its version (the project's, the one the package and
// the metainfo carry), its licence, and the data folder it works in.
#pragma once

#include <QString>

class QWidget;

QString programVersion();

// The lines of the About box for a data folder given as it is shown.
QString aboutText(const QString& dataFolder);

// The About box, modal over parent.
void showAbout(QWidget* parent, const QString& dataFolder);
