/*
 * Turns the program's argument list into an Options value and supplies the usage text.
 * parseOptions returns at the first problem with error filled in, so callers have to look at error
 * before command, which keeps its Help default when no order was recognised. Only one order per
 * run is accepted, and whatever follows it is an error.
 */
#include "CliOptions.h"

namespace cli {

namespace {

const QLatin1String kCheckOption("--comprobar");

} // namespace

Options parseOptions(const QStringList& arguments)
{
    Options options;
    if (arguments.size() < 2) {
        options.error = QStringLiteral("Falta la orden.");
        return options;
    }
    const QString& arg = arguments[1];
    // Counts the arguments consumed, program name included. For "--comprobar a.db b.db" it becomes
    // 3, the list has 4, and arguments[3], "b.db", is reported as left over.
    qsizetype used = 2;
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
        options.command = Command::Help;
    } else if (arg == QLatin1String("--version")) {
        options.command = Command::Version;
    } else if (arg == kCheckOption) {
        if (arguments.size() < 3 || arguments[2].isEmpty()) {
            options.error = QStringLiteral("Falta el fichero tras %1.").arg(kCheckOption);
            return options;
        }
        options.command = Command::Check;
        options.file = arguments[2];
        used = 3;
    } else if (arg.startsWith(kCheckOption + u'=')) {
        // The joined form holds the path in the same argument, so used stays at 2. The option has
        // 11 characters and mid(12) skips the equals sign too: "--comprobar=a.db" gives "a.db".
        options.command = Command::Check;
        options.file = arg.mid(kCheckOption.size() + 1);
        if (options.file.isEmpty()) {
            options.error = QStringLiteral("Falta el fichero tras %1.").arg(kCheckOption);
            return options;
        }
    } else {
        options.error = QStringLiteral("Opción desconocida: %1").arg(arg);
        return options;
    }
    if (arguments.size() > used)
        options.error = QStringLiteral("Sobra el argumento: %1").arg(arguments[used]);
    return options;
}

QString usageText()
{
    return QStringLiteral("Uso: parvenza-cli ORDEN\n"
                          "\n"
                          "Órdenes:\n"
                          "  --comprobar FICHERO  comprueba una base de datos del programa sin modificarla:\n"
                          "                       que es una base de datos, su integridad, la versión de su\n"
                          "                       esquema, sus tablas y columnas, y cuenta sus instalaciones.\n"
                          "                       Termina con 0 si está bien y con 1 si hay algún fallo.\n"
                          "  --version            muestra la versión del programa.\n"
                          "  --help               muestra esta ayuda.\n"
                          "\n"
                          "Un error en la orden termina con 2.\n");
}

} // namespace cli
