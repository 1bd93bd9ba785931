/*
 * Holds a drawing as numbered shapes on layers, and checks, changes, measures and selects them. A
 * shape's number is its index in its layer's vector, with slot 0 left empty. Editing calls find
 * the shape with at(), which throws through fail() for an unknown number, and then emit changed();
 * moves, turns and text edits go through touch(), which first pulls glued connector ends back to
 * their targets. Groups list their members and members name their owner, so both sides must change
 * together. m_glued and m_selection hold numbers of the drawing layer alone.
 */
#include "Drawing.h"

#include "TextMetrics.h"
#include "errors/AppError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace schematic {

namespace {

[[noreturn]] void fail(const QString& description)
{
    throw errors::AppError(kBadDrawingCall, description);
}

// Turns p about centre, counter-clockwise on screen for positive degrees. For (10, 0) about the
// origin by 90 degrees, c is 0 and s is 1, which gives (0, -10): above the centre, as y grows
// downwards.
QPointF turned(QPointF p, double degrees, QPointF centre)
{
    const double a = degrees * M_PI / 180.0;
    double c = std::cos(a);
    double s = std::sin(a);
    // Exact quarter turns keep their coordinates exact.
    if (std::fmod(degrees, 90.0) == 0.0) {
        // The cosine of 90 degrees comes out as about 6e-17 rather than 0; rounding removes that
        // error, so repeated quarter turns do not add it up.
        c = std::round(c);
        s = std::round(s);
    }
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    // y grows downwards: counter-clockwise as seen.
    return {centre.x() + dx * c + dy * s, centre.y() - dx * s + dy * c};
}

// Coordinates, sizes and offsets must be finite: a file cannot hold any other.
void checkFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            fail(QStringLiteral("El valor %1 no es un número finito").arg(v));
    }
}

} // namespace

int pointCapacity(int kind)
{
    switch (kind) {
    case kRectangle:
    case kLine:
    case kEllipse:
        return 2;
    case kText:
    case kEndMarker:
    case kDot:
        return 1;
    case kPolyline:
    case kPolygon:
        return -1;
    default:
        return 0; // a group: its box, not points of its own
    }
}

// newShape() accepts just these kinds. A new kind must be listed here and in pointCapacity(),
// whose default of 0 makes SetPoint() refuse its points.
bool isShapeKind(int kind)
{
    switch (kind) {
    case kRectangle:
    case kLine:
    case kPolyline:
    case kPolygon:
    case kText:
    case kEndMarker:
    case kGroup:
    case kEllipse:
    case kDot:
        return true;
    default:
        return false;
    }
}

Drawing::Drawing(QObject* parent) : QObject(parent)
{
    // Slot 0 stays empty: numbers start at 1, which lets 0 stand for no shape in glue and in
    // LastShapeNumber().
    drawingLayer().shapes.resize(1);
}

// --- View

void Drawing::SetWindow(double x1, double y1, double x2, double y2)
{
    // A window of no width or height would make scale() divide by zero. A reversed one, with x1
    // greater than x2, is accepted.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x1 == x2 || y1 == y2)
        fail(QStringLiteral("La ventana del dibujo (%1, %2, %3, %4) no es válida").arg(x1).arg(y1).arg(x2).arg(y2));
    m_content.window = {x1, y1, x2, y2};
    Q_EMIT windowChanged();
    Q_EMIT changed();
}

void Drawing::SetWindowX1(double v)
{
    const Window& w = m_content.window;
    SetWindow(v, w.y1, w.x2, w.y2);
}

void Drawing::SetWindowY1(double v)
{
    const Window& w = m_content.window;
    SetWindow(w.x1, v, w.x2, w.y2);
}

void Drawing::SetWindowX2(double v)
{
    const Window& w = m_content.window;
    SetWindow(w.x1, w.y1, v, w.y2);
}

void Drawing::SetWindowY2(double v)
{
    const Window& w = m_content.window;
    SetWindow(w.x1, w.y1, w.x2, v);
}

// Scales the window about its centre by 1 / (1 + f), so a positive f zooms in. With x from 0 to
// 100, f = 1 gives k = 0.5 and a range of 25 to 75; f = -0.5 gives k = 2 and -50 to 150.
void Drawing::ZoomBy(double f)
{
    // At -1 the divisor is 0, and below it the window would flip. The negated comparison also
    // refuses NaN.
    if (!(f > -1) || !std::isfinite(f))
        fail(QStringLiteral("El factor de zoom %1 no es válido").arg(f));
    const Window& w = m_content.window;
    const double cx = (w.x1 + w.x2) / 2;
    const double cy = (w.y1 + w.y2) / 2;
    const double k = 1 / (1 + f);
    SetWindow(cx + (w.x1 - cx) * k, cy + (w.y1 - cy) * k, cx + (w.x2 - cx) * k, cy + (w.y2 - cy) * k);
}

