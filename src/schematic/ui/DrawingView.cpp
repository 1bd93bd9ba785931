/*
 * Shows a Drawing in a widget and passes input on to the current ViewTool. Pointer positions go
 * through pointerWorld to become world coordinates, then to the tool inside safely, and out as the
 * signals WorldMouseMove, Click and DblClick for listeners such as the connectors. Keys and the
 * wheel act on the drawing directly, and its changed signal brings the repaint. The tool is
 * dropped when the drawing is destroyed, so the pointer, wheel and key press handlers first check
 * that both still exist.
 */
#include "DrawingView.h"

#include "ViewTools.h"
#include "errors/Guarded.h"
#include "schematic/DrawingPainter.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>

namespace schematic {

namespace {

// Pointer events reach the drawing through its calls, which throw on a bad call: a failure
// is written to the error log and the view goes on.
template <class Body> void safely(const char* what, Body&& body)
{
    errors::guarded(
        {QStringLiteral("DrawingView"), QString::fromLatin1(what), errors::Show::No}, [&](errors::Step& step) {
            step = 10;
            body();
        });
}

} // namespace

DrawingView::DrawingView(Drawing* drawing, QWidget* parent)
    : QWidget(parent), m_drawing(drawing), m_tool(makeViewTool(kToolSelect, *this))
{
    setObjectName(QStringLiteral("FlpCAD1"));
    // Makes moves arrive with no button held, which WorldMouseMove needs to follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Dibujo del esquema"));
    connect(m_drawing, &Drawing::changed, this, qOverload<>(&QWidget::update));
    // The view may outlive the drawing; a tool left in place would go on receiving events for it.
    connect(m_drawing, &Drawing::destroyed, this, [this] { m_tool.reset(); });
    m_drawing->setViewportSize(size());
    SetDefaultCursor();
}

DrawingView::~DrawingView() = default;

void DrawingView::SetTool(int tool)
{
    // Runs even when the same number is set again, so the call always begins with a fresh tool.
    if (m_tool)
        m_tool->cancel();
    switch (tool) {
    case kToolMultipleSelect:
    case kToolPan:
    case kToolZoom:
    case kToolLine:
    case kToolPolyline:
        m_toolNumber = tool;
        break;
    default:
        m_toolNumber = kToolSelect;
        break;
    }
    m_tool = makeViewTool(m_toolNumber, *this);
    m_dragging = false;
    SetDefaultCursor();
}

// The tool must not be null, as its cursor is read at once. m_toolNumber is left alone, so Tool()
// still gives the number from the last SetTool.
void DrawingView::useTool(std::unique_ptr<ViewTool> tool)
{
    if (m_tool)
        m_tool->cancel();
    m_tool = std::move(tool);
    m_dragging = false;
    setCursor(m_tool->cursorShape());
}

void DrawingView::cancelTool()
{
    m_dragging = false;
    if (m_tool)
        m_tool->cancel();
}

void DrawingView::SetDefaultCursor()
{
    setCursor(m_tool ? m_tool->cursorShape() : Qt::ArrowCursor);
}

void DrawingView::SetCursorFromFile(const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        SetDefaultCursor();
        return;
    }
    // The hot spot is the picture's top left corner.
    setCursor(QCursor(picture, 0, 0));
}

QTransform DrawingView::worldToWidget() const
{
    // Worked out from the current window and widget size at each call, so zooming, panning and
    // resizing leave nothing stale.
    return worldToDevice(m_drawing->window(), QRectF(rect()));
}

QPointF DrawingView::toWorld(QPointF widgetPoint) const
{
    return worldToWidget().inverted().map(widgetPoint);
}

QPointF DrawingView::toWidget(QPointF worldPoint) const
{
    return worldToWidget().map(worldPoint);
}

QPointF DrawingView::pointerWorld(QPointF widgetPoint) const
{
    const QPointF world = toWorld(widgetPoint);
    // Mode 1 is the snapping one; in other modes the exact position is used.
    return m_drawing->GridMode() == 1 ? m_drawing->nearestGridPoint(world) : world;
}

