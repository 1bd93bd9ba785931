#pragma once

#include <QString>

namespace storage {

// The database engines the program stores its data in.
enum class Engine {
    Sqlite, // one file in the data folder: a single workstation
    Postgresql, // the office's server: several workstations on one database
};

// Where the database of an application folder is.
struct DatabaseLocation {
    Engine engine = Engine::Sqlite;
    QString filePath; // Sqlite: the database file
    // Postgresql: the server and the database on it. An empty password leaves it to the
    // server's client library (the PGPASSFILE file, or ~/.pgpass).
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;

    static DatabaseLocation file(const QString& path);

    bool isServer() const { return engine == Engine::Postgresql; }
    bool operator==(const DatabaseLocation&) const = default;
    // How the location is named to the user: the file's path, or "database on host:port"
    // (never the password).
    QString shown() const;
};

} // namespace storage
