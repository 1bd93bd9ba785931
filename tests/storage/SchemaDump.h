#pragma once

#include "storage/Connection.h"

#include <QStringList>

// What a database file holds as its schema, read back from the file itself.
namespace schema_dump {

// Every entry of the file's schema in creation order, one line each: "type|name|table|sql".
inline QStringList entries(storage::Connection& connection)
{
    QStringList lines;
    auto q = storage::runQuery(
        connection, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    while (q.next())
        lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}
                     .join(u'|');
    return lines;
}

// The tables (or indexes) of the file in creation order, SQLite's own left out.
inline QStringList names(storage::Connection& connection, const QString& type)
{
    QStringList result;
    auto q = storage::runQuery(connection,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite%' ORDER BY rowid"),
        {type});
    while (q.next())
        result << q.value(0).toString();
    return result;
}

// A table's columns in the file's ordinal order, as "name TYPE".
inline QStringList columns(storage::Connection& connection, const QString& table)
{
    QStringList result;
    auto q = storage::runQuery(
        connection, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        result << q.value(0).toString() + u' ' + q.value(1).toString();
    return result;
}

inline int userVersion(storage::Connection& connection)
{
    auto q = storage::runQuery(connection, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace schema_dump
