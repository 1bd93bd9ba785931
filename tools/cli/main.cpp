// parvenza-cli: the program's core without windows, from the command line. It checks a
// database file without changing it (--comprobar), and tells the program's version.

#include "CliOptions.h"
#include "DatabaseCheck.h"
#include "common/Version.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("parvenza-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(common::kVersionText));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const cli::Options options = cli::parseOptions(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        err << "parvenza-cli: " << options.error << "\n\n" << cli::usageText();
        return 2;
    }
    switch (options.command) {
    case cli::Command::Help:
        out << cli::usageText();
        return 0;
    case cli::Command::Version:
        out << common::kShortName << ' ' << common::kVersionText << " (parvenza-cli)\n";
        return 0;
    case cli::Command::Check: {
        const cli::CheckReport report = cli::checkDatabaseFile(options.file);
        for (const cli::Finding& finding : report.findings)
            out << finding.text << '\n';
        return report.sound() ? 0 : 1;
    }
    }
    return 2;
}