void Drawing::setViewportSize(QSize size)
{
    // An empty size is ignored and the last good one kept, since a scale of 0 would make
    // pickRadius() divide by zero.
    if (size.width() > 0 && size.height() > 0)
        m_viewport = size;
}

double Drawing::scale() const
{
    // The smaller ratio makes the whole window fit: an 800 x 600 viewport on a 400 x 400 window
    // gives min(2, 1.5) = 1.5 pixels per unit.
    const QRectF w = m_content.window.rect();
    return std::min(m_viewport.width() / w.width(), m_viewport.height() / w.height());
}

// --- Grid

void Drawing::SetGrid(double spacing, QRgb colour)
{
    if (!(spacing > 0) || !std::isfinite(spacing))
        fail(QStringLiteral("El paso de la rejilla %1 no es válido").arg(spacing));
    m_content.grid.spacing = spacing;
    m_content.grid.colour = colour;
    Q_EMIT changed();
}

void Drawing::SetGridVisible(bool visible)
{
    m_content.grid.visible = visible;
    Q_EMIT changed();
}

void Drawing::SetGridMode(int mode)
{
    if (mode < 0 || mode > 2)
        fail(QStringLiteral("El modo de rejilla %1 no existe").arg(mode));
    m_content.grid.mode = mode;
    Q_EMIT changed();
}

QPointF Drawing::nearestGridPoint(QPointF p) const
{
    const double s = m_content.grid.spacing;
    return {std::round(p.x() / s) * s, std::round(p.y() / s) * s};
}

// --- Fonts

int Drawing::AddFont(const QString& description)
{
    // The family runs to the first comma and the style from the last one: the size between
    // them may have a decimal comma of its own ("Arial, 2,5, N").
    const qsizetype first = description.indexOf(QLatin1Char(','));
    // In "Arial, 2,5, N" the commas sit at 5, 8 and 10, so the size is the text between 5 and 10.
    // With a single comma both searches find the same one and the description is refused.
    const qsizetype last = description.lastIndexOf(QLatin1Char(','));
    FontSpec fontSpec;
    bool ok = first > 0 && last > first;
    if (ok) {
        fontSpec.family = description.left(first).trimmed();
        fontSpec.size = description.mid(first + 1, last - first - 1)
                            .trimmed()
                            .replace(QLatin1Char(','), QLatin1Char('.'))
                            .toDouble(&ok);
        fontSpec.style = description.mid(last + 1).trimmed().toUpper();
        ok = ok && !fontSpec.family.isEmpty();
        static const QRegularExpression styles(QStringLiteral("^(N|[BIU]+)$"));
        ok = ok && fontSpec.size > 0 && std::isfinite(fontSpec.size) && styles.match(fontSpec.style).hasMatch();
    }
    if (!ok)
        fail(QStringLiteral("La fuente \"%1\" no es válida: se espera \"nombre, tamaño, estilo\"").arg(description));
    auto& fonts = m_content.fonts;
    // An equal font gives back its existing handle, so repeated requests do not grow the list.
    // Handles are the index plus 1; font() answers 0 with the default font.
    const auto found = std::find(fonts.begin(), fonts.end(), fontSpec);
    if (found != fonts.end())
        return int(found - fonts.begin()) + 1;
    fonts.push_back(fontSpec);
    return int(fonts.size());
}

FontSpec Drawing::font(int handle) const
{
    if (handle >= 1 && handle <= int(m_content.fonts.size()))
        return m_content.fonts[handle - 1];
    return kDefaultFont;
}

// --- Shapes

Layer& Drawing::layerAt(int layer)
{
    const auto it = m_content.layers.find(layer);
    if (it == m_content.layers.end())
        fail(QStringLiteral("El dibujo no tiene la capa %1").arg(layer));
    return it->second;
}

const Layer& Drawing::layerAt(int layer) const
{
    return const_cast<Drawing*>(this)->layerAt(layer);
}

Layer& Drawing::drawingLayer()
{
    // operator[] would create a missing layer, while the const overload's at() throws
    // std::out_of_range. The constructor, replaceContent() and DeleteLayer() keep this layer
    // present for both.
    return m_content.layers[kDrawingLayer];
}

