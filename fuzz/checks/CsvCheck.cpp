// The reader of the delivered seed tables: whatever it makes of a file, writing that table
// back in the same format and reading it again gives the same table.
#include "FuzzCheck.h"

#include "storage/Csv.h"

namespace fuzzing {

namespace {

// A field as the seed files write it: quoted when it holds a comma, a quote or a line end.
// An empty record's one field and a first field that starts with a byte-order mark are
// quoted too, or reading would drop the record or the mark.
QString csvField(const QString& field, bool alone, bool first)
{
    const bool quote = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')
        || (alone && field.isEmpty()) || (first && field.startsWith(QChar(0xFEFF)));
    if (!quote)
        return field;
    QString doubled = field;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString csvRecord(const QStringList& record, bool firstOfFile)
{
    QString line;
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (i > 0)
            line += u',';
        line += csvField(record[i], record.size() == 1, firstOfFile && i == 0);
    }
    return line + QStringLiteral("\r\n");
}

QByteArray written(const storage::CsvTable& table)
{
    if (table.header().isEmpty())
        return {};
    QString text = csvRecord(table.header(), true);
    for (const QStringList& row : table.rows())
        text += csvRecord(row, false);
    return text.toUtf8();
}

QString describe(const storage::CsvTable& table)
{
    QString out = QStringLiteral("header ") + visible(table.header().join(u'|'));
    for (const QStringList& row : table.rows())
        out += QStringLiteral("; row ") + visible(row.join(u'|'));
    return out;
}

} // namespace

void checkCsv(QByteArrayView input)
{
    const storage::CsvTable table = storage::CsvTable::parse(input.toByteArray());

    // A heading names its columns; a name used twice stands for its last column.
    for (qsizetype i = 0; i < table.header().size(); ++i) {
        const int column = table.column(table.header()[i]);
        FUZZ_EXPECT(column >= i && table.header()[column] == table.header()[i], describe(table));
    }
    for (const QStringList& row : table.rows()) {
        FUZZ_EXPECT(!row.isEmpty(), describe(table));
        for (const QString& name : table.header()) {
            const int column = table.column(name);
            FUZZ_EXPECT(table.value(row, name) == (column < row.size() ? row[column] : QString()), describe(table));
        }
    }

    const QByteArray again = written(table);
    const storage::CsvTable reread = storage::CsvTable::parse(again);
    FUZZ_EXPECT(reread.header() == table.header() && reread.rows() == table.rows(),
        QStringLiteral("read %1\nwritten %2\nread again %3")
            .arg(describe(table), visible(QString::fromUtf8(again)), describe(reread)));
}

} // namespace fuzzing
