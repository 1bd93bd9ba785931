/*
 * Examines a database file in steps and gathers what it finds as lines of text, each marked as a
 * fault or not. The file must look like SQLite and open before anything is queried; after that,
 * integrity, version, tables and the count each catch their own errors, so one failing step
 * doesn't hide the results of the next. The version found decides which tables and columns are
 * expected. The verdict comes from the fault marks alone.
 */
#include "DatabaseCheck.h"

#include "errors/AppError.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// The first bytes of every SQLite database file.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// Holds the path, the connection and the growing report for a single check. run() is meant to be
// called once per object, because findings are added to m_report and never cleared.
class Checker {
public:
    explicit Checker(const QString& path) : m_path(path) { }

    CheckReport run()
    {
        note(QStringLiteral("Fichero: %1").arg(QDir::toNativeSeparators(m_path)));
        if (readableDatabaseFile() && opened()) {
            checkIntegrity();
            // Without a known version there is no list of tables to compare with, so that step is
            // left out. The count below runs anyway, as it needs just one table.
            if (const std::optional<int> version = checkVersion())
                checkTables(*version);
            countInstallations();
        }
        // Reached on the early failures too, so the report ends with a result line even when the
        // file doesn't exist.
        m_connection.close();
        // The closing line is never marked as a fault itself; it only words what sound() gives for
        // the lines before it.
        m_report.findings.push_back({false,
            m_report.sound() ? QStringLiteral("Resultado: la base de datos está bien.")
                             : QStringLiteral("Resultado: la base de datos tiene fallos.")});
        return m_report;
    }

private:
    void note(const QString& text) { m_report.findings.push_back({false, text}); }
    void fault(const QString& text) { m_report.findings.push_back({true, text}); }

