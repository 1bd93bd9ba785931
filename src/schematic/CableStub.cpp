/*
 * Draws a line and an arrowhead at point 1 of each selected shape whose name ends in V or H.
 * EscaparCable() makes the group first, then adds the pieces one by one through Drawing's own
 * calls. The work runs inside errors::guarded, whose result decides between the group's number and
 * 0.
 */
#include "CableStub.h"

#include "errors/Guarded.h"

namespace schematic {

namespace {

int arrowhead(Drawing& surface, QPointF tip, QPointF side1, QPointF side2)
{
    const int n = surface.AddShape(kPolygon);
    surface.SetPoint(n, 0, tip.x(), tip.y());
    surface.SetPoint(n, 1, side1.x(), side1.y());
    surface.SetPoint(n, 2, side2.x(), side2.y());
    surface.SetFillColour(n, qRgb(0, 0, 255));
    return n;
}

} // namespace

int EscaparCable(Drawing& surface, const QString& window)
{
    if (surface.Selection().isEmpty())
        return 0;
    // Stays 0 until the group exists; the lambda sets it by reference.
    int stubs = 0;
    const bool ok
        = errors::guarded({window, QStringLiteral("EscaparCable"), errors::Show::No}, [&](errors::Step& step) {
              step = 10;
              // A copy taken before anything is added, so the loop visits just the shapes that
              // were selected at the start.
              const QList<int> selected = surface.Selection();
              const int group = surface.AddShape(kGroup);
              stubs = group;
              step = 20;
              for (int shape : selected) {
                  const QString name = surface.ShapeName(shape);
                  const bool vertical = name.endsWith(u'V');
                  // The test is case-sensitive, and a name with another ending draws nothing.
                  if (!vertical && !name.endsWith(u'H'))
                      continue;
                  const double px = surface.PointX(shape, 1);
                  const double py = surface.PointY(shape, 1);
                  // 55 - 3 = 52: the arrowhead's base lies inside the line's length, so its tip
                  // ends exactly where the line does.
                  const double tipLine = kCableStubLength - kArrowheadLength;
                  if (vertical) {
                      const double x = px - 2.5;
                      const int cable = surface.AddLine(x, py, x, py + kCableStubLength);
                      surface.AddToGroup(group, cable);
                      surface.AddToGroup(group,
                          arrowhead(surface, {x, py + kCableStubLength}, {x - 1, py + tipLine}, {x + 1, py + tipLine}));
                  } else {
                      const double y = py - 2.5;
                      surface.AddLine(px, y, px + kCableStubLength, y);
                      surface.AddToGroup(group,
                          arrowhead(surface, {px + kCableStubLength, y}, {px + tipLine, y - 1}, {px + tipLine, y + 1}));
                  }
              }
          });
    return ok ? stubs : 0;
}

} // namespace schematic
