#pragma once

#include "Installation.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace storage {
class Connection;
}

namespace records {

// The installation with that key: its row, its building lines, its memory with the load
// list and its circuit tables; nothing when there is no such installation. Lines that
// were never stored are empty, a memory never stored is a new one (`memoryStored` false).
// Throws errors::AppError.
std::optional<Installation> loadInstallation(storage::Connection& connection, qint32 key);
// The installation's own row only: its building lines 4 to 6 and its memory are left
// empty, as for a record never stored. For the readers of a few columns (the documents
// decision). Throws errors::AppError.
std::optional<Installation> loadInstallationRow(storage::Connection& connection, qint32 key);

// Stores the user's wish for a technical memory although none is required (ForzarMemoria);
// nothing else of the installation changes. Throws errors::AppError.
void storeForceMemory(storage::Connection& connection, qint32 key, bool forced);

// Stores an installation in one transaction: a new one (key 0) gets its row and its key
// first; then its count of changes goes up by one, and its columns, its three building
// lines (replaced whole) and its technical memory with the load list and the circuit
// tables are written. All of it is stored or none of it. An installation loaded with a
// count (Installation::changes) that is no longer the stored one, because another
// workstation stored it meanwhile, is refused with kChangedElsewhere; one that is no
// longer there with 3021. Returns the key, and the count stored in storedChanges when
// given. Throws errors::AppError, leaving the database as it was.
qint32 saveInstallation(
    storage::Connection& connection, const Installation& installation, qint32* storedChanges = nullptr);

// The error number of a save refused because another workstation stored the installation
// after it was loaded, and its text.
inline constexpr int kChangedElsewhere = 3197;
QString changedElsewhereText();

// Save rules that the installation window applies when it reads the record.
namespace rules {

// The holder's street code: the chosen entry's code when the trimmed street text is not
// empty and equals the trimmed entry text; otherwise 9999 (also when nothing is chosen).
qint32 holderStreetCode(const QString& streetText, const std::optional<std::pair<QString, qint32>>& chosen);
// The site's street code: the chosen entry's code when the text equals its text exactly.
qint32 siteStreetCode(const QString& siteText, const std::optional<std::pair<QString, qint32>>& chosen);
// The representative's NIF as stored: the digits, padded with zeros to eight, followed by
// their check letter.
QString storedDni(const QString& digits, const QString& letter);
// The digits shown for a stored dni ("12345678Z" -> "12345678"; "" when 0 or none).
QString dniDigits(const QString& stored);
// CUPS: a single blank when empty, else upper case.
QString storedCups(const QString& text);

} // namespace rules

} // namespace records