const Layer& Drawing::drawingLayer() const
{
    return m_content.layers.at(kDrawingLayer);
}

bool Drawing::exists(int number) const
{
    const auto& shapes = drawingLayer().shapes;
    return number > 0 && number < int(shapes.size()) && shapes[number].has_value();
}

// The reference points into the shapes vector, which adding a shape can move: look the shape up
// again after newShape(), AddShape() or Duplicate().
Shape& Drawing::at(int number)
{
    if (!exists(number))
        fail(QStringLiteral("El dibujo no tiene la figura %1").arg(number));
    return *drawingLayer().shapes[number];
}

const Shape& Drawing::at(int number) const
{
    return const_cast<Drawing*>(this)->at(number);
}

const Shape& Drawing::shape(int number) const
{
    return at(number);
}

// For edits that can alter a box or a point: the glue is refreshed before the signal, so listeners
// find the connectors already in place.
void Drawing::touch()
{
    refreshGlue();
    Q_EMIT changed();
}

// Appends, so the number equals the index and the number of a deleted shape is not reused. It
// emits nothing, which lets callers fill in the geometry before they signal.
int Drawing::newShape(int kind)
{
    if (!isShapeKind(kind))
        fail(QStringLiteral("El tipo de figura %1 no existe").arg(kind));
    auto& shapes = drawingLayer().shapes;
    if (shapes.empty())
        shapes.resize(1);
    Shape s;
    s.number = int(shapes.size());
    s.kind = kind;
    shapes.push_back(std::move(s));
    return int(shapes.size()) - 1;
}

int Drawing::AddShape(int kind)
{
    const int n = newShape(kind);
    Q_EMIT changed();
    Q_EMIT ShapeNumberAdded(kind, n);
    return n;
}

int Drawing::AddEllipse(double cx, double cy, double rx, double ry)
{
    checkFinite({cx, cy, rx, ry});
    const int n = newShape(kEllipse);
    // Kept as the corners of its box: centre (50, 40) with radii 10 and 5 is stored as (40, 35)
    // and (60, 45).
    at(n).points = {QPointF(cx - rx, cy - ry), QPointF(cx + rx, cy + ry)};
    Q_EMIT changed();
    Q_EMIT ShapeNumberAdded(kEllipse, n);
    return n;
}

int Drawing::AddDot(double x, double y, double size)
{
    checkFinite({x, y, size});
    const int n = newShape(kDot);
    Shape& s = at(n);
    s.points = {QPointF(x, y)};
    s.dotSize = size;
    s.fillColour = s.lineColour;
    Q_EMIT changed();
    Q_EMIT ShapeNumberAdded(kDot, n);
    return n;
}

int Drawing::AddLine(double x1, double y1, double x2, double y2)
{
    checkFinite({x1, y1, x2, y2});
    const int n = newShape(kLine);
    at(n).points = {QPointF(x1, y1), QPointF(x2, y2)};
    Q_EMIT changed();
    Q_EMIT ShapeNumberAdded(kLine, n);
    return n;
}

// Deletes a group's members first, recursively, then empties the slot and clears what refers to
// the number: the owner's list, the selection and the glue. Nested calls emit their own signals,
// so listeners can see changed() while a group is only partly gone.
void Drawing::DeleteShape(int number)
{
    Shape& s = at(number);
    const QList<int> members = s.members;
    if (s.owner > 0 && exists(s.owner))
        at(s.owner).members.removeAll(number);
    for (int m : members) {
        if (exists(m)) {
            at(m).owner = -1; // already leaving: no need to edit this group's list
            DeleteShape(m);
        }
    }
    drawingLayer().shapes[number].reset();
    const bool wasSelected = m_selection.removeAll(number) > 0;
    // Taken out before the loop below, where at() would throw for the slot just emptied.
    m_glued.erase(number);
    // Ends glued to it stay where they are.
    for (auto it = m_glued.begin(); it != m_glued.end();) {
        Shape& c = at(*it);
        for (Glue& g : c.glue) {
            if (g.shape == number)
                g = {};
        }
        if (c.glue[0].shape == 0 && c.glue[1].shape == 0)
            it = m_glued.erase(it);
        else
            ++it;
    }
    if (wasSelected)
        Q_EMIT selectionChanged();
    Q_EMIT changed();
}

