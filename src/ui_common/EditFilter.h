#pragma once

#include "common/FieldRules.h"

class QLineEdit;

namespace ui_common {

// Keeps what the user types or pastes into a field to its filter and its limit; text the
// program puts there (a stored value) is shown whole. A filtered edit still announces
// the unfiltered text last: handlers of textChanged read the field, not the signal's text.
void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit);

} // namespace ui_common