    bool readableDatabaseFile()
    {
        const QFileInfo info(m_path);
        if (!info.exists()) {
            fault(QStringLiteral("No se encuentra el fichero."));
            return false;
        }
        if (!info.isFile()) {
            fault(QStringLiteral("No es un fichero."));
            return false;
        }
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            fault(QStringLiteral("No se puede leer el fichero: %1").arg(file.errorString()));
            return false;
        }
        // SQLite accepts an empty file as a new, empty database, so opening alone would not reject
        // one. Here a file shorter than 16 bytes gives a shorter array, which differs from the
        // header and is refused.
        if (file.read(kSqliteHeader.size()) != kSqliteHeader) {
            fault(QStringLiteral("No es una base de datos: el fichero no empieza como una base de datos SQLite."));
            return false;
        }
        return true;
    }

    bool opened()
    {
        m_connection.setFilePath(m_path);
        // Set before open(), so that the connection is made for reading only and the check can't
        // alter the file.
        m_connection.setReadOnly(true);
        try {
            m_connection.open();
        } catch (const errors::AppError& e) {
            fault(QStringLiteral("No se puede abrir como base de datos: %1").arg(e.description()));
            return false;
        }
        note(QStringLiteral("Es una base de datos SQLite."));
        return true;
    }

    void checkIntegrity()
    {
        try {
            QStringList problems;
            QSqlQuery q = storage::runQuery(m_connection, QStringLiteral("PRAGMA integrity_check"));
            // One row may carry several problems separated by line breaks; splitting them gives
            // each its own line in the report.
            while (q.next())
                problems << q.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
            // SQLite heads the problems of each database with its name: there is only one.
            problems.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** ")); });
            // A sound database answers with the single row "ok". Comparing the whole list means
            // that "ok" among other lines would not pass.
            if (problems == QStringList{QStringLiteral("ok")}) {
                note(QStringLiteral("Integridad: correcta."));
                return;
            }
            // With no lines left the loop below would add nothing and the step would pass in
            // silence, so an empty answer counts as a fault.
            if (problems.isEmpty())
                fault(QStringLiteral("Integridad: la comprobación no ha dado resultado."));
            for (const QString& problem : problems)
                fault(QStringLiteral("Integridad: %1").arg(problem));
        } catch (const errors::AppError& e) {
            fault(QStringLiteral("Integridad: no se puede comprobar: %1").arg(e.description()));
        }
    }

    // The version whose tables the database should have; none when it cannot be told.
    std::optional<int> checkVersion()
    {
        // The known stamps are compared first and each gives the version to check against. What is
        // left is a fault: newer when above kSchemaVersion, otherwise unknown.
        int stamp = 0;
        try {
            stamp = storage::schemaVersion(m_connection);
        } catch (const errors::AppError& e) {
            fault(QStringLiteral("Versión del esquema: no se puede leer: %1").arg(e.description()));
            return std::nullopt;
        }
        const QString heading = QStringLiteral("Versión del esquema: %1").arg(stamp);
        if (stamp == storage::kSchemaVersion) {
            note(heading + u'.');
            return stamp;
        }
        if (stamp == storage::kFirstBuildsStamp) {
            note(heading
                + QStringLiteral(", de las primeras versiones de este programa, con el esquema de la %1; el "
                                 "programa la marca como %1 al abrirla.")
                      .arg(storage::kFirstBuildsSchema));
            // Returns the schema these files really have, not the stamp they carry, so checkTables
            // compares them with the right tables.
            return storage::kFirstBuildsSchema;
        }
        if (stamp == storage::kPreviousMajorSchemaVersion) {
            note(heading + QStringLiteral(", de la versión anterior del programa."));
            return stamp;
        }
        if (stamp > storage::kSchemaVersion) {
            fault(heading
                + QStringLiteral(", más reciente que la de este programa (%1): sus tablas no se comprueban.")
                      .arg(storage::kSchemaVersion));
            return std::nullopt;
        }
        fault(heading + QStringLiteral(", desconocida: sus tablas no se comprueban."));
        return std::nullopt;
    }

    void checkTables(int version)
    {
        try {
            const QSet<QString> tables
                = namesOf(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {});
            int expected = 0;
            bool complete = true;
            for (const storage::Table& table : storage::schemaTables()) {
                // Tables that the version being checked doesn't have are neither required nor
                // counted, so an older database isn't blamed for lacking them.
                if (!storage::existsIn(table, version))
                    continue;
                ++expected;
                if (!tables.contains(table.name.toLower())) {
                    fault(QStringLiteral("Falta la tabla %1.").arg(table.name));
                    complete = false;
                    // The columns of a missing table are not looked at; otherwise each of them
                    // would be reported as missing as well.
                    continue;
                }
                const QSet<QString> columns
                    = namesOf(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name});
                for (const storage::Column& column : storage::columnsIn(table, version)) {
                    if (!columns.contains(column.name.toLower())) {
                        fault(QStringLiteral("Falta la columna %1.%2.").arg(table.name, column.name));
                        complete = false;
                    }
                }
            }
            // The summary is written only if nothing was missing, so expected is then also the
            // number of tables found.
            if (complete)
                note(QStringLiteral("Tablas y columnas: las %1 tablas de la versión %2, con todas sus columnas.")
                         .arg(expected)
                         .arg(version));
        } catch (const errors::AppError& e) {
            fault(QStringLiteral("Tablas y columnas: no se pueden leer: %1").arg(e.description()));
        }
    }

    void countInstallations()
    {
        try {
            // Looked up again because this step also runs when the version is unknown and
            // checkTables was skipped.
            const QSet<QString> tables
                = namesOf(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {});
            if (!tables.contains(QStringLiteral("instalaciones")))
                return; // already reported as a missing table, when the version has it
            QSqlQuery q = storage::runQuery(m_connection, QStringLiteral("SELECT count(*) FROM Instalaciones"));
            note(QStringLiteral("Instalaciones: %1.").arg(q.next() ? q.value(0).toLongLong() : 0));
        } catch (const errors::AppError& e) {
            fault(QStringLiteral("Instalaciones: no se pueden contar: %1").arg(e.description()));
        }
    }

    // The names a query gives, lower-cased: the database compares names without regard to case.
    QSet<QString> namesOf(const QString& sql, const QVariantList& values)
    {
        QSet<QString> names;
        QSqlQuery q = storage::runQuery(m_connection, sql, values);
        while (q.next())
            names.insert(q.value(0).toString().toLower());
        return names;
    }

    QString m_path;
    storage::Connection m_connection;
    CheckReport m_report;
};

} // namespace

bool CheckReport::sound() const
{
    // A report without findings is sound, since none_of is true for an empty range.
    return std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.fault; });
}

CheckReport checkDatabaseFile(const QString& path)
{
    return Checker(path).run();
}

} // namespace cli
