// Thelp: the help window, a fixed dialog with a few lines of read-only text. Created
// hidden once at start-up and shown modally whenever the user asks for help.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class Thelp : public QDialog {
    Q_OBJECT

public:
    explicit Thelp(QWidget* parent = nullptr);

    // The lines of the help text, in order.
    static QStringList helpLines();

    // Shows the window modally, centred on the screen, until the user closes it.
    void showCentred();

private:
    QPlainTextEdit* Memo1;
};
