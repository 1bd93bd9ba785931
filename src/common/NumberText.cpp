#include "NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// The digits of |value| with enough decimals to hold 15 significant digits, as
// integer and fraction digit strings.
void decimalDigits(double value, QString& integerDigits, QString& fractionDigits)
{
    const double magnitude = std::fabs(value);
    // Digits before the first significant one: 1 for 12.5, 0 for 0.5, -3 for 0.0004.
    const int leading = magnitude > 0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    const int decimals = std::clamp(15 - leading, 0, 20);
    const QString text = QString::number(magnitude, 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    integerDigits = point < 0 ? text : text.left(point);
    fractionDigits = point < 0 ? QString() : text.mid(point + 1);
}

// Rounds the digit strings to at most `places` decimals, half away from zero.
void roundDigits(QString& integerDigits, QString& fractionDigits, int places)
{
    if (fractionDigits.size() <= places)
        return;
    const bool up = fractionDigits.at(places) >= u'5';
    fractionDigits.truncate(places);
    if (!up)
        return;
    QString all = integerDigits + fractionDigits;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        all.prepend(u'1');
    integerDigits = all.left(all.size() - places);
    fractionDigits = all.right(places);
}

QString stripLeadingZeros(QString digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

// A number text already checked to be digits, a sign and at most one comma.
double commaTextToDouble(QString text)
{
    text.replace(u',', u'.');
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.toDouble();
}

// The text of a number from its rounded digits: a sign unless it is zero, the integer
// digits, and the decimal comma only when fraction digits follow.
QString assemble(double value, const QString& integerDigits, const QString& fractionDigits)
{
    const bool zero = stripLeadingZeros(integerDigits + fractionDigits).isEmpty();
    QString result = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    result += integerDigits;
    if (!fractionDigits.isEmpty())
        result += u',' + fractionDigits;
    return result;
}

} // namespace

double valueOf(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u',') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return commaTextToDouble(text.mid(start, i - start));
}

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return commaTextToDouble(trimmed);
}

QString formatNumber(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        return {};
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int minInteger = int(integerPattern.count(u'0'));
    const int maxFraction = int(fractionPattern.size());
    const int minFraction = int(fractionPattern.count(u'0'));

    QString integerDigits, fractionDigits;
    decimalDigits(value, integerDigits, fractionDigits);
    roundDigits(integerDigits, fractionDigits, maxFraction);

    integerDigits = stripLeadingZeros(integerDigits);
    while (integerDigits.size() < minInteger)
        integerDigits.prepend(u'0');
    while (fractionDigits.size() > minFraction && fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    // Past 15 significant digits there are fewer decimals than the pattern always writes.
    while (fractionDigits.size() < minFraction)
        fractionDigits.append(u'0');
    return assemble(value, integerDigits, fractionDigits);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    QString integerDigits, fractionDigits;
    decimalDigits(value, integerDigits, fractionDigits);
    while (fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    return assemble(value, integerDigits, fractionDigits);
}

} // namespace common
