#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace storage {

// A comma-separated file with a heading row, read whole: UTF-8, fields quoted only when
// they hold a comma, a quote or a line end (a quote inside is doubled), LF or CRLF lines.
class CsvTable {
public:
    static CsvTable parse(const QByteArray& utf8);
    // Throws errors::AppError when the file cannot be read.
    static CsvTable read(const QString& path);

    const QStringList& header() const { return m_header; }
    const std::vector<QStringList>& rows() const { return m_rows; }
    // The column's position in the heading, or -1.
    int column(const QString& name) const { return m_columns.value(name, -1); }
    // The value of a named column in a row ("" when the row is short or the column absent).
    QString value(const QStringList& row, const QString& name) const;

private:
    QStringList m_header;
    QHash<QString, int> m_columns;
    std::vector<QStringList> m_rows;
};

} // namespace storage
