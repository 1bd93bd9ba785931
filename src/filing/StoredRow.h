#pragma once

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

class QSqlQuery;

namespace storage {
class Connection;
}

// The stored rows the filing reads by column name: the expediente's sources and the
// pre-check's, where a missing (null) value is told apart from an empty text.
namespace filing {

// One stored row, read by column name; a row that was not found reads as all missing. A
// column the row does not have is refused with errors::AppError (3265).
class StoredRow {
public:
    StoredRow() = default;
    explicit StoredRow(const QSqlQuery& q);

    bool found() const { return m_found; }
    bool missing(const char* column) const { return !m_found || value(column).isNull(); }
    // The column's text; empty when missing.
    QString text(const char* column) const { return missing(column) ? QString() : value(column).toString(); }
    // The text of the column at an ordinal position; empty when missing.
    QString at(int ordinal) const;
    // A yes/no column: a number other than 0, or a text other than "" and "0".
    bool yes(const char* column) const;
    QByteArray bytes(const char* column) const { return missing(column) ? QByteArray() : value(column).toByteArray(); }

private:
    QVariant value(const char* column) const;

    QSqlRecord m_record;
    bool m_found = false;
};

// The first row a query gives (a row not found when none), and all its rows.
StoredRow readRow(storage::Connection& connection, const QString& sql, const QVariantList& values);
std::vector<StoredRow> readRows(storage::Connection& connection, const QString& sql, const QVariantList& values);

} // namespace filing
