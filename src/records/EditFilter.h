#pragma once

#include "InstallationFields.h"

class QLineEdit;

namespace records {

// Keeps what the user types or pastes into a field to its filter and its limit; text the
// program puts there (a stored value) is shown whole. A filtered edit still announces
// the unfiltered text last: handlers of textChanged read the field, not the signal's text.
void installEditFilter(QLineEdit* edit, KeyFilter filter, int limit);

} // namespace records
