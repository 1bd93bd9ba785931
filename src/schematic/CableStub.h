#pragma once

#include "Drawing.h"

#include <QString>

// The cable stubs of circuit outputs ("Escapar cable"): a cable line 55 long leaving each
// selected symbol at its output, with a blue arrowhead at its far end.
namespace schematic {

// The length of a stub and of its arrowhead.
inline constexpr double kCableStubLength = 55;
inline constexpr double kArrowheadLength = 3;

// For every selected shape whose name ends in "V" or "H", with (px, py) its point 1 (for a
// symbol, the far corner of its box):
//   "V": a line (px - 2.5, py) to (px - 2.5, py + 55) and an arrowhead pointing down at its
//        end: (px - 2.5, py + 55), (px - 3.5, py + 52), (px - 1.5, py + 52);
//   "H": a line (px, py - 2.5) to (px + 55, py - 2.5) and an arrowhead pointing right:
//        (px + 55, py - 2.5), (px + 52, py - 3.5), (px + 52, py - 1.5).
// The arrowheads are closed polygons filled blue. One new group, made before the stubs,
// collects the vertical lines and every arrowhead; the horizontal lines stay outside it.
// Nothing at all is drawn when the selection is empty; the selection is left as it was.
//
// A failure is reported under `window` and "EscaparCable", not shown; what was drawn stays.
// Returns the stub group, or 0 when the selection was empty or it failed.
int EscaparCable(Drawing& surface, const QString& window = QStringLiteral("frmesquema"));

} // namespace schematic
