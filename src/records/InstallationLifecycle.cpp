#include "InstallationLifecycle.h"

#include "errors/AppError.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace records {

namespace {

// The tables that hold an installation's rows, with the column of its key.
struct OwnedTable {
    const char* table;
    const char* keyColumn;
};
constexpr OwnedTable kOwnedTables[] = {
    {"Memoria", "idInstalacion"},
    {"pisos", "idInstalacion"},
    {"CuadroResumen", "idInstalacion"},
    {"Cargas", "idinstalacion"},
};

// "2026-03-01" -> "01/03/2026"; anything else shows empty.
QString shortDate(const QString& iso)
{
    if (iso.size() < 10 || iso[4] != u'-' || iso[7] != u'-')
        return {};
    return iso.mid(8, 2) + u'/' + iso.mid(5, 2) + u'/' + iso.left(4);
}

// The date of "2026-03-01"; null for anything else, as shortDate shows it empty.
QDate isoDay(const QString& iso)
{
    if (iso.size() < 10 || iso[4] != u'-' || iso[7] != u'-')
        return {};
    return QDate(
        QStringView(iso).left(4).toInt(), QStringView(iso).mid(5, 2).toInt(), QStringView(iso).mid(8, 2).toInt());
}

// Copies the rows of one table to the new key; the table's own key column is left to
// the database.
void copyRows(storage::Connection& c, const OwnedTable& owned, qint32 from, qint32 to)
{
    const storage::Table* table = storage::findTable(QString::fromLatin1(owned.table));
    QStringList targets, sources;
    for (const storage::Column& column : table->columns) {
        if (column.type == storage::ColumnType::Key)
            continue;
        targets << column.name;
        // (A value in the list of a SELECT has no type of its own on the server: it is given one.)
        sources << (column.name.compare(QString::fromLatin1(owned.keyColumn), Qt::CaseInsensitive) == 0
                ? QStringLiteral("CAST(? AS INTEGER)")
                : column.name);
    }
    storage::runQuery(c,
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ? ORDER BY %5")
            .arg(table->name, targets.join(u','), sources.join(u','), QString::fromLatin1(owned.keyColumn),
                storage::storedOrder(*table)),
        {to, from});
}

} // namespace

std::vector<InstallationListRow> listInstallations(storage::Connection& connection)
{
    // The cells are put together by the database: a column without value gives an empty
    // text and the blanks around it stay.
    std::vector<InstallationListRow> rows;
    QSqlQuery q = storage::runQuery(connection,
        QStringLiteral(
            "SELECT idInstalacion, "
            "COALESCE(NombreTitular, '') || ' ' || COALESCE(Apellido1, '') || ' ' || COALESCE(Apellido2, ''), "
            "COALESCE(Emplazamiento, '') || ' ' || COALESCE(Portal, '') || ' ' || COALESCE(Bis, '') || ' ' || "
            "COALESCE(Escalera, '') || ' ' || COALESCE(Piso, '') || ' ' || COALESCE(Puerta, ''), "
            "LocalidadInstalacion, TerritorioInstalacion, Fecha "
            "FROM Instalaciones ORDER BY Fecha DESC NULLS LAST, idInstalacion"));
    while (q.next()) {
        InstallationListRow row;
        row.key = q.value(0).toInt();
        row.holder = q.value(1).toString();
        row.site = q.value(2).toString();
        row.locality = q.value(3).toString();
        row.territory = q.value(4).toString();
        const QString date = q.value(5).toString();
        row.date = shortDate(date);
        row.day = isoDay(date);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString schematicBaseName(qint32 key)
{
    return QStringLiteral("%1").arg(key, 8, 10, QLatin1Char('0'));
}

QString schematicFile(const QString& applicationFolder, qint32 key, const QString& extension)
{
    return QDir(applicationFolder).filePath(QStringLiteral("Circuitos/") + schematicBaseName(key) + extension);
}

CopiedInstallation copyInstallation(storage::Connection& connection, const QString& applicationFolder, qint32 key)
{
    CopiedInstallation copy;
    {
        storage::Transaction transaction(connection);
        const storage::Table* table = storage::findTable(QStringLiteral("Instalaciones"));
        QStringList targets, sources;
        for (const storage::Column& column : table->columns) {
            if (column.type == storage::ColumnType::Key)
                continue;
            targets << column.name;
            sources << (column.name == QLatin1String("Emplazamiento")
                    ? QStringLiteral("'Copia de ' || COALESCE(Emplazamiento, '')")
                    : column.name == QLatin1String("Cambios") ? QStringLiteral("0") // a new installation
                                                              : column.name);
        }
        QSqlQuery insert = storage::runQuery(connection,
            QStringLiteral("INSERT INTO Instalaciones (%1) SELECT %2 FROM Instalaciones WHERE idInstalacion = ? "
                           "RETURNING idInstalacion")
                .arg(targets.join(u','), sources.join(u',')),
            {key});
        if (!insert.next())
            throw errors::AppError(
                errors::kDatabaseError, QStringLiteral("No se encuentra la instalación %1.").arg(key));
        copy.key = insert.value(0).toInt();
        insert.finish();
        for (const OwnedTable& owned : kOwnedTables)
            copyRows(connection, owned, key, copy.key);
        QSqlQuery site = storage::runQuery(connection,
            QStringLiteral("SELECT Emplazamiento, Portal, Bis, Escalera, Piso, Puerta FROM Instalaciones "
                           "WHERE idInstalacion = ?"),
            {copy.key});
        site.next();
        for (int i = 0; i < 6; ++i)
            copy.site << site.value(i).toString();
        transaction.commit();
    }
    // The files follow the rows only once these are stored.
    const QString drawing = schematicFile(applicationFolder, key, QStringLiteral(".cad"));
    if (QFile::exists(drawing)) {
        const QString target = schematicFile(applicationFolder, copy.key, QStringLiteral(".cad"));
        QFile::remove(target);
        if (!QFile::copy(drawing, target))
            throw errors::AppError(
                errors::kFileError, QStringLiteral("No se puede copiar el esquema \"%1\".").arg(drawing));
    }
    return copy;
}

void deleteInstallation(storage::Connection& connection, const QString& applicationFolder, qint32 key)
{
    {
        storage::Transaction transaction(connection);
        storage::runQuery(connection, QStringLiteral("DELETE FROM Instalaciones WHERE idInstalacion = ?"), {key});
        for (const OwnedTable& owned : kOwnedTables)
            storage::runQuery(connection,
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(QString::fromLatin1(owned.table), QString::fromLatin1(owned.keyColumn)),
                {key});
        transaction.commit();
    }
    // The pictures the schematic is exported to go with its drawing.
    for (const char* extension : {".cad", ".bmp", ".gif"})
        QFile::remove(schematicFile(applicationFolder, key, QString::fromLatin1(extension)));
}

} // namespace records