// Copies a shape in place, and a group with its members, each under a new number. The copy belongs
// to no group and is glued to nothing, even when the original was.
int Drawing::Duplicate(int number)
{
    // By value, because newShape() can reallocate the vector and leave a reference dangling.
    Shape copy = at(number);
    const int n = newShape(copy.kind);
    const QList<int> members = copy.members;
    copy.number = n;
    copy.owner = -1;
    copy.glue = {};
    copy.members.clear();
    at(n) = copy;
    for (int m : members) {
        if (!exists(m))
            continue;
        const int c = Duplicate(m);
        // The recursive call cleared the owner, so both sides of the membership are set here. c
        // and n are looked up afresh because that call may have moved the vector.
        at(c).owner = n;
        at(n).members.append(c);
    }
    Q_EMIT changed();
    Q_EMIT ShapeNumberAdded(copy.kind, n);
    return n;
}

// The highest number still in use, not the last one given: after deleting 7 from 1 to 7 it returns
// 6, while the next new shape gets 8. An empty drawing returns 0.
int Drawing::LastShapeNumber() const
{
    const auto& shapes = drawingLayer().shapes;
    for (int n = int(shapes.size()) - 1; n > 0; --n) {
        if (shapes[n])
            return n;
    }
    return 0;
}

QList<int> Drawing::shapeNumbers(bool topLevelOnly) const
{
    QList<int> numbers;
    const auto& shapes = drawingLayer().shapes;
    for (int n = 1; n < int(shapes.size()); ++n) {
        if (shapes[n] && (!topLevelOnly || shapes[n]->owner < 0))
            numbers.append(n);
    }
    return numbers;
}

void Drawing::ClearLayer(int layer)
{
    Layer& l = layerAt(layer);
    // The numbers go on from where they were, so that an old number never names a new shape.
    const size_t next = std::max<size_t>(l.shapes.size(), 1);
    l.shapes.assign(next, std::nullopt);
    if (layer == kDrawingLayer) {
        m_glued.clear();
        if (!m_selection.isEmpty()) {
            m_selection.clear();
            Q_EMIT selectionChanged();
        }
    }
    Q_EMIT changed();
}

// --- Points

void Drawing::SetPoint(int number, int i, double x, double y)
{
    checkFinite({x, y});
    Shape& s = at(number);
    // A group has no points of its own: setting corner 0 or 1 moves the whole group until that
    // corner of its box lies at (x, y). With a box from (10, 10) to (30, 20), setting point 1 to
    // (35, 20) moves everything 5 to the right and resizes nothing.
    if (s.kind == kGroup) {
        if (i < 0 || i > 1)
            fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
        const QRectF b = box(number);
        const QPointF corner = i == 0 ? b.topLeft() : b.bottomRight();
        MoveBy(number, x - corner.x(), y - corner.y());
        return;
    }
    const int capacity = pointCapacity(s.kind);
    if (i < 0 || (capacity >= 0 && i >= capacity) || i > 100000)
        fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
    // Gaps are filled with the same position: setting point 3 of a polyline that has one point
    // makes points 1, 2 and 3 all (x, y).
    while (s.points.size() <= i)
        s.points.append(QPointF(x, y));
    s.points[i] = QPointF(x, y);
    touch();
}

void Drawing::SetPointX(int number, int i, double x)
{
    SetPoint(number, i, x, i < PointCount(number) ? PointY(number, i) : 0);
}

void Drawing::SetPointY(int number, int i, double y)
{
    SetPoint(number, i, i < PointCount(number) ? PointX(number, i) : 0, y);
}

double Drawing::PointX(int number, int i) const
{
    const Shape& s = at(number);
    if (s.kind == kGroup) {
        if (i < 0 || i > 1)
            fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
        const QRectF b = box(number);
        return i == 0 ? b.left() : b.right();
    }
    if (i < 0 || i >= s.points.size())
        fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
    return s.points[i].x();
}

double Drawing::PointY(int number, int i) const
{
    const Shape& s = at(number);
    if (s.kind == kGroup) {
        if (i < 0 || i > 1)
            fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
        const QRectF b = box(number);
        return i == 0 ? b.top() : b.bottom();
    }
    if (i < 0 || i >= s.points.size())
        fail(QStringLiteral("La figura %1 no tiene el punto %2").arg(number).arg(i));
    return s.points[i].y();
}

int Drawing::PointCount(int number) const
{
    const Shape& s = at(number);
    return s.kind == kGroup ? 2 : int(s.points.size());
}

