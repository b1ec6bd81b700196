// The editor launcher run once in a process of its own, for the tests: GIO reads the
// desktop's lists for the environment a process starts with, once.
//   editor_probe find        prints the desktop entry's id and the program, a line each
//   editor_probe start PATH  starts the editor on PATH and prints "error: <message>" when
//                            it is refused, "failed: <message>" when a launcher ends badly,
//                            "started" otherwise
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "editor.h"
#include "errors.h"

namespace {
void print(const QString& text) {
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && arguments[1] == QLatin1String("find")) {
        const EditorCommand editor = findTextEditor();
        print(editor.desktopId);
        print(editor.program);
        return 0;
    }
    if (arguments.size() != 3 || arguments[1] != QLatin1String("start")) return 2;
    bool failed = false;
    try {
        startTextEditor(arguments[2], [&](const QString& message) {
            print(QStringLiteral("failed: ") + message);
            failed = true;
        });
    } catch (const ravelo::Error& error) {
        print(QStringLiteral("error: ") + QString::fromUtf8(error.what()));
        return 0;
    }
    // A launcher that tells its outcome by its end is waited for.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (launchersRunning() == 0) application.quit();
    });
    poll.start(10);
    if (launchersRunning() > 0) application.exec();
    if (!failed) print(QStringLiteral("started"));
    return 0;
}
