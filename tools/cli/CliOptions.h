#pragma once

#include <QString>
#include <QStringList>

namespace cli {

enum class Command {
    Help, // --help
    Version, // --version
    Check, // --comprobar FICHERO
};

// What the command line asked for.
struct Options {
    Command command = Command::Help;
    QString file; // the database of --comprobar
    QString error; // the arguments could not be understood: a usage error
};

Options parseOptions(const QStringList& arguments);
QString usageText();

} // namespace cli
