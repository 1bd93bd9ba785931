#include "FieldRules.h"

#include "common/NumberText.h"

#include <algorithm>
#include <optional>

namespace common {

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool accepts(KeyFilter filter, QChar c)
{
    if (isControlCharacter(c) || isLineBreak(c))
        return false;
    const bool digit = c >= u'0' && c <= u'9';
    switch (filter) {
    case KeyFilter::Any:
        return true;
    case KeyFilter::Digits:
        return digit;
    case KeyFilter::DigitsAndCapitals:
        return digit || (c >= u'A' && c <= u'Z');
    case KeyFilter::DigitsAndComma:
    case KeyFilter::Money:
        return digit || c == u',';
    }
    return true;
}

namespace {

// The part of the text before an edit that the edit replaced, and what it put there. The
// text after the cursor is taken as untouched, so that an insertion ends at the cursor.
struct Change {
    qsizetype at = 0;
    qsizetype removed = 0;
    QString inserted;
};

Change changeOf(const QString& before, const QString& after, int cursor)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    const qsizetype maxSuffix = std::min(shorter, after.size() - cursor);
    qsizetype suffix = 0;
    while (suffix < maxSuffix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    qsizetype prefix = 0;
    while (prefix < shorter - suffix && before[prefix] == after[prefix])
        ++prefix;
    return {prefix, before.size() - prefix - suffix, after.mid(prefix, after.size() - prefix - suffix)};
}

bool isMinus(QChar c)
{
    return c == u'-' || c == QChar(0x2212);
}

bool allAccepted(KeyFilter filter, QStringView text)
{
    return std::all_of(text.begin(), text.end(), [filter](QChar c) { return accepts(filter, c); });
}

bool invisible(QChar c)
{
    return isControlCharacter(c) || isLineBreak(c);
}

// The hint for refused characters that do not show: a control character is named as one,
// but for line breaks (when refused) and tabs, which are named as such.
EditHint invisibleHint(QStringView text, bool lineBreaksTaken)
{
    bool lineBreak = false;
    bool tab = false;
    for (const QChar c : text) {
        if (isLineBreak(c))
            lineBreak = true;
        else if (c == u'\t')
            tab = true;
        else if (isControlCharacter(c))
            return EditHint::Control;
    }
    if (lineBreak && !lineBreaksTaken)
        return EditHint::LineBreak;
    return tab ? EditHint::Tab : EditHint::None;
}

// Why an insertion with a refused character was refused, as precisely as it tells.
EditHint refusalHint(KeyFilter filter, Change change)
{
    // Characters that do not show are named when nothing else is wrong with the text;
    // otherwise the filter's hint tells what the field takes.
    QString visible = change.inserted;
    visible.removeIf(invisible);
    if (visible.size() != change.inserted.size() && allAccepted(filter, visible))
        return invisibleHint(change.inserted, false);
    change.inserted = visible;
    const QString& text = change.inserted;
    const bool number
        = filter == KeyFilter::Digits || filter == KeyFilter::DigitsAndComma || filter == KeyFilter::Money;
    if (number && change.at == 0 && isMinus(text.front()) && allAccepted(filter, QStringView(text).mid(1)))
        return EditHint::Negative;
    switch (filter) {
    case KeyFilter::Any:
        break;
    case KeyFilter::Digits:
        return EditHint::Digits;
    case KeyFilter::DigitsAndCapitals:
        return EditHint::DigitsAndCapitals;
    case KeyFilter::DigitsAndComma:
    case KeyFilter::Money: {
        // One point and no comma: a decimal number written with the point.
        const bool pointForComma = text.count(u'.') == 1 && !text.contains(u',')
            && std::all_of(
                text.begin(), text.end(), [](QChar c) { return c == u'.' || accepts(KeyFilter::DigitsAndComma, c); });
        return pointForComma ? EditHint::DecimalComma : EditHint::DigitsAndComma;
    }
    }
    return EditHint::None;
}

// Whether a refused insertion would change the meaning of what the user types after it:
// in a number, a decimal separator or a minus that did not go in.
bool changesWhatFollows(KeyFilter filter, EditHint hint, QStringView inserted)
{
    if (hint == EditHint::Negative || hint == EditHint::DecimalComma || hint == EditHint::OneComma)
        return true;
    const bool number
        = filter == KeyFilter::Digits || filter == KeyFilter::DigitsAndComma || filter == KeyFilter::Money;
    return number && (inserted.contains(u',') || inserted.contains(u'.'));
}

// An amount: digits, then at most one comma and two decimals.
bool isAmount(QStringView text)
{
    const qsizetype comma = text.indexOf(u',');
    const QStringView whole = comma < 0 ? text : text.left(comma);
    const QStringView decimals = comma < 0 ? QStringView() : text.mid(comma + 1);
    const auto digits
        = [](QStringView t) { return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }); };
    return digits(whole) && digits(decimals) && decimals.size() <= 2;
}

