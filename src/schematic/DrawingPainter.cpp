/*
 * Paints a drawing into a target rectangle through any QPainter. paintDrawing gets the
 * world-to-device transform from worldToDevice and gives it to a ShapePainter, which maps the
 * points itself and draws in device coordinates, so that lines keep their pixel width at every
 * zoom. Painting goes from the bottom up: background, grid, selection highlight, then the shown
 * layers, each shape followed by its link marks. ShapePainter keeps references only, so the
 * painter, drawing, transform and options must outlive it.
 */
#include "DrawingPainter.h"

#include "TextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace schematic {

QTransform worldToDevice(const Window& window, const QRectF& target)
{
    const QRectF w = window.rect();
    // The smaller ratio lets the whole window fit: a 200 x 100 window in a 400 x 400 target gives
    // min(2, 4) = 2 and covers 400 x 200 of it. The window needs a width and a height, as both are
    // divisors.
    const double s = std::min(target.width() / w.width(), target.height() / w.height());
    QTransform t;
    // QTransform applies the last call first: a point is moved so that the window's centre is the
    // origin, then scaled, then moved to the target's centre. Another order would scale the
    // offsets as well.
    t.translate(target.center().x(), target.center().y());
    t.scale(s, s);
    t.translate(-w.center().x(), -w.center().y());
    return t;
}

