#include "FieldRules.h"

#include "common/NumberText.h"

namespace common {

bool accepts(KeyFilter filter, QChar c)
{
    const bool digit = c >= u'0' && c <= u'9';
    switch (filter) {
    case KeyFilter::Any:
        return true;
    case KeyFilter::Digits:
        return digit;
    case KeyFilter::DigitsAndCapitals:
        return digit || (c >= u'A' && c <= u'Z');
    case KeyFilter::DigitsAndComma:
        return digit || c == u',';
    }
    return true;
}

QString filteredEdit(KeyFilter filter, int limit, const QString& before, const QString& after, int& cursor)
{
    QString text;
    text.reserve(after.size());
    int newCursor = cursor;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (accepts(filter, after[i]))
            text += after[i];
        else if (i < cursor)
            --newCursor;
    }
    cursor = newCursor;
    if (limit > 0) {
        const qsizetype allowed = std::max<qsizetype>(limit, before.size());
        if (text.size() > allowed && text.size() > before.size()) {
            // Cut what was just inserted, which ends at the cursor.
            const qsizetype excess = text.size() - allowed;
            const qsizetype from = std::max<qsizetype>(0, cursor - excess);
            text.remove(from, cursor - from);
            cursor = int(from);
        }
    }
    return text;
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
        // With decimals when the number read with the comma differs from its whole part.
        const double withComma = common::valueOf(text);
        const double plain = common::valueOf(text.section(u',', 0, 0));
        if (withComma != plain) {
            out.rewrittenText = common::formatNumber(withComma, QStringLiteral("0.##"));
            out.rewrite = out.rewrittenText != text;
            if (out.rewrittenText.size() > 6)
                fail("La máximo que puede introducir son cinco dígitos y una coma.", "Valor incorrecto");
        } else if (text.size() > 5) {
            fail("El valor introducido no puede ser superior a 99999 . Corrija el valor antes de seguir.",
                "Valor incorrecto");
        }
        break;
    }
    }
    return out;
}

} // namespace common
