// The reader of the reference-table update files' lines, on any file: a line it accepts is
// its fields joined by commas, a date it accepts is the day it names and writes back as the
// same day, and every table and operation it knows runs statements whose placeholders and
// fields agree.
#include "FuzzCheck.h"

#include "common/NumberText.h"
#include "update/UpdateLine.h"

#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace fuzzing {

namespace {

// As the update run reads a file: UTF-8, or Latin-1 when it is not.
QString fileText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The digits of one part of a date, or -1 when the part is not 1 to `most` ASCII digits.
int datePart(QStringView part, qsizetype least, qsizetype most)
{
    if (part.size() < least || part.size() > most)
        return -1;
    int value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

void checkDate(const QString& field)
{
    const std::optional<QDate> date = update::updateDate(field);
    if (!date)
        return;
    const QString context = visible(field) + QStringLiteral(" read as ") + date->toString(Qt::ISODate);
    FUZZ_EXPECT(date->isValid(), context);

    // The field is d/m/yyyy (or dd/mm/yyyy) between blanks, and names that very day.
    qsizetype begin = 0, end = field.size();
    while (begin < end && isAsciiSpace(field[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(field[end - 1]))
        --end;
    const QList<QStringView> parts = QStringView(field).sliced(begin, end - begin).split(u'/');
    FUZZ_EXPECT(parts.size() == 3, context);
    FUZZ_EXPECT(datePart(parts[0], 1, 2) == date->day() && datePart(parts[1], 1, 2) == date->month()
            && datePart(parts[2], 4, 4) == date->year(),
        context);

    // Written back, short and zero-padded, it reads as the same day.
    const QString written
        = QStringLiteral("%1/%2/%3").arg(date->day()).arg(date->month()).arg(date->year(), 4, 10, QLatin1Char('0'));
    const QString padded = QStringLiteral("%1/%2/%3")
                               .arg(date->day(), 2, 10, QLatin1Char('0'))
                               .arg(date->month(), 2, 10, QLatin1Char('0'))
                               .arg(date->year(), 4, 10, QLatin1Char('0'));
    FUZZ_EXPECT(update::updateDate(written) == date, context + QStringLiteral(", written ") + written);
    FUZZ_EXPECT(update::updateDate(padded) == date, context + QStringLiteral(", written ") + padded);
}

// A number parameter: the leading number of the field, a whole one as an integer.
QVariant numberOf(const QString& field)
{
    const double value = common::valueOf(field);
    if (std::floor(value) == value && std::abs(value) < 9e15)
        return qint64(value);
    return value;
}

void checkAction(const QString& table, const QString& operation, const QStringList& fields)
{
    const std::optional<update::UpdateAction> action = update::updateAction(table, operation);
    if (!action)
        return;
    const QString context = visible(table) + u' ' + visible(operation);
    FUZZ_EXPECT(!action->statements.empty(), context);
    FUZZ_EXPECT(int(action->row) >= 0 && int(action->row) < update::kCounterRows, context);
    for (const update::UpdateStatement& s : action->statements) {
        const QString statement = context + QStringLiteral(": ") + s.sql;
        FUZZ_EXPECT(s.sql.count(u'?') == qsizetype(s.parameters.size()), statement);
        for (const update::BoundField& b : s.parameters) {
            FUZZ_EXPECT(b.field >= 3 && b.field < update::kMaxFields, statement);
            // A text parameter is the field itself, a missing field the empty text.
            const QVariant value = update::boundValue(fields, b);
            if (!b.number)
                FUZZ_EXPECT(
                    value.toString() == fields.value(b.field), statement + u' ' + visible(fields.value(b.field)));
            else
                FUZZ_EXPECT(value == numberOf(fields.value(b.field)),
                    statement + u' ' + visible(fields.value(b.field)) + QStringLiteral(" bound as ")
                        + value.toString());
        }
    }
}

void checkLine(const QString& line)
{
    QString text = line;
    if (text.endsWith(u'\r'))
        text.chop(1);
    const std::optional<QStringList> fields = update::splitUpdateLine(line);
    // Refused exactly when it has more than 15 fields.
    FUZZ_EXPECT(fields.has_value() == (text.count(u',') < update::kMaxFields), visible(line));
    if (!fields)
        return;
    FUZZ_EXPECT(!fields->isEmpty() && fields->size() <= update::kMaxFields, visible(line));
    FUZZ_EXPECT(fields->join(u',') == text, visible(line) + QStringLiteral(" joined ") + visible(fields->join(u',')));

    checkDate(fields->value(0));
    checkAction(fields->value(1), fields->value(2), *fields);
}

} // namespace

// The input: an update file, its lines as the update run splits them.
void checkUpdateLine(QByteArrayView input)
{
    const QStringList lines = fileText(input).split(u'\n');
    for (const QString& line : lines)
        checkLine(line);

    // Every table and operation the files may name, whatever the input: their statements
    // are judged on the input's first line.
    static const char* const tables[]
        = {"Provincia", "Municipio", "Localidad", "Suministradora", "Calles", "Categorias", "Tipos", "Usos"};
    const QStringList first = update::splitUpdateLine(lines.value(0)).value_or(QStringList());
    for (const char* table : tables)
        for (const char* operation : {"A", "B", "M"})
            checkAction(QString::fromLatin1(table), QString::fromLatin1(operation), first);
}

} // namespace fuzzing
