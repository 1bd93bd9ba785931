#pragma once

#include <QString>

namespace common {

// What a field accepts while typing (backspace always).
enum class KeyFilter { Any, Digits, DigitsAndCapitals, DigitsAndComma };

// The test a field makes when it loses the focus.
enum class FieldCheck { None, Telephone, Postcode, Nif, Decimal };

// Whether a typed character gets into a field with this filter.
bool accepts(KeyFilter filter, QChar c);

// Why an edit the user made was refused or cut; the field shows it beside itself for a
// moment.
enum class EditHint {
    None,
    Digits, // "Sólo dígitos"
    DigitsAndCapitals, // "Sólo dígitos y letras mayúsculas"
    DigitsAndComma, // "Sólo dígitos y la coma decimal"
    DecimalComma, // a point where the comma goes: "Use la coma decimal"
    Negative, // a leading minus in a number field: "No se admiten números negativos"
    Limit, // "Máximo N caracteres"
};

// The text of a hint; `limit` is the field's limit, named by the limit hint.
QString hintText(EditHint hint, int limit);

// What becomes of an edit the user made: a key, a paste, a drop.
struct EditOutcome {
    bool refused = false; // the field goes back to its text before the edit
    QString text; // what the field holds after it
    int cursor = 0; // where the cursor goes (for a refused edit, after what the edit replaced)
    EditHint hint = EditHint::None;
};

// Judges an edit of a field from its text `before` and `after` it, `cursor` being the
// position after the edit (where an insertion ends). Only what the edit inserted is judged,
// so a stored value shown whole keeps its characters when the user types beside it.
// - An insertion with any character the filter refuses is refused whole: a pasted
//   "60.000,5" never becomes 600005 in a digits field, nor "12,5" 125.
// - An accepted insertion that would pass the limit is cut at it, with the limit hint; a
//   text that was already longer, as loaded, keeps its length and takes nothing more.
// - Deleting is always accepted.
// `limit` 0 means no limit.
EditOutcome judgeEdit(KeyFilter filter, int limit, const QString& before, const QString& after, int cursor);

// The outcome of a field's check on losing the focus.
struct CheckOutcome {
    bool ok = true;
    QString message; // shown with a warning icon
    QString title;
    bool selectAll = true; // select the field's text when the focus goes back
    QString rewrittenText; // the decimal check may rewrite the field
    bool rewrite = false;
};

CheckOutcome checkField(FieldCheck check, const QString& text);

} // namespace common
