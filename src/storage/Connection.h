#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace storage {

// One connection to the database file. Opened by the first query that needs it; the
// shared connection of the application is one of these, and an operation that must keep
// a result while it runs other queries opens one of its own.
class Connection {
public:
    explicit Connection(QString filePath = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setFilePath(const QString& filePath);
    const QString& filePath() const { return m_filePath; }

    bool isOpen() const;
    // Opens the file; throws errors::AppError with the driver's text when the file is
    // missing, locked, read-only where a write is needed, or not a database.
    void open();
    void close();

    QSqlDatabase database() const;

    // Busy wait before "database is locked" is reported.
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }

    // For reading only, from the next open on: the file is never written, and while no
    // program has it open (no write-ahead log beside it) nothing is created beside it
    // either. For looking at a database without touching it.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    QString m_name;
    QString m_filePath;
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

// One statement prepared once and run many times, each time with its own values (the
// rows of an insert). Failures throw errors::AppError with the driver's text.
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    void run(const QVariantList& values);

private:
    QSqlQuery m_query;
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
