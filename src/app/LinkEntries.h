#pragma once

#include <QString>
#include <QUrl>

#include <vector>

// The entries of "Ayuda" and "Soporte Técnico" that open something outside the program: the
// department's documents and web, the maker's site and the table of admissible currents.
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

} // namespace app