// Worked out on each call rather than stored. A group's box is the union of its members' boxes,
// found recursively; a group without members, or a polygon without points, gives an empty
// rectangle at the origin.
QRectF Drawing::box(int number) const
{
    const Shape& s = at(number);
    if (s.kind == kGroup) {
        QRectF b;
        bool first = true;
        for (int m : s.members) {
            if (!exists(m))
                continue;
            const QRectF mb = box(m);
            // QRectF::united() would ignore a box of zero width and height, such as a dot's, so
            // the extremes are taken by hand. The first flag keeps the initial empty rectangle
            // from pulling in the origin.
            b = first ? mb
                      : QRectF(QPointF(std::min(b.left(), mb.left()), std::min(b.top(), mb.top())),
                          QPointF(std::max(b.right(), mb.right()), std::max(b.bottom(), mb.bottom())));
            first = false;
        }
        return b;
    }
    if (s.kind == kText)
        return textBox(s, font(s.font));
    if (s.points.isEmpty())
        return {};
    double x1 = s.points[0].x(), x2 = x1, y1 = s.points[0].y(), y2 = y1;
    for (const QPointF& p : s.points) {
        x1 = std::min(x1, p.x());
        x2 = std::max(x2, p.x());
        y1 = std::min(y1, p.y());
        y2 = std::max(y2, p.y());
    }
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// --- Attributes

int Drawing::ShapeKind(int number) const
{
    return at(number).kind;
}

QString Drawing::ShapeName(int number) const
{
    return at(number).name;
}

void Drawing::SetShapeName(int number, const QString& name)
{
    at(number).name = name;
    Q_EMIT changed();
}

QString Drawing::ShapeText(int number) const
{
    return at(number).text;
}

void Drawing::SetShapeText(int number, const QString& text)
{
    at(number).text = text;
    touch(); // a text's box, and so its connection points, follow its text
}

int Drawing::TextFont(int number) const
{
    return at(number).font;
}

void Drawing::SetTextFont(int number, int handle)
{
    if (handle < 0 || handle > int(m_content.fonts.size()))
        fail(QStringLiteral("El dibujo no tiene la fuente %1").arg(handle));
    at(number).font = handle;
    touch();
}

int Drawing::GetTextAnchor(int number) const
{
    return at(number).anchor;
}

void Drawing::SetTextAnchor(int number, int anchor)
{
    if (anchor < kAnchorStart || anchor > kAnchorEnd)
        fail(QStringLiteral("La alineación de texto %1 no existe").arg(anchor));
    at(number).anchor = anchor;
    touch();
}

QRgb Drawing::LineColour(int number) const
{
    return at(number).lineColour;
}

void Drawing::SetLineColour(int number, QRgb colour)
{
    Shape& s = at(number);
    s.lineColour = colour;
    // AddDot() starts a dot with its fill equal to its line colour, and this keeps the two in
    // step.
    if (s.kind == kDot)
        s.fillColour = colour;
    Q_EMIT changed();
}

std::optional<QRgb> Drawing::FillColour(int number) const
{
    return at(number).fillColour;
}

void Drawing::SetFillColour(int number, std::optional<QRgb> colour)
{
    at(number).fillColour = colour;
    Q_EMIT changed();
}

int Drawing::GetLineStyle(int number) const
{
    return at(number).lineStyle;
}

void Drawing::SetLineStyle(int number, int style)
{
    if (style < kSolid || style > kDashDot)
        fail(QStringLiteral("El estilo de línea %1 no existe").arg(style));
    at(number).lineStyle = style;
    Q_EMIT changed();
}

// --- Geometry

void Drawing::movePoints(Shape& s, double dx, double dy)
{
    if (s.kind == kGroup) {
        for (int m : s.members) {
            if (exists(m))
                movePoints(at(m), dx, dy);
        }
        return;
    }
    for (QPointF& p : s.points)
        p += QPointF(dx, dy);
}

void Drawing::MoveBy(int number, double dx, double dy)
{
    checkFinite({dx, dy});
    movePoints(at(number), dx, dy);
    // A glued end that was moved is put back on its target here, so moving a glued connector
    // shifts just its free points.
    touch();
}

// Applies f to a shape's points, or to those of the members below a group. The turn is added to a
// text's angle; Mirror() passes 0, so a text changes place but keeps its angle.
void Drawing::transformPoints(int number, const std::function<QPointF(QPointF)>& f, double turn)
{
    Shape& s = at(number);
    if (s.kind == kGroup) {
        for (int m : s.members) {
            if (exists(m))
                transformPoints(m, f, turn);
        }
        return;
    }
    if ((s.kind == kRectangle || s.kind == kEllipse) && s.points.size() == 2) {
        // Upright: the box of its turned corners, as corners 0 (least) and 1 (greatest).
        const QPointF a = f(s.points[0]);
        const QPointF b = f(s.points[1]);
        // Turning (0, 0)-(10, 4) by 90 degrees about the origin gives (0, 0) and (4, -10), stored
        // as (0, -10) and (4, 0). Without the sorting, point 0 would stop being the least corner.
        s.points = {QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
            QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))};
        return;
    }
    for (QPointF& p : s.points)
        p = f(p);
    if (s.kind == kText) {
        s.angle = std::fmod(s.angle + turn, 360.0);
    }
}

