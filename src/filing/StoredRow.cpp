#include "StoredRow.h"

#include "errors/AppError.h"
#include "storage/Connection.h"

#include <QSqlQuery>

namespace filing {

StoredRow::StoredRow(const QSqlQuery& q) : m_record(q.record()), m_found(true)
{
}

QString StoredRow::at(int ordinal) const
{
    return m_found && !m_record.value(ordinal).isNull() ? m_record.value(ordinal).toString() : QString();
}

bool StoredRow::yes(const char* column) const
{
    if (missing(column))
        return false;
    const QVariant v = value(column);
    return v.typeId() == QMetaType::QString ? v.toString() != QLatin1String("0") && !v.toString().isEmpty()
                                            : v.toLongLong() != 0;
}

QVariant StoredRow::value(const char* column) const
{
    const int i = m_record.indexOf(QString::fromLatin1(column));
    if (i < 0)
        throw errors::AppError(
            3265, QStringLiteral("No se encontró el elemento «%1» en la colección.").arg(QString::fromLatin1(column)));
    return m_record.value(i);
}

StoredRow readRow(storage::Connection& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = storage::runQuery(connection, sql, values);
    return q.next() ? StoredRow(q) : StoredRow();
}

std::vector<StoredRow> readRows(storage::Connection& connection, const QString& sql, const QVariantList& values)
{
    std::vector<StoredRow> rows;
    QSqlQuery q = storage::runQuery(connection, sql, values);
    while (q.next())
        rows.emplace_back(q);
    return rows;
}

} // namespace filing
