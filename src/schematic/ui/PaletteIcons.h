#pragma once

#include <QCursor>
#include <QIcon>

// The pictures of the schematic editor's palettes, drawn by the program itself: an
// element button shows its symbol as the symbol library draws it.
namespace schematic {

// Element buttons 1 to 18 (the symbols) and 19 (help).
QIcon elementIcon(int number);
// Tool buttons 1 to 16.
QIcon toolIcon(int number);
// The pointer that places an element: cross hairs with a small symbol frame.
QCursor placementCursor();

} // namespace schematic
