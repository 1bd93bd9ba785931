#include "NewDatabase.h"

#include "Connection.h"
#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace storage {

void createDatabase(const QString& path, const CompanySeed& company)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        throw errors::AppError(errors::kFileError,
                               QStringLiteral("No se puede crear la carpeta \"%1\".").arg(target.absolutePath()));

    const QString building = path + QStringLiteral(".nueva");
    QFile::remove(building);
    {
        QFile file(building);
        if (!file.open(QIODevice::WriteOnly))
            throw errors::AppError(errors::kFileError,
                                   QStringLiteral("No se puede crear el fichero \"%1\": %2")
                                       .arg(building, file.errorString()));
    }
    try {
        Connection connection(building);
        createSchema(connection, company);
        // Fold the write-ahead log into the file before it is moved.
        runQuery(connection, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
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
        throw errors::AppError(errors::kFileError,
                               QStringLiteral("No se puede crear la base de datos \"%1\".").arg(path));
    }
}

}  // namespace storage
