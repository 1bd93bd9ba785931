#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include "memory/MemoryStore.h"

#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace storage {
class Connection;
}

namespace records {

// The street code stored for a typed street: 9999.
inline constexpr qint32 kTypedStreet = 9999;
// The use code stored when no use is chosen.
inline constexpr qint32 kNoUse = 99;

// The values of one installation as the window hands them over: column name to value.
// A column absent from the map is left as the database has it.
using InstallationValues = QVariantMap;

// The row of Instalaciones with that key; nothing when there is none. Throws errors::AppError.
std::optional<InstallationValues> loadInstallation(storage::Connection& connection, qint32 key);

// One of the lines 4 to 6 of a complete building, as the pisos table holds it.
struct BuildingGridLine {
    QStringList cells; // 14: thirteen description cells and the power (kW)
    QString useType; // empty: none
    QString tension; // "1" 400/230 V, "2" 230 V, empty: none
};

// Stores an installation in one transaction: a new one (key 0) gets its row and its key
// first; then its columns, its three building lines (replaced whole) and its technical
// memory with the load list. All of it is stored or none of it. Returns the key. Throws
// errors::AppError, leaving the database as it was.
qint32 saveInstallation(storage::Connection& connection, qint32 key, const InstallationValues& values,
    const std::array<BuildingGridLine, 3>& lines, const memory::MemoryRecord& memoryRecord);

// The building lines of an installation in line order.
std::vector<BuildingGridLine> loadBuildingLines(storage::Connection& connection, qint32 key);

// Save rules that do not depend on the window.
namespace rules {

// The holder's street code: the chosen entry's code when the trimmed street text is not
// empty and equals the trimmed entry text; otherwise 9999 (also when nothing is chosen).
qint32 holderStreetCode(const QString& streetText, const std::optional<std::pair<QString, qint32>>& chosen);
// The site's street code: the chosen entry's code when the text equals its text exactly.
qint32 siteStreetCode(const QString& siteText, const std::optional<std::pair<QString, qint32>>& chosen);
// The representative's NIF as stored: the digits followed by their check letter.
QString storedDni(const QString& digits, const QString& letter);
// The digits shown for a stored dni ("12345678Z" -> "12345678"; "" when 0 or none).
QString dniDigits(const QString& stored);
// CUPS: a single blank when empty, else upper case.
QString storedCups(const QString& text);

} // namespace rules

} // namespace records
