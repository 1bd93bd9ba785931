#pragma once

#include "storage/DatabaseFile.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

namespace session {

// The application folder: the --carpeta option, else PARVENZA_HOME, else the user's
// data location.
QString resolveApplicationFolder(
    const QString& option, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The delivered application folder: "data" beside the program, or "share/parvenza" beside
// its "bin" when installed, else the source tree's.
QString deliveredDataFolder();

// What became of the folder's database.
enum class DatabaseOutcome {
    Kept, // the folder's own database, brought to today's schema
    CreatedForNewFolder, // a folder used for the first time: its database was built with it
    CreatedMissing, // a folder used before had no database: a new, empty one was built
    CreatedForEmpty, // the file held nothing (zero bytes): a new one was built in its place
    SetAside, // damaged or not this program's: moved aside, never overwritten, and a new one built
    Unusable, // could not be read, or could not be set aside: nothing was built, nothing
    // changed, and the program must not run on it
};

struct FolderPreparation {
    bool databaseCreated = false;
    int filesCopied = 0;
    DatabaseOutcome database = DatabaseOutcome::Kept;
    QString databasePath;
    // What the database file was found to be, before anything was done to it.
    storage::DatabaseInspection found;
    QString setAsidePath; // SetAside: the name the file has now
    QString failure; // Unusable: why it could not be set aside; empty when it could not be read
    // Where the database is: the file databasePath, or the office's server.
    storage::DatabaseLocation location;
};

// Where the database of an application folder is, by the [BaseDatos] section of its
// Despliegue.ini (see common::Deployment), with the password of the server's user from the
// user's own settings ("CorvaliaV3", section "BaseDatos", key "Clave"), when it is there.
// Throws errors::AppError for an engine it does not know or a server without its address
// or database name.
storage::DatabaseLocation databaseLocation(const QString& folder);

// Makes the folder ready to run: copies every delivered file it lacks (never replacing
// one the user has), creates the working subfolders and sees to the database
// (storage::inspectDatabase): one of ours is brought to today's schema
// (storage::upgradeSchema); a missing or empty one is built; a damaged or foreign one is set
// aside (storage::setAsideDatabase, named after `now`) and a new one built; one that cannot
// be read, or set aside, is left as it is, and nothing is copied then. A folder counts as
// used before when its "BD" folder already held something. A database on the server is
// created on its first use (storage::createServerDatabase) and brought to today's schema
// afterwards; one that cannot be reached or is not this program's is never changed
// (Unusable). The shared connection of the folder in use is pointed at the database.
// Throws errors::AppError, among others for a database of a newer version of the program.
FolderPreparation prepareApplicationFolder(
    const QString& folder, const QString& delivered, const QDateTime& now = QDateTime::currentDateTime());

} // namespace session
