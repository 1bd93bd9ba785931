#pragma once

#include "common/DepartmentText.h"

#include <QString>

#include <vector>

namespace common {

// What a field accepts while typing (backspace always). Money: an amount in euros, digits
// with at most one decimal comma and two decimals ("1850,5").
enum class KeyFilter { Any, Digits, DigitsAndCapitals, DigitsAndComma, Money };

// Which characters a free-text field keeps: any, or only those the Industry department
// reads, for the fields that go into the expediente (the others are replaced as they are
// typed or pasted, and the hint says by what).
enum class Characters { Any, Department };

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
    OneComma, // a second comma in an amount: "Sólo una coma decimal"
    TwoDecimals, // a third decimal in an amount: "Máximo dos decimales"
    Department, // characters replaced: "Caracteres que Industria no admite: «€» por «EUR»"
};

// The text of a hint; `limit` is the field's limit, named by the limit hint.
QString hintText(EditHint hint, int limit);

// What becomes of an edit the user made: a key, a paste, a drop.
struct EditOutcome {
    bool refused = false; // the field goes back to its text before the edit
    QString text; // what the field holds after it
    int cursor = 0; // where the cursor goes (for a refused edit, after what the edit replaced)
    EditHint hint = EditHint::None;
    // The hint stays until the user corrects the text: a refused key that would change the
    // meaning of what is typed after it (a decimal comma or point refused in a number, a
    // second comma, a minus), so that "1850,5" never passes as 18505 unnoticed.
    bool lasting = false;
    bool cut = false; // also cut at the limit (with a Department hint)
    bool reachedLimit = false; // an accepted insertion that fills a free-text field
    std::vector<department::Replacement> replaced; // for the Department hint
};

// The text of an outcome's hint: hintText of its hint, the replacements of a Department
// hint (and the limit when it was also cut); empty for none.
QString hintText(const EditOutcome& outcome, int limit);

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
// - An insertion that fills a free-text field up to its limit is taken, with the limit hint,
//   so that the user knows that nothing more goes in.
// - In a field with Characters::Department, what the department cannot read is replaced
//   (or left out) before the rest is judged, and the hint names each replacement.
// `limit` 0 means no limit.
EditOutcome judgeEdit(KeyFilter filter, int limit, const QString& before, const QString& after, int cursor,
    Characters characters = Characters::Any);

// What a box of several lines takes of a pasted or dropped text. Line breaks become "\n"
// (CR LF and CR too), or blanks in a box of one paragraph; a text with any other control
// character, a tab included, is refused whole.
struct BoxInsertion {
    bool refused = false;
    QString text; // what goes into the box
    EditHint hint = EditHint::None;
    std::vector<department::Replacement> replaced; // for the Department hint
};
enum class BoxLines { Several, OneParagraph };
BoxInsertion judgeBoxInsertion(BoxLines lines, const QString& inserted, Characters characters = Characters::Any);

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
