#include "about.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

QString programVersion() { return QStringLiteral(RAVELO_VERSION); }

QString aboutText(const QString& dataFolder) {
    return QCoreApplication::translate("About",
                                       "Ravelo %1\n"
                                       "按号码分组统计开奖记录的遗漏次数。\n"
                                       "\n"
                                       "许可证：MIT（版权所有 © 2026 Ravelo developers）\n"
                                       "数据文件夹：%2")
        .arg(programVersion(), dataFolder);
}

void showAbout(QWidget* parent, const QString& dataFolder) {
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("About", "关于 Ravelo"),
                    aboutText(dataFolder), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("about"));
    if (!QGuiApplication::windowIcon().isNull())
        box.setIconPixmap(QGuiApplication::windowIcon().pixmap(64));
    // The folder can be selected and copied, to find it in a file manager.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}
