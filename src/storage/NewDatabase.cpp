#include "NewDatabase.h"

#include "Connection.h"
#include "ReferenceData.h"
#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace storage {

void createDatabase(const QString& path, const DatabaseSeed& seed)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        throw errors::AppError(
            errors::kFileError, QStringLiteral("No se puede crear la carpeta \"%1\".").arg(target.absolutePath()));

    const QString building = path + QStringLiteral(".nueva");
    QFile::remove(building);
    {
        QFile file(building);
        if (!file.open(QIODevice::WriteOnly))
            throw errors::AppError(errors::kFileError,
                QStringLiteral("No se puede crear el fichero \"%1\": %2").arg(building, file.errorString()));
    }
    try {
        Connection connection(building);
        // The file is not in use until it is moved into place: no journal while building.
        runQuery(connection, QStringLiteral("PRAGMA journal_mode=OFF"));
        runQuery(connection, QStringLiteral("PRAGMA synchronous=OFF"));
        {
            Transaction transaction(connection);
            createSchema(connection, seed.filingAddress);
            if (!seed.referenceFolder.isEmpty())
                loadReferenceData(connection, seed.referenceFolder);
            transaction.commit();
        }
        runQuery(connection, QStringLiteral("PRAGMA journal_mode=WAL"));
        connection.close();
    } catch (...) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-wal"));
        QFile::remove(building + QStringLiteral("-shm"));
        throw;
    }
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        throw errors::AppError(
            errors::kFileError, QStringLiteral("No se puede crear la base de datos \"%1\".").arg(path));
    }
}

} // namespace storage
