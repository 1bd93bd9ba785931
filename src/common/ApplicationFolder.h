#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace common {

// The application folder: the --carpeta option, else PARVENZA_HOME, else the user's
// data location.
QString resolveApplicationFolder(
    const QString& option, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The delivered application folder: "data" beside the program when installed, else the
// source tree's.
QString deliveredDataFolder();

struct FolderPreparation {
    bool databaseCreated = false;
    int filesCopied = 0;
};

// Makes the folder ready to run: copies every delivered file it lacks (never replacing
// one the user has), creates the working subfolders and, when the database is missing,
// builds a new one; an existing database is brought to today's schema
// (storage::upgradeSchema). Throws errors::AppError, among others for a database of a
// newer version of the program.
FolderPreparation prepareApplicationFolder(const QString& folder, const QString& delivered);

} // namespace common
