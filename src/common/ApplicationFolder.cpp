/*
 * Decides where the application folder is and makes it fit to run in. Preparation goes in a fixed
 * order: delivered files first, then the working subfolders, then the database, because creating a
 * database uses settings and seed data taken from the folder itself. What is already there is
 * kept, so preparing the same folder again only adds what is missing and upgrades the database. A
 * failed folder or copy throws and leaves the earlier steps in place.
 */
#include "ApplicationFolder.h"

#include "Deployment.h"
#include "Version.h"
#include "errors/AppError.h"
#include "storage/Connection.h"
#include "storage/NewDatabase.h"
#include "storage/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace common {

namespace {

const QStringList kWorkingFolders = {QStringLiteral("BD"), QStringLiteral("XSD"), QStringLiteral("HTML"),
    QStringLiteral("Circuitos/Plantillas"), QStringLiteral("Temporal")};

// mkpath also creates missing parents and succeeds when the folder already exists, so repeated
// calls do no harm.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw errors::AppError(errors::kFileError, QStringLiteral("No se puede crear la carpeta \"%1\".").arg(path));
}

// Brings the user's database to today's schema, on a connection of its own that is closed
// afterwards. A file that does not open as a database is left alone: the first query that
// needs it reports it, as for any unreadable database.
void upgradeDatabase(const QString& path)
{
    storage::Connection connection(path);
    try {
        connection.open();
    } catch (const errors::AppError&) {
        return;
    }
    storage::upgradeSchema(connection);
}

} // namespace

QString resolveApplicationFolder(const QString& option, const QProcessEnvironment& environment)
{
    // Text of blanks alone counts as not given. A relative path is resolved against the current
    // directory.
    if (!option.trimmed().isEmpty())
        return QDir(option).absolutePath();
    const QString home = environment.value(QStringLiteral("PARVENZA_HOME"));
    if (!home.trimmed().isEmpty())
        return QDir(home).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Parvenza");
}

QString deliveredDataFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    // The BD subfolder is required, so an unrelated "data" folder beside the program is not taken
    // for the delivered one.
    if (QFileInfo(beside + QStringLiteral("/BD")).isDir())
        return beside;
    return QString::fromUtf8(kSourceDataFolder);
}

FolderPreparation prepareApplicationFolder(const QString& folder, const QString& delivered)
{
    FolderPreparation result;
    makeFolder(folder);
    const QDir source(delivered);
    const QDir target(folder);
    if (!delivered.isEmpty() && source.exists()) {
        QDirIterator it(delivered, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = target.filePath(source.relativeFilePath(from));
            if (QFileInfo::exists(to))
                continue;
            // QFile::copy does not create folders, so the parent must exist first.
            makeFolder(QFileInfo(to).absolutePath());
            if (!QFile::copy(from, to))
                throw errors::AppError(
                    errors::kFileError, QStringLiteral("No se puede copiar \"%1\" en \"%2\".").arg(from, to));
            // The copy inherits the permissions of its source; a read-only delivered file would
            // otherwise stay read-only for the user.
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
            ++result.filesCopied;
        }
    }
    for (const QString& sub : kWorkingFolders)
        makeFolder(target.filePath(sub));

    const QString database = target.filePath(QStringLiteral("BD/") + QString::fromLatin1(storage::kDatabaseFileName));
    if (!QFileInfo::exists(database)) {
        // Read after the copying, so that a delivered settings file is already in place.
        const Deployment deployment = Deployment::load(folder);
        storage::createDatabase(database, {deployment.filingAddress(), target.filePath(QStringLiteral("BD/seed"))});
        result.databaseCreated = true;
    } else {
        upgradeDatabase(database);
    }
    return result;
}

} // namespace common
