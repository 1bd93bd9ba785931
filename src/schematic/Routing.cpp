/*
 * Moves and joins shapes for the wiring and tidying tools, reading and writing coordinates only
 * through the drawing's calls. optimizePath and UnirShapes take their direction from orientationOf
 * the end's shape: 'H' means horizontal and anything else vertical. align and space hold the work
 * behind the four selection tools, with a flag for the axis.
 */
#include "Routing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace schematic {

namespace {

// A connector end's shape for boxes and groups: an end marker stands for its connector's
// group.
int standIn(const Drawing& d, int shape)
{
    if (d.ShapeKind(shape) == kEndMarker && d.OwnerGroup(shape) > 0)
        return d.OwnerGroup(shape);
    return shape;
}

QRectF pointsBox(const Drawing& d, int shape)
{
    if (d.ShapeKind(shape) == kDot) {
        const QPointF c(d.PointX(shape, 0), d.PointY(shape, 0));
        return QRectF(c.x() - 1, c.y() - 1, 2, 2); // the square of side 2 round a dot
    }
    return QRectF(QPointF(d.PointX(shape, 0), d.PointY(shape, 0)), QPointF(d.PointX(shape, 1), d.PointY(shape, 1)))
        .normalized();
}

QString groupName(const Drawing& d, int shape)
{
    const int owner = d.OwnerGroup(shape);
    return owner > 0 ? d.ShapeName(owner) : QString();
}

// Each shape moves by its own distance to the least coordinate: at y 5, 2 and 9 the moves are -3,
// 0 and -7.
void align(Drawing& d, bool horizontal)
{
    const QList<int> selected = d.Selection();
    if (selected.isEmpty())
        return;
    double target = 0;
    bool first = true;
    for (int n : selected) {
        const double v = horizontal ? d.PointY(n, 0) : d.PointX(n, 0);
        target = first ? v : std::min(target, v);
        first = false;
    }
    for (int n : selected) {
        if (horizontal)
            d.MoveBy(n, 0, target - d.PointY(n, 0));
        else
            d.MoveBy(n, target - d.PointX(n, 0), 0);
    }
}

void space(Drawing& d, bool horizontal)
{
    struct Place {
        int shape;
        double coordinate;
    };
    std::vector<Place> places;
    for (int n : d.Selection())
        places.push_back({n, horizontal ? d.PointX(n, 0) : d.PointY(n, 0)});
    // One shape has no interval, and the step below would divide by zero.
    if (places.size() < 2)
        return;
    std::stable_sort(
        places.begin(), places.end(), [](const Place& a, const Place& b) { return a.coordinate < b.coordinate; });
    const double c0 = places.front().coordinate;
    const double step = (places.back().coordinate - c0) / double(places.size() - 1);
    for (size_t k = 1; k < places.size(); ++k) {
        // The places were read before any move, so each shift is from the original position.
        // Coordinates 0, 1 and 10 give step 5: the middle shape moves by 4 and the last by 0.
        const double by = c0 + double(k) * step - places[k].coordinate;
        if (horizontal)
            d.MoveBy(places[k].shape, by, 0);
        else
            d.MoveBy(places[k].shape, 0, by);
    }
}

} // namespace

QChar orientationOf(const Drawing& d, int shape)
{
    if (!d.exists(shape))
        return {};
    // For a grouped end marker this is already the group, so the name found first is that of a
    // group around it, if there is one, and otherwise the group's own.
    const int s = standIn(d, shape);
    QString name = groupName(d, s);
    if (name.isEmpty())
        name = d.ShapeName(s);
    return name.isEmpty() ? QChar() : name.back();
}

// Point 0 stays, but the last point may move. (0,0), (3,10), (9,12) becomes (0,0), (0,10), (9,10):
// the second segment is judged from the corrected (0,10), where it runs 9 and rises 2.
void ponRecto(Drawing& d, int polyline)
{
    const int n = d.PointCount(polyline);
    for (int i = 0; i + 1 < n; ++i) {
        const double xi = d.PointX(polyline, i), yi = d.PointY(polyline, i);
        const double xj = d.PointX(polyline, i + 1), yj = d.PointY(polyline, i + 1);
        if (std::abs(yi - yj) >= std::abs(xi - xj))
            d.SetPointX(polyline, i + 1, xi);
        else
            d.SetPointY(polyline, i + 1, yi);
    }
}

int optimizePath(Drawing& d, ConnectionRef start, ConnectionRef end)
{
    const double x0 = d.ConnectionPointX(start.shape, start.point);
    const double y0 = d.ConnectionPointY(start.shape, start.point);
    double x1 = d.ConnectionPointX(end.shape, end.point);
    double y1 = d.ConnectionPointY(end.shape, end.point);
    // Only the coordinate across the line is replaced: from (10,20) to a horizontal end at (30,24)
    // the line goes to (30,20).
    if (orientationOf(d, end.shape) == u'H')
        y1 = y0;
    else
        x1 = x0;
    return d.AddLine(x0, y0, x1, y1);
}

LineUpRefusal UnirShapes(Drawing& d, ConnectionRef start, ConnectionRef end)
{
    const int a = standIn(d, start.shape);
    const int b = standIn(d, end.shape);
    // Both boxes are read before anything moves, since the shift is the difference of their
    // centres.
    const QRectF boxA = pointsBox(d, a);
    const QRectF boxB = pointsBox(d, b);
    const bool horizontal = orientationOf(d, end.shape) == u'H';
    if (!horizontal && d.ShapeKind(b) == kDot && d.OwnerGroup(b) < 0)
        return LineUpRefusal::DotAsEnd;
    // What moves: the end's group when it has one (a symbol moves whole).
    const int moving = d.outermost(b);
    if (horizontal)
        d.MoveBy(moving, 0, boxA.center().y() - boxB.center().y());
    else
        d.MoveBy(moving, boxA.center().x() - boxB.center().x(), 0);

    // From a two-way switch the end goes on to the output it was drawn from.
    const QString startGroup = groupName(d, a);
    const int startOutermost = d.outermost(a);
    if (startGroup == QLatin1String("ConmutadorH")) {
        // Measured after the line-up, between the outermost shapes' points 0. A distance of 5
        // moves the end by 2 from connection point 6 and by 7 from any other.
        const double dist = std::abs(d.PointY(startOutermost, 0) - d.PointY(moving, 0));
        d.MoveBy(moving, 0, start.point == 6 ? dist - 3 : dist + 2);
    } else if (startGroup == QLatin1String("ConmutadorV")) {
        const double dist = std::abs(d.PointX(startOutermost, 0) - d.PointX(moving, 0));
        d.MoveBy(moving, start.point == 8 ? dist + 2 : dist - 3, 0);
    }
    return LineUpRefusal::None;
}

void AlinearHorizontal(Drawing& d)
{
    align(d, true);
}

void AlinearVertical(Drawing& d)
{
    align(d, false);
}

void SeparacionHorizontal(Drawing& d)
{
    space(d, true);
}

void SeparacionVertical(Drawing& d)
{
    space(d, false);
}

} // namespace schematic
