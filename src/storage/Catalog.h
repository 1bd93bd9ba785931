#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace storage {

class Connection;
struct Table;

// What each engine keeps about a database in its own way. Everything else the program
// asks of a database is the same statement on every engine.

// The schema version stamped in the database; 0 when never stamped. SQLite keeps it in the
// file's header (PRAGMA user_version); the server in the one row of the table
// VersionEsquema, created with the schema.
int schemaVersion(Connection& connection);
void stampSchemaVersion(Connection& connection, int version);
// The table the server keeps the stamp in.
inline constexpr auto kVersionTable = "VersionEsquema";

// The names of the database's tables, and of a table's columns, in lower case (neither
// engine tells names apart by their letter case).
QSet<QString> tableNames(Connection& connection);
QStringList columnNames(Connection& connection, const QString& table);

// After rows were stored with keys of their own (copied, or from the seed), the next key
// the database assigns follows the largest one. SQLite does so by itself.
void continueKeys(Connection& connection, const Table& table);

// The locks that keep two workstations from doing the same work at once.
enum class Lock {
    NewSchema = 1, // building the tables of a new database
    ReferenceUpdate = 2, // applying a reference-table update file
};

// Takes a lock held until the transaction in progress ends: another connection asking for
// it waits (as long as the connection's busy wait) until then. On SQLite, whose writers
// take turns over the whole file, the lock is the file's write lock.
void lockUntilCommit(Connection& connection, Lock lock);

} // namespace storage
