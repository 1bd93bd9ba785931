#include "ViewTools.h"

#include "DrawingView.h"
#include "schematic/HitTest.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace schematic {

Drawing& ViewTool::drawing() const
{
    return m_view.drawing();
}

void ViewTool::repaint() const
{
    m_view.update();
}

void zoomAbout(Drawing& drawing, QPointF world, double f)
{
    const Window& w = drawing.window();
    const double k = 1 / (1 + f);
    drawing.SetWindow(world.x() + (w.x1 - world.x()) * k, world.y() + (w.y1 - world.y()) * k,
        world.x() + (w.x2 - world.x()) * k, world.y() + (w.y2 - world.y()) * k);
}

namespace {

// A press becomes a drag once the pointer travels this far, in pixels.
constexpr double kDragPixels = 3;

bool shiftHeld(const QMouseEvent& e)
{
    return e.modifiers() & Qt::ShiftModifier;
}

void paintBand(QPainter& p, const DrawingView& view, QPointF from, QPointF to)
{
    const QRectF band = QRectF(view.toWidget(from), view.toWidget(to)).normalized();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(0, 90, 200), 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(QColor(0, 90, 200, 30));
    p.drawRect(band);
    p.restore();
}

// Click selection and dragging: a click selects the shape under the pointer (its outermost
// group), Shift adds it or takes it out; a drag moves the selection, with Ctrl a copy of it.
class SelectTool : public ViewTool {
public:
    using ViewTool::ViewTool;

    void press(QPointF world, const QMouseEvent& e) override
    {
        m_pressed = true;
        m_dragging = false;
        m_from = m_last = world;
        m_pressPixel = e.position();
        m_copy = e.modifiers() & Qt::ControlModifier;
        const int hit = shapeAt(drawing(), world, view().pixels(4));
        if (hit == 0) {
            if (!shiftHeld(e))
                drawing().ClearSelection();
            m_pressed = false;
            return;
        }
        if (shiftHeld(e) && drawing().isSelected(hit)) {
            drawing().deselect(hit);
            m_pressed = false;
            return;
        }
        if (!drawing().isSelected(hit))
            drawing().SelectShape(hit, shiftHeld(e));
    }

    void move(QPointF world, const QMouseEvent& e) override
    {
        if (!m_pressed || !(e.buttons() & Qt::LeftButton))
            return;
        if (!m_dragging) {
            if (QLineF(m_pressPixel, e.position()).length() < kDragPixels)
                return;
            m_dragging = true;
            if (m_copy) {
                QList<int> copies;
                for (int n : drawing().Selection())
                    copies.append(drawing().Duplicate(n));
                drawing().ClearSelection();
                for (int n : copies)
                    drawing().SelectShape(n, true);
            }
        }
        const QPointF d = world - m_last;
        m_last = world;
        if (d.isNull())
            return;
        for (int n : drawing().Selection())
            drawing().MoveBy(n, d.x(), d.y());
    }

    void release(QPointF, const QMouseEvent&) override { cancel(); }
    void cancel() override { m_pressed = m_dragging = false; }

private:
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_copy = false;
    QPointF m_from, m_last, m_pressPixel;
};

// An area dragged with the pointer, shown while it is dragged; a press and release without
// travelling is a click.
class AreaTool : public ViewTool {
public:
    using ViewTool::ViewTool;

    void press(QPointF world, const QMouseEvent& e) override
    {
        m_active = true;
        m_from = m_to = world;
        m_pressPixel = e.position();
    }
    void move(QPointF world, const QMouseEvent&) override
    {
        if (!m_active)
            return;
        m_to = world;
        repaint();
    }
    void release(QPointF world, const QMouseEvent& e) override
    {
        if (!m_active)
            return;
        m_active = false;
        repaint();
        if (QLineF(m_pressPixel, e.position()).length() < kDragPixels)
            clicked(world, e);
        else
            dragged(QRectF(m_from, world).normalized(), e);
    }
    void paintOverlay(QPainter& p) override
    {
        if (m_active)
            paintBand(p, view(), m_from, m_to);
    }
    void cancel() override
    {
        m_active = false;
        repaint();
    }
    Qt::CursorShape cursorShape() const override { return Qt::CrossCursor; }

protected:
    virtual void clicked(QPointF world, const QMouseEvent& e) = 0;
    virtual void dragged(const QRectF& area, const QMouseEvent& e) = 0;

private:
    bool m_active = false;
    QPointF m_from, m_to, m_pressPixel;
};

// Multiple selection: the shapes wholly inside the area dragged; a click selects as the
// selection tool does.
class AreaSelectTool : public AreaTool {
public:
    using AreaTool::AreaTool;

protected:
    void clicked(QPointF world, const QMouseEvent& e) override
    {
        const int hit = shapeAt(drawing(), world, view().pixels(4));
        if (hit)
            drawing().SelectShape(hit, shiftHeld(e));
        else if (!shiftHeld(e))
            drawing().ClearSelection();
    }
    void dragged(const QRectF& area, const QMouseEvent& e) override
    {
        if (!shiftHeld(e))
            drawing().ClearSelection();
        for (int n : shapesInside(drawing(), area))
            drawing().SelectShape(n, true);
    }
};

// Panning: the drawing follows the pointer.
class PanTool : public ViewTool {
public:
    using ViewTool::ViewTool;

