#pragma once

#include "common/FieldRules.h"

class QLabel;
class QLineEdit;

namespace ui_common {

// Keeps what the user types or pastes into a field to its filter and its limit, and out of
// every field control characters, tabs and line breaks; text the program puts there (a
// stored value) is shown whole. Nothing the user enters is changed silently: a refused key
// does nothing, a pasted or dropped text with a refused character is refused whole, and an
// accepted one longer than the limit is cut at it; each time the field shows why in a hint
// beside it, which goes at the next accepted edit, when the field loses the focus, or after
// a moment.
// A refused key that would change the meaning of what follows (a decimal comma refused in
// a number, then digits typed after it) leaves a hint that stays until the user corrects the
// text: deletes some of it, or it is set anew. Filling a free-text field up to its limit by
// typing shows the limit as well. With Characters::Department the field keeps only what the
// Industry department reads: the rest is replaced as it is typed or pasted, and the hint
// says by what.
// A filtered edit still announces the unfiltered text last: handlers of textChanged and
// textEdited read the field, not the signal's text.
void installEditFilter(
    QLineEdit* edit, common::KeyFilter filter, int limit, common::Characters characters = common::Characters::Any);

// Shows a check's finding beside a field with an edit filter, in the same hint: it stays,
// the focus lost included, until the field is edited, set anew or hidden, or
// clearFieldHint; one the user reads as he goes on to other fields (the field keeps no
// focus) goes after a while too. Nothing is shown for a field without an edit filter.
enum class FindingStay { UntilEdited, AWhile };
void showFieldHint(QLineEdit* edit, const QString& text, FindingStay stay = FindingStay::UntilEdited);
void clearFieldHint(QLineEdit* edit);
// The hint the field shows now; empty when none is shown.
QString shownFieldHint(const QLineEdit* edit);

// Shows in `letter` the NIF letter of the digits typed in `digits`. Digits that make 0 have
// none: the field's hint says so, with no message box in the way of the keys that follow.
void showNifLetter(QLineEdit* digits, QLabel* letter);

// The objectName of the hint, a tool-tip-like label over the field's window (entryHintLabel
// in EntryHint.h finds it).
inline constexpr char kEditHintName[] = "pistaEntrada";

} // namespace ui_common
