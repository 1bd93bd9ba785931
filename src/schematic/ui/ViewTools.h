#pragma once

#include <QPointF>
#include <QRectF>
#include <Qt>

#include <memory>

class QMouseEvent;
class QPainter;

namespace schematic {

class Drawing;
class DrawingView;

// One interaction of the view: it receives the pointer's events in world coordinates (the
// grid applied), paints what it shows while it works, and drops it on cancel(). The view
// keeps one at a time.
class ViewTool {
public:
    explicit ViewTool(DrawingView& view) : m_view(view) { }
    virtual ~ViewTool() = default;

    virtual void press(QPointF world, const QMouseEvent& event) { }
    // The pointer moved, with or without the left button held.
    virtual void move(QPointF world, const QMouseEvent& event) { }
    virtual void release(QPointF world, const QMouseEvent& event) { }
    virtual void doubleClick(QPointF world, const QMouseEvent& event) { }
    // Over the drawing, in widget coordinates.
    virtual void paintOverlay(QPainter& painter) { }
    virtual void cancel() { }
    virtual Qt::CursorShape cursorShape() const { return Qt::ArrowCursor; }

protected:
    DrawingView& view() const { return m_view; }
    Drawing& drawing() const;
    void repaint() const;

private:
    DrawingView& m_view;
};

// The tool of a tool number (see ToolNumber); the selection tool for any other.
std::unique_ptr<ViewTool> makeViewTool(int toolNumber, DrawingView& view);

// The window zoomed by f (1 / (1 + f) of it shown) keeping `world` where it is on screen.
void zoomAbout(Drawing& drawing, QPointF world, double f);

} // namespace schematic
