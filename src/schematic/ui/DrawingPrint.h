#pragma once

#include "schematic/Drawing.h"

namespace schematic {

// Prints the drawing's window on the printer the user chooses, fitted to the page. False
// when the user cancelled. A failure throws errors::AppError.
bool PrintDrawing(const Drawing& drawing);

} // namespace schematic
