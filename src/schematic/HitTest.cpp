/*
 * Finds shapes by position: shapeAt tests a point, shapesInside an area, both over the shapes
 * outside any group. hits chooses the test by kind: distance to the path for lines and outlines,
 * the members in turn for a group, the enlarged box for the rest.
 */
#include "HitTest.h"

#include <QLineF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace schematic {

namespace {

// Projects p onto the segment and clamps to its ends: from (0,0) to (10,0), the point (13,4) gives
// t = 1.3, cut to 1, and distance 5. A segment of no length uses t = 0, its point a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF closest = a + t * ab;
    return QLineF(p, closest).length();
}

bool nearPath(const QList<QPointF>& points, QPointF at, double tolerance, bool closed)
{
    for (int i = 0; i + 1 < points.size(); ++i) {
        if (distanceToSegment(at, points[i], points[i + 1]) <= tolerance)
            return true;
    }
    if (closed && points.size() > 2 && distanceToSegment(at, points.last(), points.first()) <= tolerance)
        return true;
    return points.size() == 1 && QLineF(at, points[0]).length() <= tolerance;
}

bool hits(const Drawing& d, int number, QPointF at, double tolerance)
{
    const Shape& s = d.shape(number);
    switch (s.kind) {
    case kGroup:
        for (int m : s.members) {
            if (d.exists(m) && hits(d, m, at, tolerance))
                return true;
        }
        return false;
    case kLine:
    case kPolyline:
        return nearPath(s.points, at, tolerance, false);
    case kPolygon:
        return nearPath(s.points, at, tolerance, true)
            || (s.fillColour && QPolygonF(s.points).containsPoint(at, Qt::OddEvenFill));
    case kEndMarker:
        return nearPath(s.points, at, tolerance, false);
    default: // rectangles, ellipses, texts, dots: their whole box
        return d.box(number).adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(at);
    }
}

} // namespace

int shapeAt(const Drawing& drawing, QPointF at, double tolerance)
{
    const QList<int> top = drawing.shapeNumbers(true);
    for (auto it = top.crbegin(); it != top.crend(); ++it) {
        if (hits(drawing, *it, at, tolerance))
            return *it;
    }
    return 0;
}

QList<int> shapesInside(const Drawing& drawing, const QRectF& area)
{
    QList<int> inside;
    const QRectF a = area.normalized();
    for (int n : drawing.shapeNumbers(true)) {
        const QRectF b = drawing.box(n);
        // The corners are tested one by one because QRectF::contains rejects a rectangle without
        // width or height, which would leave out level and upright lines.
        if (a.contains(b.topLeft()) && a.contains(b.bottomRight()))
            inside.append(n);
    }
    return inside;
}

} // namespace schematic