// Why an amount refuses an insertion of digits and commas.
EditHint amountHint(QStringView after)
{
    return after.count(u',') > 1 ? EditHint::OneComma : EditHint::TwoDecimals;
}

} // namespace

QString hintText(EditHint hint, int limit)
{
    switch (hint) {
    case EditHint::None:
        break;
    case EditHint::Digits:
        return QString::fromUtf8("Sólo dígitos");
    case EditHint::DigitsAndCapitals:
        return QString::fromUtf8("Sólo dígitos y letras mayúsculas");
    case EditHint::DigitsAndComma:
        return QString::fromUtf8("Sólo dígitos y la coma decimal");
    case EditHint::DecimalComma:
        return QString::fromUtf8("Use la coma decimal");
    case EditHint::Negative:
        return QString::fromUtf8("No se admiten números negativos");
    case EditHint::Limit:
        return limit == 1 ? QString::fromUtf8("Máximo 1 carácter")
                          : QString::fromUtf8("Máximo %1 caracteres").arg(limit);
    case EditHint::Control:
        return QString::fromUtf8("No se admiten caracteres de control");
    case EditHint::LineBreak:
        return QString::fromUtf8("No se admiten saltos de línea");
    case EditHint::Tab:
        return QString::fromUtf8("No se admiten tabuladores");
    case EditHint::OneComma:
        return QString::fromUtf8("Sólo una coma decimal");
    case EditHint::TwoDecimals:
        return QString::fromUtf8("Máximo dos decimales");
    case EditHint::Department:
        return QString::fromUtf8("Caracteres que Industria no admite");
    }
    return {};
}

QString hintText(const EditOutcome& outcome, int limit)
{
    if (outcome.hint != EditHint::Department)
        return hintText(outcome.hint, limit);
    QString text
        = hintText(EditHint::Department, limit) + QStringLiteral(": ") + department::describe(outcome.replaced);
    if (outcome.cut)
        text += QStringLiteral(". ") + hintText(EditHint::Limit, limit);
    return text;
}

EditOutcome judgeEdit(KeyFilter filter, int limit, const QString& before, const QString& typedAfter, int typedCursor,
    Characters characters)
{
    typedCursor = std::clamp(typedCursor, 0, int(typedAfter.size()));
    QString after = typedAfter;
    int cursor = typedCursor;
    Change change = changeOf(before, after, cursor);
    EditOutcome out;
    // What the department cannot read is replaced first; the rest is judged as if typed so.
    if (characters == Characters::Department && department::firstUnreadable(change.inserted)) {
        const QString readable = department::readableText(change.inserted, &out.replaced);
        after.replace(change.at, change.inserted.size(), readable);
        cursor += int(readable.size() - change.inserted.size());
        change.inserted = readable;
        out.hint = EditHint::Department;
    }
    auto refuse = [&](EditHint hint) {
        out.refused = true;
        out.text = before;
        out.cursor = int(change.at + change.removed);
        out.hint = hint;
        return out;
    };
    if (!allAccepted(filter, change.inserted)) {
        out.replaced.clear();
        out.hint = EditHint::None;
        EditOutcome refused = refuse(refusalHint(filter, change));
        refused.lasting = changesWhatFollows(filter, refused.hint, change.inserted);
        return refused;
    }
    // An amount keeps its form; a stored text without it is only judged by its characters.
    if (filter == KeyFilter::Money && !change.inserted.isEmpty() && isAmount(before) && !isAmount(after)) {
        EditOutcome refused = refuse(amountHint(after));
        refused.lasting = changesWhatFollows(filter, refused.hint, change.inserted);
        return refused;
    }
    out.text = after;
    out.cursor = cursor;
    if (limit > 0) {
        const qsizetype allowed = std::max<qsizetype>(limit, before.size());
        if (after.size() > allowed) {
            // Keep the start of the insertion, as far as the limit lets it in.
            const qsizetype excess = after.size() - allowed;
            const qsizetype end = change.at + change.inserted.size();
            out.text.remove(end - excess, excess);
            out.cursor = int(end - excess);
            if (out.hint == EditHint::Department)
                out.cut = true;
            else
                out.hint = EditHint::Limit;
            if (out.text == before)
                return refuse(out.hint);
        } else if (filter == KeyFilter::Any && !change.inserted.isEmpty() && after.size() == limit
            && out.hint == EditHint::None) {
            out.hint = EditHint::Limit;
            out.reachedLimit = true;
        }
    }
    // Everything the insertion held was left out.
    if (out.hint == EditHint::Department && out.text == before)
        return refuse(EditHint::Department);
    return out;
}

