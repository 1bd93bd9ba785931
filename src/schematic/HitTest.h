#pragma once

#include "Drawing.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// Which shapes lie under a point or inside an area, for the view's pointer.
namespace schematic {

// The shape outside any group (a group stands for its members) that lies under a point,
// the newest first: within `tolerance` world units of a line or an outline; anywhere inside
// a rectangle, ellipse, text, dot or filled polygon. 0 when none.
int shapeAt(const Drawing& drawing, QPointF at, double tolerance);

// The shapes outside any group whose box lies wholly inside an area, in order.
QList<int> shapesInside(const Drawing& drawing, const QRectF& area);

} // namespace schematic
