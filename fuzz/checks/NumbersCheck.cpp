// The number reader and writer, on what users type or paste: reading never makes up a value,
// the two readers agree, and a number written with a pattern reads back as that number
// rounded to the pattern's decimals, and writes again as the same text.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "common/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <vector>

namespace fuzzing {

namespace {

// The patterns the program writes numbers with.
const QStringList kProgramPatterns
    = {QStringLiteral("0.##"), QStringLiteral("##0.###"), QStringLiteral("#0.0"), QStringLiteral("#0.00"),
        QStringLiteral("#0.0#"), QStringLiteral("##0.000"), QStringLiteral("0"), QStringLiteral("#.##")};

struct Pattern {
    QString text;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

// A pattern of "0" and "#" digits with at most one point, as the program's own; others are
// written with but not judged.
std::optional<Pattern> wellFormed(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0#]{0,20}(\\.[0#]{0,20})?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const qsizetype point = text.indexOf(u'.');
    const QString integer = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    return Pattern{text, int(integer.count(u'0')), int(fraction.count(u'0')), int(fraction.size())};
}

QString describe(double value)
{
    return QString::number(value, 'g', 17);
}

void checkFormat(double value, const Pattern& p)
{
    const QString text = common::formatNumber(value, p.text);
    const QString context
        = QStringLiteral("formatNumber(%1, \"%2\") == %3").arg(describe(value), p.text, visible(text));
    const double half = 0.5 * std::pow(10.0, -p.maxFraction);
    // Writing rounds twice: to 15 significant digits, then to the pattern's decimals.
    const double tolerance = half * (1 + 1e-9) + 1e-13 * std::fabs(value) + 1e-19;
    if (text.isEmpty()) {
        // "#" digits only, and the value rounds to nothing.
        FUZZ_EXPECT(p.minInteger == 0 && p.minFraction == 0 && std::fabs(value) <= tolerance, context);
        return;
    }
    const std::optional<double> back = common::parseNumber(text);
    FUZZ_EXPECT(back.has_value(), context);
    FUZZ_EXPECT(std::fabs(*back - value) <= tolerance, context + QStringLiteral(" reads as ") + describe(*back));
    FUZZ_EXPECT(common::formatNumber(*back, p.text) == text,
        context + QStringLiteral(", written again ") + visible(common::formatNumber(*back, p.text)));

    const bool negative = text.startsWith(u'-');
    FUZZ_EXPECT(!negative || (value < 0 && *back != 0), context);
    const QString digits = negative ? text.mid(1) : text;
    const qsizetype comma = digits.indexOf(u',');
    const qsizetype integerDigits = comma < 0 ? digits.size() : comma;
    const qsizetype fractionDigits = comma < 0 ? 0 : digits.size() - comma - 1;
    FUZZ_EXPECT(integerDigits >= p.minInteger, context);
    FUZZ_EXPECT(fractionDigits >= p.minFraction && fractionDigits <= p.maxFraction, context);
    FUZZ_EXPECT(comma < 0 || fractionDigits > 0, context);
}

void checkShortestText(double value)
{
    const QString text = common::numberText(value);
    const QString context = QStringLiteral("numberText(%1) == %2").arg(describe(value), visible(text));
    const std::optional<double> back = common::parseNumber(text);
    FUZZ_EXPECT(back.has_value(), context);
    // Fifteen significant digits, and nothing below the twentieth decimal.
    FUZZ_EXPECT(std::fabs(*back - value) <= 1e-14 * std::fabs(value) + 1e-20,
        context + QStringLiteral(" reads as ") + describe(*back));
    FUZZ_EXPECT(
        common::numberText(*back) == text, context + QStringLiteral(", written again ") + common::numberText(*back));
}

} // namespace

// The input: a pattern on the first line, then the text to read. The first eight bytes are
// also taken as a double, so that every kind of value gets written.
void checkNumbers(QByteArrayView input)
{
    FuzzInput in(input);
    const QString pattern = in.textLine();
    const QString text = QString::fromUtf8(in.rest());

    const double leading = common::valueOf(text);
    FUZZ_EXPECT(!std::isnan(leading), visible(text));
    // The leading number ends where the text stops being one.
    FUZZ_EXPECT(common::valueOf(text + u'x') == leading, visible(text));

    std::vector<double> values = {leading};
    if (const std::optional<double> whole = common::parseNumber(text)) {
        FUZZ_EXPECT(!std::isnan(*whole), visible(text));
        // A text that is a number is its own leading number.
        FUZZ_EXPECT(common::valueOf(text.trimmed()) == *whole,
            visible(text) + QStringLiteral(": parseNumber ") + describe(*whole) + QStringLiteral(", valueOf ")
                + describe(common::valueOf(text.trimmed())));
        values.push_back(*whole);
    }
    if (input.size() >= qsizetype(sizeof(double))) {
        double raw;
        std::memcpy(&raw, input.data(), sizeof raw);
        values.push_back(raw);
    }

    std::vector<Pattern> patterns;
    for (const QString& p : kProgramPatterns)
        patterns.push_back(*wellFormed(p));
    if (const std::optional<Pattern> own = wellFormed(pattern))
        patterns.push_back(*own);

    for (const double value : values) {
        if (!std::isfinite(value)) {
            FUZZ_EXPECT(common::formatNumber(value, pattern).isEmpty(), describe(value));
            FUZZ_EXPECT(common::numberText(value).isEmpty(), describe(value));
            continue;
        }
        // Any pattern at all is written with; the well-formed ones are judged.
        common::formatNumber(value, pattern);
        for (const Pattern& p : patterns)
            checkFormat(value, p);
        checkShortestText(value);
    }
}

} // namespace fuzzing