double DrawingView::pixels(double n) const
{
    return n / m_drawing->scale();
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_drawing) {
        // Needed because of WA_OpaquePaintEvent: without a drawing nothing else would fill the
        // widget.
        p.fillRect(rect(), Qt::white);
        return;
    }
    PaintOptions options;
    options.selection = true;
    paintDrawing(p, *m_drawing, QRectF(rect()), options);
    if (m_tool)
        m_tool->paintOverlay(p);
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        // The pen is two pixels wide and centred on its path, so an inset of one keeps the whole
        // frame inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void DrawingView::resizeEvent(QResizeEvent*)
{
    if (!m_drawing || !m_tool)
        return;
    m_drawing->setViewportSize(size());
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    if (event->button() == Qt::RightButton) {
        snapPointerToGrid(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_pressAt = event->position();
    // Set by a left press only, and required by mouseReleaseEvent, so a release without its press
    // does nothing.
    m_dragging = true;
    safely("Pulsar", [&] { m_tool->press(pointerWorld(event->position()), *event); });
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    const QPointF world = pointerWorld(event->position());
    Q_EMIT WorldMouseMove(world.x(), world.y());
    // Checked again because a listener to the signal has just run and the tool may have changed.
    if (m_tool)
        safely("Mover", [&] { m_tool->move(world, *event); });
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    // A double click does not set m_dragging, so its second release ends here: listeners get one
    // Click and then one DblClick.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    const QPointF world = pointerWorld(event->position());
    safely("Soltar", [&] { m_tool->release(world, *event); });
    // A click: pressed and released without travelling.
    if (QLineF(m_pressAt, event->position()).length() < 3)
        Q_EMIT Click(world.x(), world.y());
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF world = pointerWorld(event->position());
    safely("DobleClic", [&] { m_tool->doubleClick(world, *event); });
    // Comes after the tool's own handling: finishAngled deletes the polyline the tool has made and
    // then replaces the tool through SetTool.
    Q_EMIT DblClick();
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    // A wheel notch is 120, and dividing a QPoint rounds to whole numbers: 240 gives two steps,
    // while 30 gives none and is dropped.
    const QPoint steps = event->angleDelta() / 120;
    if (steps.isNull())
        return;
    safely("Rueda", [&] {
        if (event->modifiers() & Qt::ControlModifier) {
            // Only the direction counts here, so an event of several notches still zooms once,
            // about the point under the pointer.
            const double f = steps.y() > 0 ? 0.25 : -0.2;
            zoomAbout(*m_drawing, toWorld(event->position()), f);
            return;
        }
        // A tenth of the view per step.
        const Window& w = m_drawing->window();
        const double stepX = (w.x2 - w.x1) / 10;
        const double stepY = (w.y2 - w.y1) / 10;
        double dx = 0, dy = 0;
        if (event->modifiers() & Qt::ShiftModifier)
            dx = -steps.y() * stepX;
        else
            dy = -steps.y() * stepY;
        dx -= steps.x() * stepX;
        m_drawing->SetWindow(w.x1 + dx, w.y1 + dy, w.x2 + dx, w.y2 + dy);
    });
    event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent* event)
{
    if (!m_drawing || !m_tool)
        return;
    if (event->key() == Qt::Key_Control && m_toolNumber == kToolSelect && !m_drawing->Selection().isEmpty())
        setCursor(Qt::DragCopyCursor); // a drag now copies the selection
    // With Num Lock on, the keypad's delete key arrives as a period or a comma, depending on the
    // layout.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    // Tested before typeIntoText, so Delete removes a selected text as a shape instead of editing
    // it, and the keypad's decimal key does the same.
    if (key == Qt::Key_Delete || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma))) {
        safely("Suprimir", [&] { m_drawing->DeleteSelection(); });
        return;
    }
    // Comes before the shortcuts, so a plus or minus typed into a selected text does not zoom.
    // Arrow keys carry no text and pass through, so they still move it.
    if (typeIntoText(*event))
        return;
    if (key == Qt::Key_Escape) {
        cancelTool();
        event->ignore(); // the window may mean more by it
        return;
    }
    QPointF nudge;
    // One world unit, or a whole grid space with Shift.
    const double step = (event->modifiers() & Qt::ShiftModifier) ? m_drawing->grid().spacing : 1;
    switch (key) {
    case Qt::Key_Left:
        nudge = {-step, 0};
        break;
    case Qt::Key_Right:
        nudge = {step, 0};
        break;
    case Qt::Key_Up:
        nudge = {0, -step};
        break;
    case Qt::Key_Down:
        nudge = {0, step};
        break;
    case Qt::Key_Plus:
        safely("Acercar", [&] { m_drawing->ZoomBy(0.25); });
        return;
    case Qt::Key_Minus:
        safely("Alejar", [&] { m_drawing->ZoomBy(-0.2); });
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing to move, the arrow goes to the base class, which lets a parent widget have it.
    if (m_drawing->Selection().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    safely("Desplazar", [&] {
        for (int n : m_drawing->Selection())
            m_drawing->MoveBy(n, nudge.x(), nudge.y());
    });
}

// Returns true when the key was used up; false leaves it to the rest of keyPressEvent.
bool DrawingView::typeIntoText(const QKeyEvent& event)
{
    const QList<int>& selected = m_drawing->Selection();
    if (selected.size() != 1 || !m_drawing->exists(selected.first()) || m_drawing->ShapeKind(selected.first()) != kText)
        return false;
    const int text = selected.first();
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString content = m_drawing->ShapeText(text);
    if (event.key() == Qt::Key_Backspace) {
        // "AB" becomes "A". On an empty text the length passed is -1, for which left returns the
        // whole string, still empty.
        safely("Escribir", [&] { m_drawing->SetShapeText(text, content.left(content.size() - 1)); });
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        m_drawing->ClearSelection();
        return true;
    }
    const QString typed = event.text();
    // Keys such as Escape and Tab carry control characters, which must not end up in the text.
    if (typed.isEmpty() || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); }))
        return false;
    safely("Escribir", [&] { m_drawing->SetShapeText(text, content + typed); });
    return true;
}

void DrawingView::keyReleaseEvent(QKeyEvent* event)
{
    // Takes back the copy cursor that keyPressEvent shows while Ctrl is down.
    if (event->key() == Qt::Key_Control && m_tool)
        setCursor(m_tool->cursorShape());
    QWidget::keyReleaseEvent(event);
}

void DrawingView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn in paintEvent, so gaining or losing the focus needs a repaint.
    update();
}

void DrawingView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void DrawingView::snapPointerToGrid(QPointF widgetPoint)
{
    // Goes from widget to world, to the nearest grid point and back; toPoint then rounds to a
    // whole pixel, so the pointer can be up to half a pixel off the grid on each axis.
    const QPointF grid = toWidget(m_drawing->nearestGridPoint(toWorld(widgetPoint)));
    QCursor::setPos(mapToGlobal(grid.toPoint()));
}

} // namespace schematic
