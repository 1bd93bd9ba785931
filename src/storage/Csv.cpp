#include "Csv.h"

#include "errors/AppError.h"

#include <QFile>

namespace storage {

namespace {

std::vector<QStringList> records(const QString& text)
{
    std::vector<QStringList> out;
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false; // the record has content
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                record << field;
                out.push_back(record);
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        record << field;
        out.push_back(record);
    }
    return out;
}

} // namespace

CsvTable CsvTable::parse(const QByteArray& utf8)
{
    QByteArray bytes = utf8;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    CsvTable table;
    std::vector<QStringList> all = records(QString::fromUtf8(bytes));
    if (all.empty())
        return table;
    table.m_header = all.front();
    for (int i = 0; i < table.m_header.size(); ++i)
        table.m_columns.insert(table.m_header[i], i);
    table.m_rows.assign(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end()));
    return table;
}

CsvTable CsvTable::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::AppError(
            errors::kFileError, QStringLiteral("No se puede leer el fichero \"%1\": %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

QString CsvTable::value(const QStringList& row, const QString& name) const
{
    const int i = column(name);
    return i >= 0 && i < row.size() ? row[i] : QString();
}

} // namespace storage
