#pragma once

#include "Location.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace storage {

// What the database file of a data folder turned out to be when it was looked at, before
// the program uses it.
enum class DatabaseState {
    Missing, // there is no file
    Empty, // zero bytes, or a database without a single table: it holds nothing
    Ours, // this program's database, of today's version, an earlier one or a later one
    Damaged, // not readable as a database any more, failing SQLite's quick check, or without
    // some of the tables of the version it is stamped with
    Foreign, // a sound database, but of another program: none of our tables
    Unreadable, // cannot be looked at: the folder or the file cannot be read, or the database
    // is held by someone else
};

struct DatabaseInspection {
    DatabaseState state = DatabaseState::Missing;
    int version = 0; // the stamp (PRAGMA user_version), when it could be read
    // What was found, in Spanish, for the user and the error log: empty for Missing, Empty
    // and Ours. Carries the database driver's own text where that told it.
    QString finding;
};

// Looks at a database file without changing it: the file is opened for reading only, and
// nothing is created beside it unless a write-ahead log is already there (reading that log
// needs its index). A database is ours when it passes SQLite's quick check and holds every
// table (storage::schemaTables) of the version it is stamped with; an unstamped one must
// hold those of the oldest version we know. A database stamped with a version later than
// ours counts as ours: the schema upgrade refuses it with its own message.
DatabaseInspection inspectDatabase(const QString& path);

// Looks at a database on the server the same way, for reading only: Missing when the server
// has no database of that name, Unreadable when the server cannot be reached or refuses
// the user (the finding says why), Empty, Ours, Damaged (tables missing) or Foreign.
DatabaseInspection inspectServerDatabase(const DatabaseLocation& location);

// The files SQLite keeps beside a database: its write-ahead log, the log's index and the
// rollback journal.
QStringList databaseCompanions(const QString& path);

// The name a database set aside at `when` gets: beside the file, the file's own name
// followed by the date and time and ".danada", e.g. "Corvalia.db.20261218-153000.danada".
QString setAsideName(const QString& path, const QDateTime& when);

// Moves a database that must not be used out of the way, never deleting or overwriting
// anything: the file is renamed to setAsideName (with "-2", "-3" ... before ".danada" when
// that name is taken) and each companion that exists goes with it, keeping its suffix, so
// that the set-aside copy opens with its log. All of them move or none does. Returns the
// new path of the file. Throws errors::AppError when they cannot be moved.
QString setAsideDatabase(const QString& path, const QDateTime& when);

// Removes a database that holds nothing (DatabaseState::Empty) with its companions, so
// that a new one can be built in its place. Throws errors::AppError when it cannot.
void removeEmptyDatabase(const QString& path);

} // namespace storage
