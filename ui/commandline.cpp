#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "about.h"
#include "env.h"
#include "translations.h"

namespace {

// Qt's own options, which the application takes from the same command line. Named so that
// the parser lets them through; --help-all lists them.
struct QtOption {
    const char* name;
    const char* valueName;  // null for a switch
    const char* description;
};
const QtOption kQtOptions[] = {
    {"platform", "name",
     QT_TRANSLATE_NOOP("CommandLine", "窗口系统的平台插件：xcb、wayland、offscreen …")},
    {"display", "display", QT_TRANSLATE_NOOP("CommandLine", "X11 的显示，代替 DISPLAY。")},
    {"style", "style", QT_TRANSLATE_NOOP("CommandLine", "控件的样式。")},
    {"stylesheet", "file", QT_TRANSLATE_NOOP("CommandLine", "Qt 的样式表文件。")},
    {"platformtheme", "name", QT_TRANSLATE_NOOP("CommandLine", "Qt 的平台主题。")},
    {"platformpluginpath", "path", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"plugin", "plugin", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"qwindowgeometry", "geometry", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"qwindowicon", "icon", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"qwindowtitle", "title", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"session", "session", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"name", "name", QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"reverse", nullptr, QT_TRANSLATE_NOOP("CommandLine", "从右到左排列窗口。")},
    {"widgetcount", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"nograb", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"dograb", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
    {"sync", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Qt 的选项，见 Qt 的文档。")},
};

void configure(QCommandLineParser& parser, bool listQtOptions) {
    // -platform as Qt writes it is a long option with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "按号码分组统计开奖记录的遗漏次数。"));
    parser.addHelpOption();  // -h, --help and --help-all
    parser.addVersionOption();
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name),
                                  QCoreApplication::translate("CommandLine", qt.description));
        if (qt.valueName) option.setValueName(QString::fromLatin1(qt.valueName));
        if (!listQtOptions) option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The display named by -display, else by the environment.
QString noDisplayLine(const QString& asked) {
    QString display = asked;
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = QCoreApplication::translate("CommandLine", "（DISPLAY 未设置）");
    return QCoreApplication::translate(
               "CommandLine", "ravelo: 连接不到显示 %1，窗口无法打开。请在图形桌面中启动。")
        .arg(display);
}

// Held while the application is made; see DisplayGuard.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;
QString* noDisplay = nullptr;
QtMessageHandler previousHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The one fatal message while the application is made is that no platform could
        // be started: nothing is open yet, so the program ends here.
        print(stderr, *noDisplay + QLatin1Char('\n'));
        std::_Exit(1);
    }
    heldMessages->append(
        {type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
    int count = argc;
    QCoreApplication application(count, argv);  // for the parser and the translations only
    QCoreApplication::setApplicationName(QStringLiteral("Ravelo"));
    QCoreApplication::setApplicationVersion(programVersion());
    installQtTranslations(application);  // Qt's own words in the usage
    const std::optional<std::filesystem::path> exe = ravelo::systemEnv().executableFolder();
    installRaveloTranslations(
        application,
        translationsFolder(
            exe ? *exe : QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath()));

    CommandLine result;
    QCommandLineParser parser;
    configure(parser, false);
    const bool parsed = parser.parse(QCoreApplication::arguments());
    result.noDisplayLine = noDisplayLine(parser.value(QStringLiteral("display")));
    QString error = parser.errorText();
    if (parsed && !parser.positionalArguments().isEmpty()) {
        error = QCoreApplication::translate("CommandLine", "多余的参数：%1")
                    .arg(parser.positionalArguments().join(QLatin1Char(' ')));
    }
    if (!error.isEmpty()) {
        print(stderr,
              QStringLiteral("ravelo: ") + error + QStringLiteral("\n\n") + parser.helpText());
        result.exitStatus = 2;
    } else if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        result.exitStatus = 0;
    } else if (parser.isSet(QStringLiteral("help-all"))) {
        QCommandLineParser all;
        configure(all, true);
        print(stdout, all.helpText());
        result.exitStatus = 0;
    } else if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        result.exitStatus = 0;
    }
    return result;
}

DisplayGuard::DisplayGuard(QString noDisplayLine) {
    heldMessages = new QList<HeldMessage>;
    noDisplay = new QString(std::move(noDisplayLine));
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard() { reached(); }

void DisplayGuard::reached() {
    if (!heldMessages) return;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : std::as_const(*heldMessages)) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete heldMessages;
    heldMessages = nullptr;
    delete noDisplay;
    noDisplay = nullptr;
}
