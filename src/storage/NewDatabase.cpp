#include "NewDatabase.h"

#include "Catalog.h"
#include "Connection.h"
#include "ReferenceData.h"
#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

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

namespace {

DatabaseLocation maintenanceOf(const DatabaseLocation& location)
{
    DatabaseLocation maintenance = location;
    maintenance.database = QString::fromLatin1(kServerMaintenanceDatabase);
    return maintenance;
}

} // namespace

std::optional<bool> serverHasDatabase(const DatabaseLocation& location)
{
    try {
        Connection maintenance(maintenanceOf(location));
        maintenance.setReadOnly(true);
        QSqlQuery q
            = runQuery(maintenance, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {location.database});
        return q.next();
    } catch (const errors::AppError&) {
        return std::nullopt;
    }
}

void createServerDatabase(const DatabaseLocation& location, const DatabaseSeed& seed)
{
    // The name goes into the statement that creates the database, which takes no bound
    // values: only plain names.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plainName.match(location.database).hasMatch())
        throw errors::AppError(errors::kDatabaseError,
            QStringLiteral("El nombre de la base de datos \"%1\" no es válido: escriba en Despliegue.ini un nombre "
                           "de letras sin acentos, cifras y \"_\".")
                .arg(location.database));
    if (serverHasDatabase(location) == false) {
        Connection maintenance(maintenanceOf(location));
        try {
            runQuery(maintenance,
                QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(location.database));
        } catch (const errors::AppError& e) {
            if (serverHasDatabase(location) != true) // not made by another workstation meanwhile
                throw errors::AppError(e.number(),
                    QStringLiteral("No se puede crear la base de datos %1: %2 Pida al administrador del servidor que "
                                   "la cree vacía, en UTF-8, con este usuario como dueño.")
                        .arg(location.shown(), e.description()));
        }
    }

    Connection connection(location);
    Transaction transaction(connection);
    lockUntilCommit(connection, Lock::NewSchema);
    if (!tableNames(connection).isEmpty())
        return; // built meanwhile by another workstation, or not empty: looked at by the caller
    createSchema(connection, seed.filingAddress);
    if (!seed.referenceFolder.isEmpty())
        loadReferenceData(connection, seed.referenceFolder);
    transaction.commit();
}

} // namespace storage