BoxInsertion judgeBoxInsertion(BoxLines lines, const QString& typed, Characters characters)
{
    BoxInsertion out;
    QString inserted = typed;
    if (characters == Characters::Department && department::firstUnreadable(inserted)) {
        inserted = department::readableText(inserted, &out.replaced);
        out.hint = EditHint::Department;
        if (inserted.isEmpty()) {
            out.refused = true;
            return out;
        }
    }
    if (std::any_of(inserted.begin(), inserted.end(), [](QChar c) { return invisible(c) && !isLineBreak(c); })) {
        out.refused = true;
        out.replaced.clear();
        out.hint = invisibleHint(inserted, true);
        return out;
    }
    const QChar lineBreak = lines == BoxLines::OneParagraph ? QChar(u' ') : QChar(u'\n');
    out.text.reserve(inserted.size());
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        const QChar c = inserted[i];
        if (c == u'\r' && i + 1 < inserted.size() && inserted[i + 1] == u'\n')
            continue; // CR LF is one break
        out.text.append(isLineBreak(c) ? lineBreak : c);
    }
    return out;
}

CheckOutcome checkField(FieldCheck check, const QString& text)
{
    CheckOutcome out;
    auto fail = [&](const char* message, const char* title, bool selectAll = true) {
        out.ok = false;
        out.message = QString::fromUtf8(message);
        out.title = QString::fromUtf8(title);
        out.selectAll = selectAll;
    };
    if (text.isEmpty())
        return out;
    switch (check) {
    case FieldCheck::None:
        break;
    case FieldCheck::Telephone:
        if (text.size() < 9)
            fail("El teléfono debe tener nueve dígitos. Corrija el error antes de seguir", "Valor incorrecto");
        break;
    case FieldCheck::Postcode:
        if (text.size() < 5)
            fail("El código postal debe tener cinco dígitos. Corrija el error antes de seguir", "Valor incorrecto");
        break;
    case FieldCheck::Nif:
        if (text.size() < 8)
            fail("Introduzca 8 dígitos para el NIF. La letra se calcula automáticamente.", "Error", false);
        break;
    case FieldCheck::Decimal: {
        // Only a number can be stored: digits and at most one decimal comma. "," or "1,2,3"
        // is none, and reading its leading number would store another value silently.
        const std::optional<double> number = common::parseNumber(text);
        if (!number) {
            fail("El valor introducido no es un número: use dígitos y, como mucho, una coma decimal. "
                 "Corrija el valor antes de seguir.",
                "Valor incorrecto");
            break;
        }
        // With decimals when the number read with the comma differs from its whole part.
        const double withComma = *number;
        const double plain = common::valueOf(text.section(u',', 0, 0));
        if (withComma != plain) {
            out.rewrittenText = common::formatNumber(withComma, QStringLiteral("0.##"));
            out.rewrite = out.rewrittenText != text;
            if (out.rewrittenText.size() > 6)
                fail("La máximo que puede introducir son cinco dígitos y una coma.", "Valor incorrecto");
            break;
        }
        // A whole number; a comma with no decimals after it ("1,") is dropped.
        if (text.trimmed().endsWith(u',')) {
            out.rewrittenText = text.trimmed().chopped(1);
            out.rewrite = true;
        }
        if ((out.rewrite ? out.rewrittenText : text).size() > 5) {
            fail("El valor introducido no puede ser superior a 99999 . Corrija el valor antes de seguir.",
                "Valor incorrecto");
        }
        break;
    }
    }
    return out;
}

} // namespace common
