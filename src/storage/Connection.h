#pragma once

#include "Location.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace storage {

// One connection to the database: a file, or a database on the office's server. Opened by
// the first query that needs it; the shared connection of the application is one of these,
// and an operation that must keep a result while it runs other queries opens one of its own.
class Connection {
public:
    explicit Connection(QString filePath = {});
    explicit Connection(DatabaseLocation location);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A database file (the engine becomes SQLite).
    void setFilePath(const QString& filePath);
    const QString& filePath() const { return m_location.filePath; }
    void setLocation(const DatabaseLocation& location);
    const DatabaseLocation& location() const { return m_location; }
    Engine engine() const { return m_location.engine; }

    bool isOpen() const;
    // Opens the database; throws errors::AppError with the driver's text when the file is
    // missing, locked, read-only where a write is needed, or not a database, or when the
    // server cannot be reached or refuses the user.
    void open();
    void close();

    QSqlDatabase database() const;

    // Wait for another writer's lock before the statement fails.
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }

    // For reading only, from the next open on: the database is never written. A file
    // without a write-ahead log beside it (no program has it open) has nothing created
    // beside it either. For looking at a database without touching it.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    void openFile(QSqlDatabase& db);
    void openServer(QSqlDatabase& db);

    QString m_name;
    DatabaseLocation m_location;
    int m_busyTimeoutMs = 3000;
    bool m_readOnly = false;
};

// Runs one SQL statement on a connection, opening it first when closed, or closing and
// opening it again when reopen is true. Values are bound in order to the statement's
// "?" placeholders. A statement that returns rows comes back positioned before its first
// row. On failure the error is reported (shown, as the connection failure of the
// database) and then thrown, so that the calling operation stops and reports in turn.
QSqlQuery conectar(Connection& connection, const QString& sql, const QVariantList& values = {}, bool reopen = false);

// The same, without the report: for callers that handle a failure themselves (such as
// an expected missing table).
QSqlQuery runQuery(Connection& connection, const QString& sql, const QVariantList& values = {});

// Runs an INSERT of one row (a statement without RETURNING) and gives the key that the
// database assigned in its key column. The same statement on every engine. Throws
// errors::AppError, also when no key came back.
qint32 insertRow(
    Connection& connection, const QString& insertSql, const QVariantList& values, const QString& keyColumn);

// One statement prepared once and run many times, each time with its own values (the
// rows of an insert). Failures throw errors::AppError with the driver's text.
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    void run(const QVariantList& values);

private:
    QSqlQuery m_query;
    QString m_sql;
    bool m_prepared;
};

// All of it stored, or none of it: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

} // namespace storage
