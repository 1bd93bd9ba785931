#include "Connection.h"

#include "DbError.h"
#include "errors/ErrorReport.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QUrl>

#include <atomic>

namespace storage {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("parvenza-%1").arg(++counter);
}

// A file without its owner's write bit is opened read-only, for every user alike (a
// privileged user could otherwise write to it regardless).
bool markedReadOnly(const QFileInfo& info)
{
    return !info.permissions().testFlag(QFileDevice::WriteOwner);
}

// A yes/no value is stored as 0 or 1 on every engine (a server would refuse a boolean
// for a whole-number column).
QVariant bound(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return QVariant(value.toBool() ? 1 : 0);
    return value;
}

// A statement run as the connection opens; a failure closes it again and is thrown.
void runOnOpening(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        const QSqlError error = q.lastError();
        q = QSqlQuery();
        db.close();
        throw databaseError(error);
    }
}

const QString& driverName(Engine engine)
{
    static const QString sqlite = QStringLiteral("QSQLITE"), postgresql = QStringLiteral("QPSQL");
    return engine == Engine::Postgresql ? postgresql : sqlite;
}

} // namespace

Connection::Connection(QString filePath) : Connection(DatabaseLocation::file(filePath))
{
}

Connection::Connection(DatabaseLocation location) : m_name(nextConnectionName()), m_location(std::move(location))
{
    QSqlDatabase::addDatabase(driverName(m_location.engine), m_name);
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setFilePath(const QString& filePath)
{
    setLocation(DatabaseLocation::file(filePath));
}

void Connection::setLocation(const DatabaseLocation& location)
{
    if (location == m_location)
        return;
    close();
    if (location.engine != m_location.engine) {
        QSqlDatabase::removeDatabase(m_name);
        QSqlDatabase::addDatabase(driverName(location.engine), m_name);
    }
    m_location = location;
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

void Connection::open()
{
    QSqlDatabase db = database();
    if (!db.isValid())
        throw errors::AppError(errors::kDatabaseError,
            QStringLiteral("Falta el controlador %1 de la base de datos: instálelo para trabajar con ella.")
                .arg(driverName(m_location.engine)));
    if (m_location.isServer())
        openServer(db);
    else
        openFile(db);
}

void Connection::openFile(QSqlDatabase& db)
{
    const QString& path = m_location.filePath;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        throw errors::AppError(14, QStringLiteral("No se encuentra el fichero de la base de datos \"%1\".").arg(path));

    const bool readOnly = m_readOnly || markedReadOnly(info);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (m_readOnly && !QFileInfo::exists(path + QStringLiteral("-wal"))) {
        // A reader of a database in WAL mode leaves its -wal and -shm files behind. With
        // no log in use the file alone is the whole database: read it as unchanging.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        db.setDatabaseName(
            QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
    }
    db.setConnectOptions(options);
    if (!db.open())
        throw databaseError(db.lastError());

    // SQLite reads the file lazily: make it show now whether this is a database at all.
    runOnOpening(db, QStringLiteral("PRAGMA schema_version"));
    if (!readOnly)
        runOnOpening(db, QStringLiteral("PRAGMA journal_mode=WAL"));
}

void Connection::openServer(QSqlDatabase& db)
{
    db.setHostName(m_location.host);
    db.setPort(m_location.port);
    db.setDatabaseName(m_location.database);
    db.setUserName(m_location.user);
    db.setPassword(m_location.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Parvenza"));
    if (!db.open()) {
        const errors::AppError error = databaseError(db.lastError());
        throw errors::AppError(error.number(),
            QStringLiteral("No se puede conectar con la base de datos %1: %2")
                .arg(m_location.shown(), error.description()));
    }
    // The same session on every workstation: messages in the program's own words only,
    // the same wait for another's lock as on a file, and nothing written when only reading.
    runOnOpening(db, QStringLiteral("SET client_min_messages TO warning"));
    runOnOpening(db, QStringLiteral("SET lock_timeout = %1").arg(m_busyTimeoutMs));
    if (m_readOnly)
        runOnOpening(db, QStringLiteral("SET default_transaction_read_only = on"));
}

void Connection::close()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

QSqlQuery runQuery(Connection& connection, const QString& sql, const QVariantList& values)
{
    if (!connection.isOpen())
        connection.open();
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (values.isEmpty()) {
        // Run as it stands: the server prepares only statements that read or change rows.
        if (!query.exec(sql))
            throw databaseError(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw databaseError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(bound(value));
    if (!query.exec())
        throw databaseError(query.lastError());
    return query;
}

Statement::Statement(Connection& connection, const QString& sql) : m_sql(sql), m_prepared(sql.contains(u'?'))
{
    if (!connection.isOpen())
        connection.open();
    m_query = QSqlQuery(connection.database());
    m_query.setForwardOnly(true);
    // A statement without values (a savepoint, say) is run as it stands: the server
    // prepares only statements that read or change rows.
    if (m_prepared && !m_query.prepare(sql))
        throw databaseError(m_query.lastError());
}

void Statement::run(const QVariantList& values)
{
    if (!m_prepared) {
        if (!m_query.exec(m_sql))
            throw databaseError(m_query.lastError());
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, bound(values[i]));
    if (!m_query.exec())
        throw databaseError(m_query.lastError());
}

QSqlQuery conectar(Connection& connection, const QString& sql, const QVariantList& values, bool reopen)
{
    int step = 0;
    try {
        step = 10;
        if (reopen) {
            connection.close();
            connection.open();
        }
        step = 20;
        if (!connection.isOpen())
            connection.open();
        step = 40;
        return runQuery(connection, sql, values);
    } catch (const errors::AppError& e) {
        errors::ReportError(e, kConnectionComment, QStringLiteral("Module1"), QStringLiteral("conectar"), step, true);
        throw;
    }
}

qint32 insertRow(Connection& connection, const QString& insertSql, const QVariantList& values, const QString& keyColumn)
{
    QSqlQuery q = runQuery(connection, insertSql + QStringLiteral(" RETURNING ") + keyColumn, values);
    const qint32 key = q.next() ? q.value(0).toInt() : 0;
    if (key <= 0)
        throw errors::AppError(
            errors::kDatabaseError, QStringLiteral("La base de datos no ha dado clave a la fila nueva."));
    return key;
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    if (!m_connection.isOpen())
        m_connection.open();
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw databaseError(db.lastError());
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.database().rollback();
}

void Transaction::commit()
{
    QSqlDatabase db = m_connection.database();
    if (!db.commit())
        throw databaseError(db.lastError());
    m_done = true;
}

} // namespace storage
