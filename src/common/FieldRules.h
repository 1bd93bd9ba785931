#pragma once

#include <QString>

namespace common {

// What a field accepts while typing (backspace always).
enum class KeyFilter { Any, Digits, DigitsAndCapitals, DigitsAndComma };

// The test a field makes when it loses the focus.
enum class FieldCheck { None, Telephone, Postcode, Nif, Decimal };

// Whether a typed character gets into a field with this filter.
bool accepts(KeyFilter filter, QChar c);

// The text of a field after an edit, as typing would have left it: characters the
// filter refuses are dropped and an insertion that would pass the limit is cut (a text
// that was already longer, as loaded, keeps its length). `cursor` is the position after
// the edit and is moved with what was dropped.
QString filteredEdit(KeyFilter filter, int limit, const QString& before, const QString& after, int& cursor);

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
