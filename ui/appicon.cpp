#include "appicon.h"

#include <QDirIterator>

QIcon appIcon() {
    // The rendered sizes live in this static library; they must be registered by hand.
    Q_INIT_RESOURCE(appicon);
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/appicon"),
                       {QStringLiteral("*.png"), QStringLiteral("*.svg")});
    while (sizes.hasNext()) icon.addFile(sizes.next());
    return icon;
}