namespace {

constexpr QRgb kLinkColour = qRgb(0, 160, 0);
constexpr QRgb kInvisibleColour = qRgb(255, 255, 255);

Qt::PenStyle penStyle(int style)
{
    switch (style) {
    case kDotted:
        return Qt::DotLine;
    case kDashed:
        return Qt::DashLine;
    case kDashDot:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

class ShapePainter {
public:
    // The determinant is the factor for areas, so its root is the factor for lengths: a scale of 2
    // on both axes has determinant 4 and gives 2.
    ShapePainter(QPainter& p, const Drawing& d, const QTransform& t, const PaintOptions& o)
        : m_p(p), m_d(d), m_t(t), m_o(o), m_scale(std::sqrt(std::abs(t.determinant())))
    {
    }

    void grid(const QRectF& target)
    {
        const Grid& g = m_d.grid();
        if (!g.visible)
            return;
        // No closer than four pixels: a fine grid shows every n-th point.
        double step = g.spacing;
        // The step stays a whole multiple of the spacing, so the points shown are true grid
        // points. With spacing 1 at scale 1.5, ceil(4 / 1.5) = 3, and the points stand 4.5 pixels
        // apart.
        if (step * m_scale < 4)
            step *= std::ceil(4 / (step * m_scale));
        // The target is mapped back, not the window, because the world shown reaches beyond the
        // window on the longer side.
        const QRectF world = m_t.inverted().mapRect(target);
        // Starts on the first multiple of the step inside the area (left edge 7 with step 5 gives
        // 10), which ties the grid to the world's origin and not to the window's edge.
        const double x0 = std::ceil(world.left() / step) * step;
        const double y0 = std::ceil(world.top() / step) * step;
        QPen pen(QColor::fromRgb(g.colour), std::max(1.0, m_o.lineWidth));
        pen.setCapStyle(Qt::SquareCap);
        m_p.setPen(pen);
        QPolygonF points;
        for (double y = y0; y <= world.bottom(); y += step) {
            for (double x = x0; x <= world.right(); x += step)
                points.append(m_t.map(QPointF(x, y)));
        }
        m_p.drawPoints(points);
    }

    void highlight(int number)
    {
        if (!m_d.exists(number))
            return;
        // Added after the mapping, so the margin is in device pixels and does not grow with the
        // zoom.
        const double margin = 3 * m_o.lineWidth;
        const QRectF b = m_t.mapRect(m_d.box(number)).adjusted(-margin, -margin, margin, margin);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(QColor::fromRgb(kSelectionColour));
        m_p.drawRect(b);
    }

    void shape(const Shape& s)
    {
        // A shape drawn in white without a fill (a symbol's frame) does not show on the white
        // sheet: it is not painted, so that it never cuts through the grid or the shapes
        // beneath it.
        if (s.lineColour == kInvisibleColour && !s.fillColour && s.kind != kText)
            return;
        QPen pen(QColor::fromRgb(s.lineColour), m_o.lineWidth, penStyle(s.lineStyle), Qt::RoundCap, Qt::RoundJoin);
        m_p.setPen(pen);
        m_p.setBrush(s.fillColour ? QBrush(QColor::fromRgb(*s.fillColour)) : QBrush(Qt::NoBrush));
        const QList<QPointF>& pts = s.points;
        switch (s.kind) {
        case kRectangle:
            // The two points are opposite corners in either order, hence the normalizing. A shape
            // with another number of points is skipped, here and in the cases below that test the
            // count.
            if (pts.size() == 2)
                m_p.drawRect(QRectF(m_t.map(pts[0]), m_t.map(pts[1])).normalized());
            break;
        case kEllipse:
            if (pts.size() == 2)
                m_p.drawEllipse(QRectF(m_t.map(pts[0]), m_t.map(pts[1])).normalized());
            break;
        case kLine:
            if (pts.size() == 2)
                m_p.drawLine(m_t.map(pts[0]), m_t.map(pts[1]));
            break;
        case kPolyline:
            if (pts.size() >= 2)
                m_p.drawPolyline(m_t.map(QPolygonF(pts)));
            break;
        case kPolygon:
            if (pts.size() >= 2)
                m_p.drawPolygon(m_t.map(QPolygonF(pts)));
            break;
        case kDot:
            if (!pts.isEmpty()) {
                // dotSize is a diameter in world units. The line width is the least radius, which
                // keeps a dot visible when zoomed out: size 1 at scale 1 would give 0.5 and is
                // raised to 1 for a line of width 1.
                const double r = std::max(s.dotSize * m_scale / 2, m_o.lineWidth);
                m_p.setPen(Qt::NoPen);
                m_p.setBrush(QColor::fromRgb(s.fillColour.value_or(s.lineColour)));
                m_p.drawEllipse(m_t.map(pts[0]), r, r);
            }
            break;
        case kEndMarker:
            if (m_d.linksShown() && !pts.isEmpty())
                linkMark(m_t.map(pts[0]));
            break;
        case kText:
            text(s);
            break;
        default:
            break;
        }
    }

    // Marks the glued ends: glue[0] belongs to the first point and glue[1] to the last, and shape
    // 0 means that the end is free.
    void links(const Shape& s)
    {
        if (s.points.isEmpty())
            return;
        for (int end = 0; end < 2; ++end) {
            if (s.glue[end].shape != 0)
                linkMark(m_t.map(end == 0 ? s.points.first() : s.points.last()));
        }
    }

private:
    void text(const Shape& s)
    {
        if (s.text.isEmpty() || s.points.isEmpty())
            return;
        const FontSpec fontSpec = m_d.font(s.font);
        const QFont f = qtFont(fontSpec);
        const QFontMetricsF& fm = referenceMetrics(fontSpec);
        const double width = fm.horizontalAdvance(s.text);
        double x = 0;
        if (s.anchor == kAnchorCentre)
            x = -width / 2;
        else if (s.anchor == kAnchorEnd)
            x = -width;
        // Puts the vertical middle of the text on its point: with ascent 8 and descent 2 the
        // baseline lies at -5 + 8 = 3 below it.
        const double baseline = -(fm.ascent() + fm.descent()) / 2 + fm.ascent();
        // The layout above is measured at the reference pixel size and only then scaled, so it is
        // the same at every zoom. A font of size 3 at scale 4 must come out 12 pixels high, so k
        // is 12 over the reference size.
        const double k = fontSpec.size * m_scale / kReferencePixelSize;
        m_p.save();
        m_p.translate(m_t.map(s.points[0]));
        // QPainter turns clockwise for positive angles, so the minus makes the shape's angle run
        // anticlockwise. Coming after the translation, the turn is about the text's own point.
        m_p.rotate(-s.angle);
        m_p.scale(k, k);
        m_p.setFont(f);
        m_p.setPen(QColor::fromRgb(s.lineColour));
        m_p.drawText(QPointF(x, baseline), s.text);
        m_p.restore();
    }

    void linkMark(QPointF at)
    {
        const double h = 2.5 * m_o.lineWidth;
        m_p.save();
        m_p.setPen(QPen(QColor::fromRgb(kLinkColour), m_o.lineWidth));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(QRectF(at.x() - h, at.y() - h, 2 * h, 2 * h));
        m_p.restore();
    }

    QPainter& m_p;
    const Drawing& m_d;
    const QTransform& m_t;
    const PaintOptions& m_o;
    double m_scale;
};

} // namespace

void paintDrawing(QPainter& painter, const Drawing& drawing, const QRectF& target, const PaintOptions& options)
{
    painter.save();
    // The transform lets the world beyond the window show, so the clip is what keeps shapes from
    // painting outside the target.
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (options.background)
        painter.fillRect(target, Qt::white);
    const QTransform t = worldToDevice(drawing.window(), target);
    ShapePainter shapes(painter, drawing, t, options);
    if (options.grid)
        shapes.grid(target);
    if (options.selection) {
        for (int n : drawing.Selection())
            shapes.highlight(n);
    }
    for (const auto& [number, layer] : drawing.content().layers) {
        if (!(layer.flags & kLayerShown))
            continue;
        for (const auto& s : layer.shapes) {
            if (!s)
                continue;
            shapes.shape(*s);
            // End markers draw their own mark in shape(); this one is for glued shapes, and on the
            // drawing layer only.
            if (drawing.linksShown() && number == kDrawingLayer && (s->glue[0].shape || s->glue[1].shape))
                shapes.links(*s);
        }
    }
    painter.restore();
}

} // namespace schematic
