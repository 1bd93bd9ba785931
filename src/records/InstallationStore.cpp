#include "InstallationStore.h"

#include "errors/AppError.h"
#include "memory/SummaryStore.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace records {

std::optional<InstallationValues> loadInstallation(storage::Connection& connection, qint32 key)
{
    QSqlQuery q
        = storage::runQuery(connection, QStringLiteral("SELECT * FROM Instalaciones WHERE idInstalacion = ?"), {key});
    if (!q.next())
        return std::nullopt;
    InstallationValues values;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        values.insert(record.fieldName(i), record.value(i));
    return values;
}

qint32 saveInstallation(storage::Connection& connection, qint32 key, const InstallationValues& values,
    const std::array<BuildingGridLine, 3>& lines, const memory::MemoryRecord& memoryRecord)
{
    storage::Transaction transaction(connection);
    if (key == 0) {
        QSqlQuery insert = storage::runQuery(connection, QStringLiteral("INSERT INTO Instalaciones DEFAULT VALUES"));
        key = insert.lastInsertId().toInt();
        if (key <= 0)
            throw errors::AppError(
                errors::kDatabaseError, QStringLiteral("La base de datos no ha dado clave a la instalación nueva."));
    }
    if (!values.isEmpty()) {
        QStringList assignments;
        QVariantList bound;
        const storage::Table* table = storage::findTable(QStringLiteral("Instalaciones"));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            const bool known = std::any_of(table->columns.begin(), table->columns.end(), [&](const storage::Column& c) {
                return c.name.compare(it.key(), Qt::CaseInsensitive) == 0 && c.type != storage::ColumnType::Key;
            });
            if (!known)
                throw errors::AppError(
                    errors::kInternalError, QStringLiteral("La columna \"%1\" no es de la instalación.").arg(it.key()));
            assignments << QStringLiteral("\"%1\" = ?").arg(it.key());
            bound << it.value();
        }
        bound << key;
        storage::runQuery(connection,
            QStringLiteral("UPDATE Instalaciones SET %1 WHERE idInstalacion = ?")
                .arg(assignments.join(QStringLiteral(", "))),
            bound);
    }
    storage::runQuery(connection, QStringLiteral("DELETE FROM pisos WHERE idInstalacion = ?"), {key});
    const storage::Table* pisos = storage::findTable(QStringLiteral("pisos"));
    QStringList columns, marks;
    for (const storage::Column& c : pisos->columns) {
        columns << QStringLiteral("\"%1\"").arg(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert
        = QStringLiteral("INSERT INTO pisos (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));
    for (int i = 0; i < 3; ++i) {
        const BuildingGridLine& line = lines[std::size_t(i)];
        QVariantList row = {key, i + 1};
        for (int c = 0; c < 14; ++c)
            row << (c < line.cells.size() ? line.cells[c] : QString());
        row << (line.useType.isEmpty() ? QVariant() : QVariant(line.useType));
        row << (line.tension.isEmpty() ? QVariant() : QVariant(line.tension));
        storage::runQuery(connection, insert, row);
    }
    memory::saveMemory(connection, key, memoryRecord);
    memory::summary::saveSummary(connection, key, memoryRecord.circuits);
    transaction.commit();
    return key;
}

std::vector<BuildingGridLine> loadBuildingLines(storage::Connection& connection, qint32 key)
{
    std::vector<BuildingGridLine> lines;
    QSqlQuery q = storage::runQuery(
        connection, QStringLiteral("SELECT * FROM pisos WHERE idInstalacion = ? ORDER BY Idfila"), {key});
    while (q.next()) {
        BuildingGridLine line;
        for (int c = 2; c <= 15; ++c)
            line.cells << q.value(c).toString();
        line.useType = q.value(16).toString();
        line.tension = q.value(17).toString();
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace rules {

qint32 holderStreetCode(const QString& streetText, const std::optional<std::pair<QString, qint32>>& chosen)
{
    const QString text = streetText.trimmed();
    if (chosen && !text.isEmpty() && text == chosen->first.trimmed())
        return chosen->second;
    return kTypedStreet;
}

qint32 siteStreetCode(const QString& siteText, const std::optional<std::pair<QString, qint32>>& chosen)
{
    if (chosen && siteText == chosen->first)
        return chosen->second;
    return kTypedStreet;
}

QString storedDni(const QString& digits, const QString& letter)
{
    return digits + letter;
}

QString dniDigits(const QString& stored)
{
    qsizetype end = 0;
    while (end < stored.size() && stored[end].isDigit())
        ++end;
    // The digits as stored, leading zeros kept: they are part of the number's text.
    const QString digits = stored.left(end);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok && value != 0 ? digits : QString();
}

QString storedCups(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text.toUpper();
}

} // namespace rules

} // namespace records
