#pragma once

// The baseline of a storage benchmark: the SQL statements an operation cannot avoid, run
// through prepared queries on the shared connection, with no widgets and no code of the
// application's stores. The ratio of the operation to its baseline is what the budgets
// compare.

#include "session/SharedState.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

namespace rawsql {

// The database file of the shared connection, opened when it is not yet.
inline QSqlDatabase database()
{
    storage::Connection& connection = session::shared().connection();
    if (!connection.isOpen())
        connection.open();
    return connection.database();
}

// A statement prepared once; a benchmark that cannot prepare its baseline stops the run.
inline QSqlQuery prepared(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("cannot prepare \"%s\": %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

// Binds values in order and runs the statement.
inline void run(QSqlQuery& q, const QVariantList& values = {})
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("cannot run \"%s\": %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
}

// Runs a query and steps through every row, reading every column; gives the rows read.
inline int readAll(QSqlQuery& q, const QVariantList& values = {})
{
    run(q, values);
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            QVariant value = q.value(c);
            benchmark::DoNotOptimize(value);
        }
        ++rows;
    }
    return rows;
}

// The quoted names of the columns of a table that pass keep, in ordinal order.
inline QStringList columnNames(const QString& table, const std::function<bool(const storage::Column&)>& keep)
{
    QStringList names;
    for (const storage::Column& column : storage::findTable(table)->columns)
        if (keep(column))
            names << column.name;
    return names;
}

// Columns that a save writes: neither the key the database assigns nor a picture.
inline bool written(const storage::Column& column)
{
    return column.type != storage::ColumnType::Key && column.type != storage::ColumnType::Image;
}

// "INSERT INTO table (columns) VALUES (?, ...)".
inline QString insertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u','));
}

// "UPDATE table SET column = ?, ... WHERE keyColumn = ?".
inline QString updateSql(const QString& table, const QStringList& columns, const QString& keyColumn)
{
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments.join(u','), keyColumn);
}

// The values of the named columns in each row of a query, read once before a timed loop.
inline std::vector<QVariantList> rowsOf(QSqlQuery& q, const QStringList& columns, const QVariantList& values = {})
{
    run(q, values);
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (QString column : columns)
            row << q.value(column.remove(u'"'));
        rows.push_back(row);
    }
    return rows;
}

} // namespace rawsql
