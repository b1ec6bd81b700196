#include "hlp.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "about.h"
#include "centring.h"
#include "uifont.h"
#include "uipalette.h"

Thelp::Thelp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("帮助"));
    setFixedSize(380, 306);
    setFont(uiFont(12));
    setPalette(uiPalette());
    setAutoFillBackground(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(13, 13, 355, 279);
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Clicks still give it focus, for selecting and copying; Tab passes it by.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // No scroll bars: the lines fit the box, and a wider font wraps them.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(2);
    Memo1->setPlainText(helpLines().join(QLatin1Char('\n')));

    aboutLink = new QLabel(this);
    aboutLink->setObjectName(QStringLiteral("aboutLink"));
    aboutLink->setText(
        QStringLiteral("<a href=\"about\">%1</a>")
            .arg(QCoreApplication::translate("About", "关于 Ravelo").toHtmlEscaped()));
    aboutLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    aboutLink->setFocusPolicy(Qt::TabFocus);
    aboutLink->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    aboutLink->setGeometry(13 + 1, 13 + 279 - 1 - 22, 355 - 2 - 6, 22);
    connect(aboutLink, &QLabel::linkActivated, this, [this] { showAbout(this, dataFolder_); });
    keepFrameCentred(*this);
}

QStringList Thelp::helpLines() {
    return {
        tr("概述"),
        tr("本软件主要用途是对一定范围内数值进行统计。"),
        QString(),
        tr("用法"),
        tr("1．设置数值。先确定X值，X值是数值个数，范围(10~50)。如："),
        tr("　X=10，意思是指对10个数值进行统计，10个数值为(01~10)；"),
        tr("　X=20，意思是指对20个数值进行统计，20个数值为(01~20)。"),
        QString(),
        tr("2．填写模式。模式(X=A×B)，X值等于A乘以B。比如："),
        tr("　X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。"),
        tr("　一般取A>B。"),
        QString(),
        tr("3．修改数据。软件含一个数据文件(36.dat)，是南粤风采好彩1"),
        tr("　格式的示例。要建立自己的数据文件，请参照该文件内容。设"),
        tr("　定X值时，会自动生成对应的空文件。"),
    };
}

void Thelp::showCentred() { exec(); }
