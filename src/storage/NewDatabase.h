#pragma once

#include "Location.h"
#include "Schema.h"

#include <QString>

#include <optional>

namespace storage {

// The database file's name inside the data folder.
inline constexpr auto kDatabaseFileName = "Corvalia.db";

// What a new database is built with.
struct DatabaseSeed {
    QString filingAddress; // the department's receiving service (Empresa.DireccionWeb)
    QString referenceFolder; // the seed files of the reference tables; empty: none
};

// Builds a new database file at path: the whole schema with its seed rows. The file is
// built beside its final name and moved into place when complete, so that an interrupted
// build never leaves a half-made database behind. Throws errors::AppError.
void createDatabase(const QString& path, const DatabaseSeed& seed);

// Whether the server holds a database of the location's name, asked of the server's own
// "postgres" database; nothing when the server cannot be asked.
std::optional<bool> serverHasDatabase(const DatabaseLocation& location);

// Makes the database on the server ready for its first use: creates it when the server
// has none of that name (in UTF-8; the user needs the right to create databases, or the
// office's administrator creates it empty beforehand), then, when it holds no tables,
// builds the whole schema with its seed rows in one transaction. Two workstations doing
// so at once build it once. A database name of other characters than letters, digits and
// "_" is refused. Throws errors::AppError.
void createServerDatabase(const DatabaseLocation& location, const DatabaseSeed& seed);

// The name of the server's own database, through which databases are looked for and created.
inline constexpr auto kServerMaintenanceDatabase = "postgres";

} // namespace storage
