#include "CommandLineTasks.h"
#include "Startup.h"
#include "common/Version.h"
#include "mdiBT.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The options are read before the window system is reached, so that --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const app::CommandLine commandLine = app::parseCommandLine(arguments);
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(commandLine.error), qPrintable(app::usageText()));
        return 2;
    }
    if (commandLine.help) {
        std::printf("%s", qPrintable(app::usageText()));
        return 0;
    }
    if (commandLine.version) {
        std::printf("%s %s\n", common::kShortName, common::kVersionText);
        return 0;
    }

    // The tasks without a window need no display.
    const bool withoutWindow = !commandLine.printDocument.isEmpty() || commandLine.expediente;
    if (withoutWindow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(common::kShortName));
    QApplication::setApplicationVersion(QString::fromLatin1(common::kVersionText));
    app::setUpApplication(application);
    if (!commandLine.printDocument.isEmpty())
        return app::printFromCommandLine(commandLine);
    if (commandLine.expediente)
        return app::expedienteFromCommandLine(commandLine);
    const auto window = app::Main(commandLine);
    if (!window)
        return 1;
    return QApplication::exec();
}
