/*
 * Finds out what a database holds without writing to it, and moves or removes a database file
 * together with its companions. Both inspections open a read-only connection of their own and hand
 * it to inspectOpened, which goes from the integrity check (SQLite only) to the version stamp to
 * the tables, and stops at the first answer. For a file, the folder, the file and its first bytes
 * are tested beforehand, so SQLite is given only what may be its own. Driver errors while looking
 * become a result, whereas a failed rename or removal is thrown.
 */
#include "DatabaseFile.h"

#include "Catalog.h"
#include "Connection.h"
#include "NewDatabase.h"
#include "Schema.h"
#include "SchemaUpgrade.h"
#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <utility>
#include <vector>

namespace storage {

namespace {

// The first bytes of every SQLite database file.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// SQLite's primary result codes that say the file itself is bad (its extended codes carry
// the primary one in the low byte).
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

DatabaseInspection found(DatabaseState state, QString finding = {}, int version = 0)
{
    return DatabaseInspection{state, version, std::move(finding)};
}

// A failure of the driver while looking: a damaged file when SQLite says so, otherwise one
// that could not be looked at (busy, locked, not permitted ...), which is no reason to
// move it.
DatabaseInspection failed(const errors::AppError& error)
{
    // The low byte is the primary code: 267, an extended form of 11, gives 267 & 255 = 11 and
    // counts as damage.
    const int primary = error.number() & 0xff;
    if (primary == kSqliteCorrupt || primary == kSqliteNotADatabase)
        return found(DatabaseState::Damaged,
            QStringLiteral("SQLite no la puede leer como base de datos (%1).").arg(error.description()));
    return found(DatabaseState::Unreadable, QStringLiteral("No se puede leer: %1").arg(error.description()));
}

// An absent file counts as 0 bytes, so a missing log and an empty one are the same to the caller.
qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// The problems SQLite's quick check reports; empty when it says "ok".
QStringList quickCheck(Connection& connection)
{
    QStringList problems;
    QSqlQuery q = runQuery(connection, QStringLiteral("PRAGMA quick_check"));
    while (q.next())
        problems << q.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    // No row at all is counted as a problem, so that an empty list can only mean "ok".
    if (problems.isEmpty())
        problems << QStringLiteral("la comprobación no ha dado resultado");
    return problems;
}

bool knownStamp(int stamp)
{
    return stamp == kFirstBuildsStamp || (stamp >= kPreviousMajorSchemaVersion && stamp <= kSchemaVersion);
}

// The schema version whose tables a database stamped `stamp` must hold.
int expectedSchema(int stamp)
{
    if (stamp == kFirstBuildsStamp)
        return kFirstBuildsSchema;
    if (knownStamp(stamp))
        return stamp;
    return kPreviousMajorSchemaVersion; // unstamped or unknown: the oldest we know
}

DatabaseInspection inspectOpened(Connection& connection)
{
    if (connection.engine() == Engine::Sqlite) {
        const QStringList problems = quickCheck(connection);
        if (!problems.isEmpty())
            return found(DatabaseState::Damaged,
                QStringLiteral("La comprobación de integridad de SQLite ha encontrado fallos: %1")
                    .arg(problems.mid(0, 3).join(QStringLiteral("; "))));
    }

    const int stamp = schemaVersion(connection);
    QSet<QString> tables = tableNames(connection);
    // Names are compared in lower case. The version table is taken out, so that a database with
    // nothing but that table and stamp 0 still counts as empty.
    tables.remove(QString::fromLatin1(kVersionTable).toLower());
    if (tables.isEmpty() && stamp == 0)
        return found(DatabaseState::Empty);
    // The tables of a later version cannot be listed here, so it is accepted by its stamp alone,
    // before any table is looked for.
    if (stamp > kSchemaVersion)
        return found(DatabaseState::Ours, {}, stamp);

    const int version = expectedSchema(stamp);
    QStringList missing;
    int expected = 0;
    for (const Table& table : schemaTables()) {
        // Tables that do not belong to that version are passed over, or they would be reported as
        // missing from a complete database.
        if (!existsIn(table, version))
            continue;
        ++expected;
        if (!tables.contains(table.name.toLower()))
            missing << table.name;
    }
    if (missing.isEmpty())
        return found(DatabaseState::Ours, {}, stamp);
    // With a known stamp, 3 tables missing of 20 expected is damage, and 20 of 20 is foreign.
    // Without a known stamp a single missing table is enough for foreign, as nothing else marks
    // the database as ours.
    if (!knownStamp(stamp) || missing.size() == expected)
        return found(DatabaseState::Foreign,
            connection.engine() == Engine::Sqlite
                ? QStringLiteral("Es una base de datos SQLite, pero no tiene ninguna de las tablas del programa.")
                : QStringLiteral("La base de datos tiene tablas, pero ninguna de las del programa."),
            stamp);
    return found(
        DatabaseState::Damaged, QStringLiteral("Le faltan tablas: %1.").arg(missing.join(QStringLiteral(", "))), stamp);
}

} // namespace

DatabaseInspection inspectDatabase(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Tested before the file: in a folder that cannot be searched the file would look absent, and
    // Missing would hide the lack of permission. A folder that does not exist passes on to
    // Missing.
    if (folder.exists() && !(folder.isReadable() && folder.isExecutable()))
        return found(DatabaseState::Unreadable,
            QStringLiteral("No se puede leer la carpeta \"%1\": no hay permiso.").arg(shown(folder.filePath())));
    if (!file.exists())
        return found(DatabaseState::Missing);
    if (!file.isFile())
        return found(
            DatabaseState::Unreadable, QStringLiteral("\"%1\" no es un fichero.").arg(shown(file.absoluteFilePath())));

    // Read in a block of its own, which closes the file before the connection opens it.
    QByteArray header;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return found(DatabaseState::Unreadable,
                QStringLiteral("No se puede leer el fichero: %1")
                    .arg(file.isReadable() ? f.errorString() : QStringLiteral("no hay permiso.")));
        header = f.read(kSqliteHeader.size());
    }
    // A write-ahead log may hold the whole of a database whose file is still empty: only
    // an empty file without one holds nothing.
    if (header.isEmpty() && sizeOf(path + QStringLiteral("-wal")) == 0)
        return found(DatabaseState::Empty);
    // A file shorter than the 16 header bytes ends here too, since the part that was read does not
    // equal the whole header.
    if (!header.isEmpty() && header != kSqliteHeader)
        return found(DatabaseState::Damaged, QStringLiteral("El fichero no tiene el formato de una base de datos."));