    void press(QPointF, const QMouseEvent& e) override
    {
        m_active = true;
        m_last = e.position();
        view().setCursor(Qt::ClosedHandCursor);
    }
    void move(QPointF, const QMouseEvent& e) override
    {
        if (!m_active)
            return;
        const QPointF d = (e.position() - m_last) / drawing().scale();
        m_last = e.position();
        const Window& w = drawing().window();
        drawing().SetWindow(w.x1 - d.x(), w.y1 - d.y(), w.x2 - d.x(), w.y2 - d.y());
    }
    void release(QPointF, const QMouseEvent&) override { cancel(); }
    void cancel() override
    {
        m_active = false;
        view().setCursor(Qt::OpenHandCursor);
    }
    Qt::CursorShape cursorShape() const override { return Qt::OpenHandCursor; }

private:
    bool m_active = false;
    QPointF m_last;
};

// Zooming: a click shows the drawing closer about the pointer, with Shift farther; an area
// dragged becomes the window.
class ZoomTool : public AreaTool {
public:
    using AreaTool::AreaTool;

protected:
    void clicked(QPointF world, const QMouseEvent& e) override
    {
        zoomAbout(drawing(), world, shiftHeld(e) ? -0.2 : 0.25);
    }
    void dragged(const QRectF& area, const QMouseEvent&) override
    {
        if (area.width() > 0 && area.height() > 0)
            drawing().SetWindow(area.left(), area.top(), area.right(), area.bottom());
    }
};

// A free line from the press to the release; the new line is selected.
class LineTool : public ViewTool {
public:
    using ViewTool::ViewTool;

    void press(QPointF world, const QMouseEvent&) override
    {
        m_active = true;
        m_from = m_to = world;
    }
    void move(QPointF world, const QMouseEvent&) override
    {
        if (!m_active)
            return;
        m_to = world;
        repaint();
    }
    void release(QPointF world, const QMouseEvent&) override
    {
        if (!m_active)
            return;
        m_active = false;
        repaint();
        if (world == m_from)
            return;
        const int n = drawing().AddLine(m_from.x(), m_from.y(), world.x(), world.y());
        drawing().SelectShape(n, false);
    }
    void paintOverlay(QPainter& p) override
    {
        if (!m_active)
            return;
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(view().toWidget(m_from), view().toWidget(m_to));
    }
    void cancel() override
    {
        m_active = false;
        repaint();
    }
    Qt::CursorShape cursorShape() const override { return Qt::CrossCursor; }

private:
    bool m_active = false;
    QPointF m_from, m_to;
};

// A polyline through the points clicked, ended by a double click; the new polyline is
// selected.
class PolylineTool : public ViewTool {
public:
    using ViewTool::ViewTool;

    void press(QPointF world, const QMouseEvent&) override
    {
        if (m_points.isEmpty() || m_points.last() != world)
            m_points.append(world);
        m_pointer = world;
        repaint();
    }
    void move(QPointF world, const QMouseEvent&) override
    {
        m_pointer = world;
        if (!m_points.isEmpty())
            repaint();
    }
    void doubleClick(QPointF, const QMouseEvent&) override
    {
        const QList<QPointF> points = m_points;
        m_points.clear();
        repaint();
        if (points.size() < 2)
            return;
        Drawing& d = drawing();
        const int n = d.AddShape(kPolyline);
        for (int i = 0; i < points.size(); ++i)
            d.SetPoint(n, i, points[i].x(), points[i].y());
        d.SelectShape(n, false);
    }
    void paintOverlay(QPainter& p) override
    {
        if (m_points.isEmpty())
            return;
        QPolygonF line;
        for (const QPointF& w : m_points)
            line << view().toWidget(w);
        line << view().toWidget(m_pointer);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolyline(line);
    }
    void cancel() override
    {
        m_points.clear();
        repaint();
    }
    Qt::CursorShape cursorShape() const override { return Qt::CrossCursor; }

private:
    QList<QPointF> m_points;
    QPointF m_pointer;
};

} // namespace

std::unique_ptr<ViewTool> makeViewTool(int toolNumber, DrawingView& view)
{
    switch (toolNumber) {
    case kToolMultipleSelect:
        return std::make_unique<AreaSelectTool>(view);
    case kToolPan:
        return std::make_unique<PanTool>(view);
    case kToolZoom:
        return std::make_unique<ZoomTool>(view);
    case kToolLine:
        return std::make_unique<LineTool>(view);
    case kToolPolyline:
        return std::make_unique<PolylineTool>(view);
    default:
        return std::make_unique<SelectTool>(view);
    }
}

} // namespace schematic
