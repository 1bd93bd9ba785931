#pragma once

#include "Schema.h"

#include <QString>

namespace storage {

// The database file's name inside the data folder.
inline constexpr auto kDatabaseFileName = "Corvalia.db";

// Builds a new database file at path: the whole schema with its seed rows. The file is
// built beside its final name and moved into place when complete, so that an interrupted
// build never leaves a half-made database behind. Throws errors::AppError.
void createDatabase(const QString& path, const CompanySeed& company);

}  // namespace storage
