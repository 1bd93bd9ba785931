#pragma once

#include "common/FieldRules.h"

#include <QChar>
#include <vector>

class QLineEdit;
class QTableView;

namespace ui_common {

// Fields are drawn about as wide as what they may hold: room for their limit's worth of the
// widest character they take ("0" in a field of digits, "W" in any other), never less than
// kFewestCharacters of them. A field whose limit is above kMostCharacters is a free text: it
// is never narrower than kFreeTextCharacters and takes the rest of its line; the others keep
// their width as the window grows.
inline constexpr int kFewestCharacters = 3;
inline constexpr int kMostCharacters = 30;
inline constexpr int kFreeTextCharacters = 20;

// The widest character a field with this key filter takes.
QChar widestCharacter(common::KeyFilter filter);

// The width of a one-line field that shows `count` of `sample` whole, frame and margins
// included, at the field's own font and style.
int fieldWidthFor(const QLineEdit* edit, int count, QChar sample);

// Sizes a field for its limit (see above). A field without a limit (0) is left as it is.
void fitToLimit(QLineEdit* edit, int limit, QChar sample);
inline void fitToLimit(QLineEdit* edit, int limit, common::KeyFilter filter)
{
    fitToLimit(edit, limit, widestCharacter(filter));
}

// Keeps a grid's columns at their present widths as their least, and shares any room the
// grid has beyond them among the visible columns in proportion to those widths, so that a
// grid on a wide screen uses its width. Call once the columns have their widths.
void stretchColumnsToWidth(QTableView* table);

} // namespace ui_common
