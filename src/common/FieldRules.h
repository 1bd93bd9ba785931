#pragma once

#include <QString>

namespace common {

// What a field accepts while typing (backspace always).
enum class KeyFilter { Any, Digits, DigitsAndCapitals, DigitsAndComma };

// The test a field makes when it loses the focus.
enum class FieldCheck { None, Telephone, Postcode, Nif, Decimal };

// Characters no field takes, whatever its filter: the C0 controls (NUL to U+001F, tab and
// line breaks among them), DEL and the C1 controls (U+0080 to U+009F). They do not show, and
// the files written for other programs cannot carry them (XML refuses most of them).
bool isControlCharacter(QChar c);

// The line breaks a box of several lines takes: CR, LF and the Unicode line and paragraph
// separators. A one-line field refuses them all.
bool isLineBreak(QChar c);

// Whether a typed character gets into a one-line field with this filter: never a control
// character or a line break.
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
    Control, // "No se admiten caracteres de control"
    LineBreak, // a line break in a one-line field: "No se admiten saltos de línea"
    Tab, // "No se admiten tabuladores"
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
//   "60.000,5" never becomes 600005 in a digits field, nor "12,5" 125. When only control
//   characters, tabs or line breaks are wrong with it, the hint names them, since they do
//   not show.
// - An accepted insertion that would pass the limit is cut at it, with the limit hint; a
//   text that was already longer, as loaded, keeps its length and takes nothing more.
// - Deleting is always accepted.
// `limit` 0 means no limit.
EditOutcome judgeEdit(KeyFilter filter, int limit, const QString& before, const QString& after, int cursor);

// What a box of several lines takes of a pasted or dropped text. Line breaks become "\n"
// (CR LF and CR too), or blanks in a box of one paragraph; a text with any other control
// character, a tab included, is refused whole.
struct BoxInsertion {
    bool refused = false;
    QString text; // what goes into the box
    EditHint hint = EditHint::None;
};
enum class BoxLines { Several, OneParagraph };
BoxInsertion judgeBoxInsertion(BoxLines lines, const QString& inserted);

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
