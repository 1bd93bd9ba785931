#include "Startup.h"

#include "mdiBT.h"
#include "common/ApplicationFolder.h"
#include "common/SharedState.h"
#include "common/Version.h"
#include "errors/Guarded.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.help = true;
        } else if (arg == QLatin1String("--version")) {
            result.version = true;
        } else if (arg == QLatin1String("--carpeta")) {
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral("Falta la carpeta tras --carpeta.");
                return result;
            }
            result.folder = arguments[++i];
        } else if (arg.startsWith(QLatin1String("--carpeta="))) {
            result.folder = arg.mid(10);
        } else {
            result.error = QStringLiteral("Opción desconocida: %1").arg(arg);
            return result;
        }
    }
    return result;
}

QString usageText()
{
    return QStringLiteral(
        "Uso: parvenza [opciones]\n"
        "\n"
        "Opciones:\n"
        "  --carpeta DIR  carpeta de la aplicación (base de datos, esquemas, documentos).\n"
        "                 Sin ella se usa PARVENZA_HOME o la carpeta de datos del usuario.\n"
        "  --version      muestra la versión del programa y termina.\n"
        "  --help         muestra esta ayuda y termina.\n");
}

void installSpanish(QApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* qtTexts = new QTranslator(&application);
    if (qtTexts->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}

std::unique_ptr<mdiBT> Main(const CommandLine& commandLine)
{
    std::unique_ptr<mdiBT> window;
    errors::guarded({QStringLiteral("Module1"), QStringLiteral("Main"), errors::Show::Yes},
                    [&](errors::Step& step) {
                        step = 10;
                        const QString folder = common::resolveApplicationFolder(commandLine.folder);
                        // The log goes to the application folder from the first step on.
                        common::useApplicationFolder(folder);
                        step = 20;
                        common::prepareApplicationFolder(folder, common::deliveredDataFolder());
                        step = 30;
                        // The check of a database of the previous version comes here.
                        step = 40;
                        window = std::make_unique<mdiBT>();
                        window->showMaximized();
                    });
    return window;
}

}  // namespace app
