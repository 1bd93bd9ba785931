#pragma once

#include <QStringList>

#include <memory>

class QApplication;

namespace app {

class mdiBT;

// What the command line asked for.
struct CommandLine {
    QString folder; // --carpeta DIR
    bool help = false; // --help
    bool version = false; // --version
    QString error; // an option that could not be understood
};

CommandLine parseCommandLine(const QStringList& arguments);
QString usageText();

// The desktop services, the Spanish locale, Qt's own Spanish texts (standard buttons and
// dialogs) and the icon.
void setUpApplication(QApplication& application);

// Start-up: the application folder (seeded when new), the shared state, the check of an
// older database, and the main window, shown maximised. Nothing when a step failed; the
// failure has then been reported and shown.
std::unique_ptr<mdiBT> Main(const CommandLine& commandLine);

} // namespace app