void Drawing::Rotate(int number, double degrees, double cx, double cy)
{
    checkFinite({cx, cy});
    if (!std::isfinite(degrees))
        fail(QStringLiteral("El giro de %1 grados no es válido").arg(degrees));
    const QPointF centre(cx, cy);
    transformPoints(
        number, [&](QPointF p) { return turned(p, degrees, centre); }, degrees);
    touch();
}

void Drawing::Mirror(int number, int axis, double cx, double cy)
{
    checkFinite({cx, cy});
    if (axis != 0 && axis != 1)
        fail(QStringLiteral("El eje de simetría %1 no existe").arg(axis));
    // Axis 0 reflects across the line x = cx: with cx = 50, x = 30 goes to 70. Axis 1 does the
    // same for y across cy.
    transformPoints(
        number, [&](QPointF p) { return axis == 0 ? QPointF(2 * cx - p.x(), p.y()) : QPointF(p.x(), 2 * cy - p.y()); },
        0);
    touch();
}

// --- Groups

void Drawing::AddToGroup(int group, int number)
{
    Shape& g = at(group);
    if (g.kind != kGroup)
        fail(QStringLiteral("La figura %1 no es un grupo").arg(group));
    at(number);
    // Climbs from the group through its owners. Meeting number on the way would close a ring, on
    // which box() and outermost() would not end. If group 5 holds group 3, adding 5 to 3 visits 3,
    // then 5, and is refused; a group added to itself is refused at the first step.
    for (int up = group; up > 0; up = exists(up) ? at(up).owner : -1) {
        if (up == number)
            fail(QStringLiteral("La figura %1 no puede entrar en el grupo %2, que ella misma contiene")
                     .arg(number)
                     .arg(group));
    }
    Shape& s = at(number);
    if (s.owner == group)
        return;
    if (s.owner > 0 && exists(s.owner))
        at(s.owner).members.removeAll(number);
    s.owner = group;
    at(group).members.append(number);
    // Once inside a group, the shape is no longer selected on its own.
    if (m_selection.removeAll(number) > 0)
        Q_EMIT selectionChanged();
    touch();
}

QList<int> Drawing::GroupMembers(int group) const
{
    const Shape& g = at(group);
    if (g.kind != kGroup)
        fail(QStringLiteral("La figura %1 no es un grupo").arg(group));
    return g.members;
}

int Drawing::OwnerGroup(int number) const
{
    return at(number).owner;
}

// Follows the owners up; an ungrouped shape gives its own number. The loop ends because
// AddToGroup() refuses rings.
int Drawing::outermost(int number) const
{
    int n = number;
    while (at(n).owner > 0 && exists(at(n).owner))
        n = at(n).owner;
    return n;
}

// --- Connection points

namespace {
void checkPointIndex(int shape, int k)
{
    if (k < 0 || k >= kConnectionPoints)
        fail(QStringLiteral("La figura %1 no tiene el punto de conexión %2").arg(shape).arg(k));
}
} // namespace

void Drawing::DisableConnectionPoint(int number, int k)
{
    checkPointIndex(number, k);
    // One bit per point. It hides point k from NearestConnectionPoint(); ends already glued there
    // stay glued, as refreshGlue() does not look at it.
    at(number).disabledPoints |= quint16(1u << k);
    Q_EMIT changed();
}

void Drawing::EnableConnectionPoint(int number, int k)
{
    checkPointIndex(number, k);
    at(number).disabledPoints &= quint16(~(1u << k));
    Q_EMIT changed();
}

bool Drawing::connectionPointEnabled(int number, int k) const
{
    checkPointIndex(number, k);
    return !(at(number).disabledPoints & (1u << k));
}

