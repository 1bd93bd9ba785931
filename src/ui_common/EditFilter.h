#pragma once

#include "common/FieldRules.h"

class QLineEdit;

namespace ui_common {

// Keeps what the user types or pastes into a field to its filter and its limit, and out of
// every field control characters, tabs and line breaks; text the program puts there (a
// stored value) is shown whole. Nothing the user enters is changed silently: a refused key
// does nothing, a pasted or dropped text with a refused character is refused whole, and an
// accepted one longer than the limit is cut at it; each time the field shows why in a hint
// beside it, which goes at the next accepted edit, when the field loses the focus, or after
// a moment.
// A filtered edit still announces the unfiltered text last: handlers of textChanged and
// textEdited read the field, not the signal's text.
void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit);

// The objectName of the hint, a tool-tip-like label that is a child of the field.
inline constexpr char kEditHintName[] = "pistaEntrada";

} // namespace ui_common