    Connection connection(path);
    connection.setReadOnly(true);
    try {
        connection.open();
        DatabaseInspection result = inspectOpened(connection);
        connection.close();
        return result;
    } catch (const errors::AppError& e) {
        // A failure to open and one during the checks both arrive here, and failed tells damage
        // from a file that is only busy.
        connection.close();
        return failed(e);
    }
}

DatabaseInspection inspectServerDatabase(const DatabaseLocation& location)
{
    Connection connection(location);
    connection.setReadOnly(true);
    try {
        connection.open();
    } catch (const errors::AppError& e) {
        // The answer has three values, and only a definite no means Missing. When the server
        // cannot be asked, the empty optional does not equal false, and the error of the first
        // attempt is reported.
        if (serverHasDatabase(location) == false)
            return found(DatabaseState::Missing);
        return found(DatabaseState::Unreadable, e.description());
    }
    try {
        DatabaseInspection result = inspectOpened(connection);
        connection.close();
        return result;
    } catch (const errors::AppError& e) {
        connection.close();
        // Not passed to failed, which reads the error number as a SQLite code.
        return found(DatabaseState::Unreadable, QStringLiteral("No se puede leer: %1").arg(e.description()));
    }
}

QStringList databaseCompanions(const QString& path)
{
    return {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal")};
}

QString setAsideName(const QString& path, const QDateTime& when)
{
    return path + u'.' + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".danada");
}

QString setAsideDatabase(const QString& path, const QDateTime& when)
{
    // A free name for the file and every companion alike.
    const QString base = setAsideName(path, when);
    // For "a.db.20261218-153000.danada" the stem is "a.db.20261218-153000", so the second try is
    // "a.db.20261218-153000-2.danada".
    const QString stem = base.chopped(QStringLiteral(".danada").size());
    const QStringList suffixes
        = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    QString target = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        // A name is free only when it is unused with every suffix; otherwise a stray log could end
        // up beside a database it does not belong to.
        for (const QString& suffix : suffixes)
            taken = taken || QFileInfo::exists(target + suffix);
        if (!taken)
            break;
        target = stem + QStringLiteral("-%1.danada").arg(n);
    }

    std::vector<std::pair<QString, QString>> moved;
    for (const QString& suffix : suffixes) {
        const QString from = path + suffix;
        if (!QFileInfo::exists(from))
            continue;
        const QString to = target + suffix;
        QFile file(from);
        // QFile does not rename onto an existing file, so a name taken since the search makes this
        // fail instead of overwriting.
        if (!file.rename(to)) {
            const QString reason = file.errorString();
            // Put back what had moved: a log left without its database, or a database
            // without its log, would lose the last changes.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                QFile::rename(it->second, it->first);
            throw errors::AppError(errors::kFileError,
                QStringLiteral("No se puede cambiar el nombre de \"%1\" a \"%2\": %3")
                    .arg(shown(from), shown(to), reason));
        }
        moved.emplace_back(from, to);
    }
    return target;
}

// The path must already have been found Empty, since the content is not looked at here.
void removeEmptyDatabase(const QString& path)
{
    QStringList files = databaseCompanions(path);
    files.prepend(path);
    for (const QString& file : files) {
        if (!QFileInfo::exists(file))
            continue;
        QFile f(file);
        if (!f.remove())
            throw errors::AppError(
                errors::kFileError, QStringLiteral("No se puede borrar \"%1\": %2").arg(shown(file), f.errorString()));
    }
}

} // namespace storage