QPointF Drawing::connectionPoint(int number, int k) const
{
    checkPointIndex(number, k);
    const QRectF b = box(number);
    // Points run down each column, from left to right: 0 is top left, 1 middle left, 4 the centre,
    // 5 bottom centre and 8 bottom right.
    const int column = k / 3;
    const int row = k % 3;
    const double x = column == 0 ? b.left() : column == 1 ? b.center().x() : b.right();
    const double y = row == 0 ? b.top() : row == 1 ? b.center().y() : b.bottom();
    return {x, y};
}

double Drawing::ConnectionPointX(int number, int k) const
{
    return connectionPoint(number, k).x();
}

double Drawing::ConnectionPointY(int number, int k) const
{
    return connectionPoint(number, k).y();
}

// A fixed distance on screen turned into drawing units, so zooming in narrows the reach: at a
// scale of 2 it is half the pixel count.
double Drawing::pickRadius() const
{
    return kPickRadiusPixels / scale();
}

std::optional<ConnectionRef> Drawing::NearestConnectionPoint(double x, double y, const QList<int>& skip) const
{
    const double radius = pickRadius();
    double best = radius * radius;
    std::optional<ConnectionRef> found;
    const auto& shapes = drawingLayer().shapes;
    for (int n = 1; n < int(shapes.size()); ++n) {
        const auto& s = shapes[n];
        if (!s || s->kind == kGroup || s->kind == kText || skip.contains(n))
            continue;
        // Inside a group, just end markers and the group's first member offer points, so the order
        // in which shapes join a group matters.
        if (s->owner > 0 && s->kind != kEndMarker && (!exists(s->owner) || at(s->owner).members.value(0) != n))
            continue;
        // Nor a shape not placed yet: its empty box would put its points at the origin.
        if (s->disabledPoints == 0x1ff || s->points.isEmpty())
            continue;
        const QRectF b = box(n);
        for (int k = 0; k < kConnectionPoints; ++k) {
            if (s->disabledPoints & (1u << k))
                continue;
            const int column = k / 3;
            const int row = k % 3;
            const double px = column == 0 ? b.left() : column == 1 ? b.center().x() : b.right();
            const double py = row == 0 ? b.top() : row == 1 ? b.center().y() : b.bottom();
            const double d = (px - x) * (px - x) + (py - y) * (py - y);
            // A point exactly on the radius is accepted as the first find. After that a tie loses,
            // so of two equally near points the one with the lower shape number, then the lower
            // index, wins.
            if (d <= best && (!found || d < best)) {
                best = d;
                found = ConnectionRef{n, k};
            }
        }
    }
    return found;
}

// Ties end 0 (the first point) or end 1 (the last) of a line to connection point k of another
// shape, and moves it there at once through touch(). A number of 0 unties the end and leaves it
// where it is.
void Drawing::GlueEnd(int connector, int end, int number, int k)
{
    Shape& c = at(connector);
    if (end != 0 && end != 1)
        fail(QStringLiteral("Un conector no tiene el extremo %1").arg(end));
    if (c.kind != kLine && c.kind != kPolyline)
        fail(QStringLiteral("La figura %1 no es una línea que se pueda enlazar").arg(connector));
    if (number == 0) {
        c.glue[end] = {};
        if (c.glue[0].shape == 0 && c.glue[1].shape == 0)
            m_glued.erase(connector);
        Q_EMIT changed();
        return;
    }
    checkPointIndex(number, k);
    if (number == connector)
        fail(QStringLiteral("Un conector no se puede enlazar consigo mismo"));
    at(number);
    c.glue[end] = {number, k};
    m_glued.insert(connector);
    touch();
}

void Drawing::refreshGlue()
{
    // An end may be glued to a connector whose own ends are glued, in any order of numbers:
    // repeat until nothing moves, at most once more than there are connectors (a ring of
    // connectors glued to each other need not settle).
    for (size_t pass = 0; pass <= m_glued.size(); ++pass) {
        bool moved = false;
        for (int n : m_glued) {
            if (!exists(n))
                continue;
            Shape& c = at(n);
            for (int end = 0; end < 2; ++end) {
                const Glue g = c.glue[end];
                if (g.shape == 0 || !exists(g.shape) || c.points.isEmpty())
                    continue;
                const QPointF p = connectionPoint(g.shape, g.point);
                QPointF& e = c.points[end == 0 ? 0 : c.points.size() - 1];
                // Exact comparison works because e receives p itself, so a settled end compares
                // equal.
                if (e.x() != p.x() || e.y() != p.y()) {
                    e = p;
                    moved = true;
                }
            }
        }
        if (!moved)
            break;
    }
}

