#include "Catalog.h"

#include "Connection.h"
#include "Schema.h"

#include <QSqlQuery>

namespace storage {

namespace {

bool onServer(const Connection& connection)
{
    return connection.engine() == Engine::Postgresql;
}

QStringList lowerNames(QSqlQuery q)
{
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

} // namespace

int schemaVersion(Connection& connection)
{
    if (!onServer(connection)) {
        QSqlQuery q = runQuery(connection, QStringLiteral("PRAGMA user_version"));
        return q.next() ? q.value(0).toInt() : 0;
    }
    if (!tableNames(connection).contains(QString::fromLatin1(kVersionTable).toLower()))
        return 0;
    QSqlQuery q = runQuery(connection, QStringLiteral("SELECT max(Version) FROM %1").arg(QLatin1String(kVersionTable)));
    return q.next() ? q.value(0).toInt() : 0;
}

void stampSchemaVersion(Connection& connection, int version)
{
    if (!onServer(connection)) {
        // A pragma takes no bound values; the version is a number of our own.
        runQuery(connection, QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    const QString table = QString::fromLatin1(kVersionTable);
    if (!tableNames(connection).contains(table.toLower()))
        runQuery(connection, QStringLiteral("CREATE TABLE %1 (Version INTEGER NOT NULL)").arg(table));
    runQuery(connection, QStringLiteral("DELETE FROM %1").arg(table));
    runQuery(connection, QStringLiteral("INSERT INTO %1 (Version) VALUES (?)").arg(table), {version});
}

QSet<QString> tableNames(Connection& connection)
{
    const QStringList names = lowerNames(onServer(connection)
            ? runQuery(connection,
                QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                               "current_schema() AND table_type = 'BASE TABLE'"))
            : runQuery(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
    return QSet<QString>(names.begin(), names.end());
}

QStringList columnNames(Connection& connection, const QString& table)
{
    if (onServer(connection))
        return lowerNames(runQuery(connection,
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                           "AND table_name = ? ORDER BY ordinal_position"),
            {table.toLower()}));
    return lowerNames(
        runQuery(connection, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}));
}

void continueKeys(Connection& connection, const Table& table)
{
    const QString key = keyColumn(table);
    if (!onServer(connection) || key.isEmpty())
        return;
    runQuery(connection,
        QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
            .arg(table.name, key),
        {table.name.toLower(), key.toLower()});
}

void lockUntilCommit(Connection& connection, Lock lock)
{
    if (onServer(connection)) {
        runQuery(connection, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {qint64(lock)});
        return;
    }
    // A statement that writes takes the file's write lock, even when it changes no row.
    runQuery(connection, QStringLiteral("UPDATE Empresa SET Nombre = Nombre WHERE 1 = 0"));
}

} // namespace storage
