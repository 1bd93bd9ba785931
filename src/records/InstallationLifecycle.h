#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace storage {
class Connection;
}

namespace records {

// One row of the installation list.
struct InstallationListRow {
    qint32 key = 0;
    QString holder; // name, surname, surname, joined by single blanks
    QString site; // street, number, bis, staircase, floor, door, joined by single blanks
    QString locality;
    QString territory;
    QString date; // dd/MM/yyyy, empty when none
    QDate day; // the same date, to order by; null when none
};

// Every installation, the most recent certificate date first (equal dates in the order
// they were stored). Throws errors::AppError.
std::vector<InstallationListRow> listInstallations(storage::Connection& connection);

// The schematic files of an installation: "Circuitos/" + the key padded to 8 digits.
QString schematicBaseName(qint32 key);
QString schematicFile(const QString& applicationFolder, qint32 key, const QString& extension);

// The result of a copy: the new key and the six site values of the copy.
struct CopiedInstallation {
    qint32 key = 0;
    QStringList site; // Emplazamiento, Portal, Bis, Escalera, Piso, Puerta
};

// Copies an installation with every row of its memory, building lines, loads and summary
// under a new key, in one transaction, and then its schematic drawing file. The copy's
// site reads "Copia de " and the original's. Throws errors::AppError, storing nothing.
CopiedInstallation copyInstallation(storage::Connection& connection, const QString& applicationFolder, qint32 key);

// Deletes an installation and every row of it, in one transaction, and then its
// schematic files. Throws errors::AppError, deleting nothing.
void deleteInstallation(storage::Connection& connection, const QString& applicationFolder, qint32 key);

} // namespace records
