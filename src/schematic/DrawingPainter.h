#pragma once

#include "Drawing.h"

#include <QRectF>
#include <QTransform>

class QPainter;

// The one painting routine of a drawing: the view, the pictures and the printer all paint
// through it, so that they always agree.
namespace schematic {

struct PaintOptions {
    bool selection = false; // the highlight of the selected shapes: the view only
    double lineWidth = 1; // the width of a line, in device pixels
    bool background = true; // white under the drawing
    bool grid = true; // the grid, while the drawing shows it: not on paper
};

// The colour under the selected shapes.
inline constexpr QRgb kSelectionColour = qRgb(255, 212, 196);

// World to device: the window fitted whole into the target with one scale for both axes,
// its centre on the target's centre (what lies beyond the window on the longer side shows).
QTransform worldToDevice(const Window& window, const QRectF& target);

void paintDrawing(QPainter& painter, const Drawing& drawing, const QRectF& target, const PaintOptions& options = {});

} // namespace schematic
