/*
 * Builds a file location, leaving the engine at its SQLite default, and words a location for the
 * user without its password.
 */
#include "Location.h"

#include <QDir>

namespace storage {

DatabaseLocation DatabaseLocation::file(const QString& path)
{
    DatabaseLocation location;
    location.filePath = path;
    return location;
}

QString DatabaseLocation::shown() const
{
    if (!isServer())
        return QDir::toNativeSeparators(filePath);
    return QStringLiteral("%1 en %2:%3").arg(database, host).arg(port);
}

} // namespace storage
