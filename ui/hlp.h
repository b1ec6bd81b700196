// Thelp: the help window, a fixed dialog with a few lines of read-only text. Created
// hidden once at start-up and shown modally whenever the user asks for help. Its link
// "关于 Ravelo" opens the About box: version, licence and the data folder in use.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class Thelp : public QDialog {
    Q_OBJECT

public:
    explicit Thelp(QWidget* parent = nullptr);

    // The lines of the help text, in order.
    static QStringList helpLines();

    // Shows the window modally, centred on the screen, until the user closes it.
    void showCentred();

    // The data folder in use, as the About box names it.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

private:
    QPlainTextEdit* Memo1;
    QLabel* aboutLink;  // "关于 Ravelo", in the text box's empty lower corner
    QString dataFolder_;
};
