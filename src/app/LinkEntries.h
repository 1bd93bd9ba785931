#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

// The entries of "Ayuda" and "Soporte Técnico" that open something outside the program: the
// department's documents and web, the maker's site, the table of admissible currents, and
// the demonstration.
namespace app {

struct LinkEntry {
    const char* menu; // the entry's object name
    const char* reportName; // the operation its failures are reported under (logged)
    // Where it goes: a path of the application folder, or a deployment address and a path.
    enum class Target { ApplicationFile, DepartmentWeb, MakerWeb, CertificatesWeb } target;
    const char* path;
    // The message without connection; nullptr: the entry opens without testing.
    const char* noConnection;
};
const std::vector<LinkEntry>& linkEntries();

// The entry's target: a local file or a web address.
QString linkTarget(const LinkEntry& entry);

// Runs the entry: the connection test where it has one (its message under "Sin Conexión
// Internet"), then the desktop's open action; what the desktop cannot open is not reported.
void openLinkEntry(const LinkEntry& entry);

// Writes the table of admissible currents into the application folder when it is missing
// or differs from the program's table. Failures are logged, not shown.
void writeCurrentsPage(const QString& applicationFolder);

// The demonstration: a folder of its own beside the user's ("<folder>-demostracion"), made
// fresh each time from sample installations (a single dwelling, a twenty-dwelling building
// with its memory, circuits and schematic, and a shop), on which a second copy of the program
// is started. The user's folder is never touched. prepareDemonstration returns the folder,
// empty when it could not be made (the failure is logged).
QString demonstrationFolder();
QString prepareDemonstration();
void mnuAyuBol_Click();

// How the demonstration starts the program on its folder: a second copy of this program
// unless a test puts another in place. Returns the one it replaces.
using ProgramStart = std::function<void(const QStringList& arguments)>;
ProgramStart setProgramStart(ProgramStart start);

} // namespace app
