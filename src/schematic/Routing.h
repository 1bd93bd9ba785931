#pragma once

#include "Drawing.h"

#include <QChar>
#include <QRectF>

// The geometry of the editor's wiring and tidying tools: orthogonal polylines, the final
// line of a straight connector and the line-up of the element it ends on, alignment and
// equal spacing of the selection. All in world units, on the drawing's calls.
namespace schematic {

// The orientation a connector end takes from its shape: the last letter of the name of the
// group that holds a symbol's frame ('V' or 'H'), 'C' for a connection dot ("PuntoC"), or
// the shape's own name's last letter when it is in no group; a null QChar when it has none.
QChar orientationOf(const Drawing& d, int shape);

// Makes a polyline orthogonal: each segment from point i to i + 1 becomes vertical when it
// rises at least as much as it runs (ties go vertical), horizontal otherwise, by moving its
// second point; each step sees the point the previous step moved.
void ponRecto(Drawing& d, int polyline);

// The final line of a straight connector from the start's connection point to the end's:
// it ends level with the start for an end in a horizontal group, under it otherwise.
// Returns the new line.
int optimizePath(Drawing& d, ConnectionRef start, ConnectionRef end);

// What a straight connector's end element may not be.
enum class LineUpRefusal { None, DotAsEnd };

// Lines the end element up with the start: its box's centre onto the start box's centre
// line (horizontally for an end in a horizontal group, vertically otherwise), moving the
// end's outermost group; then, from a two-way switch, the shift of its second output. A
// connection dot outside any group cannot be the end of a vertical line-up: refused, and
// nothing moves.
LineUpRefusal UnirShapes(Drawing& d, ConnectionRef start, ConnectionRef end);

// Point 0 of every selected shape brought to the least y (horizontal) or the least x
// (vertical) among them.
void AlinearHorizontal(Drawing& d);
void AlinearVertical(Drawing& d);

// The selected shapes spaced evenly along x (horizontal) or y (vertical) between the first
// and the last by point 0; the first and the last stay. One shape moves nothing. The order
// is that of the coordinate, equal coordinates in the order selected.
void SeparacionHorizontal(Drawing& d);
void SeparacionVertical(Drawing& d);

} // namespace schematic