// m_glued is an index of the glue stored in the shapes, so it must be rebuilt when they are
// replaced in bulk. No end is moved here.
void Drawing::rebuildGlued()
{
    m_glued.clear();
    for (int n : shapeNumbers()) {
        const Shape& s = at(n);
        if (s.glue[0].shape != 0 || s.glue[1].shape != 0)
            m_glued.insert(n);
    }
}

// --- Selection

void Drawing::SelectShape(int number, bool add)
{
    const Shape& s = at(number);
    if (!add)
        m_selection.clear();
    if (!m_selection.contains(number))
        m_selection.append(number);
    Q_EMIT selectionChanged();
    Q_EMIT changed();
    Q_EMIT ShapeNumberSelected(s.kind, number);
}

void Drawing::SelectAll()
{
    // A group stands for its members, which DeleteShape() removes along with it.
    m_selection = shapeNumbers(true);
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

void Drawing::ClearSelection()
{
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    Q_EMIT selectionChanged();
    Q_EMIT changed();
}

void Drawing::deselect(int number)
{
    if (m_selection.removeAll(number) > 0) {
        Q_EMIT selectionChanged();
        Q_EMIT changed();
    }
}

void Drawing::DeleteSelection()
{
    // DeleteShape() edits m_selection, so the loop walks a copy. The exists() test is needed
    // because deleting a selected group also deletes a member selected with it.
    const QList<int> selected = m_selection;
    for (int n : selected) {
        if (exists(n))
            DeleteShape(n);
    }
    // Each deleted shape left the selection on its own; only numbers no longer there remain.
    if (!m_selection.isEmpty()) {
        m_selection.clear();
        Q_EMIT selectionChanged();
    }
}

// --- Layers

int Drawing::AddLayer(const QString& name)
{
    // One more than the highest layer number, read from the end of the ordered map, which must not
    // be empty. Unlike a shape's, the number of a deleted last layer is given out again.
    const int number = m_content.layers.rbegin()->first + 1;
    m_content.layers[number] = Layer{name, kLayerShownAndEditable, std::vector<std::optional<Shape>>(1)};
    return number;
}

void Drawing::DeleteLayer(int layer)
{
    layerAt(layer);
    if (layer == kDrawingLayer)
        fail(QStringLiteral("La capa del dibujo no se puede borrar"));
    m_content.layers.erase(layer);
    Q_EMIT changed();
}

void Drawing::CopyLayer(int from, int to)
{
    const Layer& source = layerAt(from);
    Layer& target = layerAt(to);
    // Copying a layer onto itself must not clear the selection. An unknown layer has already
    // failed above.
    if (from == to)
        return;
    if (to == kDrawingLayer) {
        // The numbers go on from the greater of the two, so that no number is given twice.
        const size_t next = std::max(target.shapes.size(), source.shapes.size());
        target.shapes = source.shapes;
        // With 12 slots in the target and 8 in the source, the 8 are copied and 4 empty ones
        // follow, so the next shape is number 12, not 8.
        target.shapes.resize(next);
        rebuildGlued();
        m_selection.clear();
        Q_EMIT selectionChanged();
    } else {
        target.shapes = source.shapes;
    }
    Q_EMIT changed();
}

int Drawing::LayerFlags(int layer) const
{
    return layerAt(layer).flags;
}

void Drawing::SetLayerFlags(int layer, int flags)
{
    layerAt(layer).flags = flags;
    Q_EMIT changed();
}

bool Drawing::layerExists(int layer) const
{
    return m_content.layers.count(layer) > 0;
}

void Drawing::setLinksShown(bool shown)
{
    m_linksShown = shown;
    Q_EMIT changed();
}

// Takes over a complete drawing and restores what the other methods rely on: a drawing layer, its
// slot 0 and an m_glued that matches the shapes. Listeners are told last, when all of this holds.
// Connector ends stay as given until the next touch().
void Drawing::replaceContent(DrawingContent content)
{
    m_content = std::move(content);
    if (!m_content.layers.count(kDrawingLayer))
        m_content.layers[kDrawingLayer] = Layer{QStringLiteral("Dibujo"), kLayerShownAndEditable, {}};
    if (drawingLayer().shapes.empty())
        drawingLayer().shapes.resize(1);
    m_selection.clear();
    rebuildGlued();
    Q_EMIT selectionChanged();
    Q_EMIT windowChanged();
    Q_EMIT changed();
}

} // namespace schematic
