#pragma once

#include "schematic/Drawing.h"

#include <QCursor>
#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <memory>

namespace schematic {

class ViewTool;

// The surface's tools, by the numbers callers set them with.
enum ToolNumber : int {
    kToolSelect = 0,
    kToolMultipleSelect = -1,
    kToolPan = -2,
    kToolZoom = -3,
    kToolLine = 3,
    kToolPolyline = 5,
};

// Shows a drawing and turns the pointer and the keys into its calls and events: click
// selection (a group as a whole), multiple selection by an area, panning, zooming, free lines
// and polylines, dragging the selection (glued ends follow) and copying it with Ctrl, the
// right button putting the pointer on the nearest grid point, Delete removing the selection.
// With the grid in snap mode the pointer's world position is the nearest grid point.
// While a single text is selected, typing writes into it (Backspace takes the last
// character back, Enter ends).
// Each interaction is a small tool object (ViewTool) that receives the pointer's events.
class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(Drawing* drawing, QWidget* parent = nullptr);
    ~DrawingView() override;

    Drawing& drawing() const { return *m_drawing; }

    int Tool() const { return m_toolNumber; }
    // One of ToolNumber; any other number is the selection tool.
    void SetTool(int tool);
    // Ends what the current tool was doing (a polyline half drawn, a drag) without effect.
    void cancelTool();
    // Puts a tool of the window's own in place of the surface's (placing an element, say)
    // until the next SetTool.
    void useTool(std::unique_ptr<ViewTool> tool);

    // The pointer over the drawing: the default one, or a picture file (an icon or image;
    // a file that cannot be read leaves the default pointer).
    void SetDefaultCursor();
    void SetCursorFromFile(const QString& path);

    // World and widget coordinates.
    QTransform worldToWidget() const;
    QPointF toWorld(QPointF widgetPoint) const;
    QPointF toWidget(QPointF worldPoint) const;
    // The world position of the pointer for the tools: snapped to the grid in snap mode.
    QPointF pointerWorld(QPointF widgetPoint) const;
    // World units per pixel of the view times n: a pointer tolerance.
    double pixels(double n) const;

    QSize sizeHint() const override { return {800, 600}; }
    QSize minimumSizeHint() const override { return {200, 150}; }

Q_SIGNALS:
    void WorldMouseMove(double x, double y);
    void Click(double x, double y);
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class ViewTool;
    void snapPointerToGrid(QPointF widgetPoint);
    bool typeIntoText(const QKeyEvent& event);

    QPointer<Drawing> m_drawing;
    std::unique_ptr<ViewTool> m_tool;
    int m_toolNumber = kToolSelect;
    QCursor m_cursor;
    QPointF m_pressAt; // widget position of the last left press
    bool m_dragging = false;
};

} // namespace schematic
