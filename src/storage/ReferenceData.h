#pragma once

#include <QString>
#include <QStringList>

namespace storage {

class Connection;

// Fills the reference tables of a new database from the delivered seed files of a folder
// (provinces, municipalities, localities, supply companies, installation categories,
// sub-types, uses and type descriptions). Codes are stored as decimal text without
// leading zeros ("59", not "059"); a locality's code is its position within its
// municipality. Runs inside the caller's transaction. Throws errors::AppError.
void loadReferenceData(Connection& connection, const QString& seedFolder);

// The provinces whose localities the seed lists one by one (Araba, Gipuzkoa, Bizkaia);
// elsewhere each municipality has one locality named like it.
inline const QStringList kBasqueProvinces = {QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("48")};

} // namespace storage
