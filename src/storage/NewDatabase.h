#pragma once

#include "Schema.h"

#include <QString>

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

} // namespace storage
