#include "Connection.h"

#include "DbError.h"
#include "errors/ErrorReport.h"

#include <QFileInfo>
#include <QSqlError>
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

} // namespace

Connection::Connection(QString filePath) : m_name(nextConnectionName()), m_filePath(std::move(filePath))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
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
    if (filePath == m_filePath)
        return;
    close();
    m_filePath = filePath;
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
    const QFileInfo info(m_filePath);
    if (m_filePath.isEmpty() || !info.isFile())
        throw errors::AppError(
            14, QStringLiteral("No se encuentra el fichero de la base de datos \"%1\".").arg(m_filePath));

    const bool readOnly = m_readOnly || markedReadOnly(info);
    QSqlDatabase db = database();
    db.setDatabaseName(m_filePath);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (m_readOnly && !QFileInfo::exists(m_filePath + QStringLiteral("-wal"))) {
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
    auto check = [&](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            const QSqlError error = q.lastError();
            q = QSqlQuery();
            db.close();
            throw databaseError(error);
        }
    };
    check(QStringLiteral("PRAGMA schema_version"));
    if (!readOnly)
        check(QStringLiteral("PRAGMA journal_mode=WAL"));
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
    if (!query.prepare(sql))
        throw databaseError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw databaseError(query.lastError());
    return query;
}

Statement::Statement(Connection& connection, const QString& sql)
{
    if (!connection.isOpen())
        connection.open();
    m_query = QSqlQuery(connection.database());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw databaseError(m_query.lastError());
}

void Statement::run(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values[i]);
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
