/*
 * Turns the pointer events of a DrawingView into connectors between connection points. Moving the
 * pointer keeps the nearest connection point in m_snap, and a click of a straight connector acts
 * on that point, not on its own position. A straight connector goes from WaitingFirstClick to
 * FirstEndFixed and ends in finishStraight. An angled one stays in WaitingFirstClick, gathers its
 * points in m_clicked and ends in finishAngled, at a double click or at one click past the limit.
 * Shape numbers are kept as plain ints, with 0 for none.
 */
#include "Connectors.h"

#include "DrawingView.h"
#include "errors/Guarded.h"
#include "platform/Messages.h"
#include "schematic/HitTest.h"
#include "schematic/Routing.h"
#include "schematic/Symbols.h"

#include <QScopedValueRollback>

#include <cmath>

namespace schematic {

namespace {

const QString kWindowName = QStringLiteral("frmesquema");
constexpr QRgb kMarkerColour = qRgb(0, 0, 255);

errors::Operation logged(const char* name)
{
    return {kWindowName, QString::fromLatin1(name), errors::Show::No};
}

// How far into the end element an angled connector's last point lies from its group's
// first point: on the element's input wire.
double entryOffset(const QString& groupName)
{
    // Matched by prefix, so a name with a suffix, such as the final H that finishAngled reads as
    // horizontal, gets the same offset.
    if (groupName.startsWith(QLatin1String("Diferencial")))
        return 6.5;
    if (groupName.startsWith(QLatin1String("Conmutador")))
        return 3.3;
    return 2.5;
}

} // namespace

Connectors::Connectors(Drawing& drawing, DrawingView& view, FontTable& fonts, QObject* parent)
    : QObject(parent), m_drawing(drawing), m_view(view), m_fonts(fonts)
{
    // A number announced by the drawing has three outcomes: shapes made under m_addingOwn are
    // ignored, a polyline that arrives while m_angled is set belongs to the surface's tool, and
    // the rest become the candidate for a label.
    connect(&m_drawing, &Drawing::ShapeNumberAdded, this, [this](int kind, int number) {
        if (m_addingOwn)
            return;
        if (m_angled && kind == kPolyline)
            m_surfacePolyline = number; // the surface's own, replaced when the connector ends
        else
            m_newest = number;
    });
}

void Connectors::startStraight()
{
    // Has to come first: cancel sets the state back to Idle and clears what the last connector
    // recorded.
    cancel();
    m_state = WaitingFirstClick;
    m_angled = false;
    m_drawing.ClearSelection();
    m_view.SetTool(kToolSelect);
    // SetTool puts the tool's own cursor on the view, so the cross is set after it.
    m_view.setCursor(Qt::CrossCursor);
}

void Connectors::startAngled()
{
    cancel();
    m_state = WaitingFirstClick;
    m_angled = true;
    m_drawing.ClearSelection();
    m_view.SetTool(kToolPolyline);
    m_view.setCursor(Qt::CrossCursor);
}

void Connectors::cancel()
{
    deleteMarker();
    // Reaches the provisional line only: finishStraight sets m_line back to 0 before it makes the
    // final one.
    if (m_line && m_drawing.exists(m_line))
        m_drawing.DeleteShape(m_line);
    m_line = 0;
    m_state = Idle;
    m_angled = false;
    m_snap.reset();
    m_start.reset();
    m_clicked.clear();
    m_surfacePolyline = 0;
}

void Connectors::deleteMarker()
{
    if (m_marker && m_drawing.exists(m_marker))
        m_drawing.DeleteShape(m_marker);
    m_marker = 0;
}

void Connectors::moveMarker(QPointF at)
{
    // Also makes a new marker when the old one was deleted from the drawing in the meantime. The
    // size is a hundredth of the window's extent: 8 and 6 for a window of 800 by 600.
    if (!m_marker || !m_drawing.exists(m_marker)) {
        const Window& w = m_drawing.window();
        // Keeps the marker out of m_newest, which would otherwise point at it when the user asks
        // for a label.
        const QScopedValueRollback own(m_addingOwn, true);
        m_marker = m_drawing.AddEllipse(1, 1, std::abs(w.x2 - w.x1) / 100, std::abs(w.y2 - w.y1) / 100);
    }
    const QRectF box = m_drawing.box(m_marker);
    // MoveBy takes a distance, so the marker moves by the gap between its centre and the target:
    // from (5, 4) to (50, 20) is 45 and 16.
    m_drawing.MoveBy(m_marker, at.x() - box.center().x(), at.y() - box.center().y());
    m_drawing.SetLineColour(m_marker, kMarkerColour);
}

void Connectors::WorldMouseMove(double x, double y)
{
    if (m_state == Idle)
        return;
    errors::guarded(logged("FlpCAD1_WorldMouseMove"), [&](errors::Step& step) {
        step = 10;
        // Without these the nearest connection point could be one of the marker's or of the
        // unfinished connector's own.
        QList<int> skip{m_marker, m_line};
        if (m_surfacePolyline)
            skip << m_surfacePolyline;
        m_snap = m_drawing.NearestConnectionPoint(x, y, skip);
        // With no point found m_snap is left empty, although the marker stays where it last was.
        if (!m_snap)
            return;
        step = 20;
        const QPointF at = m_drawing.connectionPoint(m_snap->shape, m_snap->point);
        // Point 1 is the loose end of the provisional line, which follows the snap until the
        // second click.
        if (m_state == FirstEndFixed && m_line && m_drawing.exists(m_line))
            m_drawing.SetPoint(m_line, 1, at.x(), at.y());
        moveMarker(at);
    });
}

void Connectors::Click(double x, double y)
{
    // Stored even when idle, because the first press of a double click arrives here and
    // labelNewest tests that position.
    m_lastClick = QPointF(x, y);
    if (m_state == Idle)
        return;
    errors::guarded(logged("FlpCAD1_Click"), [&](errors::Step& step) {
        step = 10;
        if (m_angled) {
            // Eleven points are already recorded, so the twelfth click is not added; the connector
            // ends with the eleven.
            if (m_clicked.size() == kMaxPoints) {
                platform::showMessage(QStringLiteral("El número máximo de segmentos es de diez"),
                    platform::Icon::Warning, QStringLiteral("Demasiados lados"));
                m_view.cancelTool(); // the surface's polyline gives way to the connector's
                finishAngled();
                return;
            }
            if (m_clicked.isEmpty())
                m_start = m_snap;
            m_clicked.append(QPointF(x, y));
            return;
        }
        if (!m_snap)
            return; // a straight connector joins connection points only
        step = 20;
        if (m_state == WaitingFirstClick) {
            const QPointF at = m_drawing.connectionPoint(m_snap->shape, m_snap->point);
            {
                const QScopedValueRollback own(m_addingOwn, true);
                // Starts with no length, both ends on the snapped point; WorldMouseMove then
                // stretches it.
                m_line = m_drawing.AddLine(at.x(), at.y(), at.x(), at.y());
            }
            m_drawing.GlueEnd(m_line, 0, m_snap->shape, m_snap->point);
            m_start = m_snap;
            m_state = FirstEndFixed;
            return;
        }
        step = 30;
        finishStraight();
    });
}

// Needs m_start and m_snap both set. Click ensures it: m_start is filled together with the change
// to FirstEndFixed, and an empty m_snap returns earlier.
void Connectors::finishStraight()
{
    const ConnectionRef start = *m_start;
    const ConnectionRef end = *m_snap;
    const QChar from = orientationOf(m_drawing, start.shape);
    const QChar to = orientationOf(m_drawing, end.shape);
    const bool dot = from == u'C' || to == u'C';
    // A dot, orientation 'C', joins with either direction; two other elements must share the same
    // one.
    if (!dot && from != to) {
        platform::showMessage(QStringLiteral("El conector recto se usa para enlazar dos elementos verticales u "
                                             "horizontales.\r\n\r\nSi quiere enlazar un elemento horizontal y uno "
                                             "vertical, use el conector en ángulo"),
            platform::Icon::Warning, QStringLiteral("Acción denegada"));
        cancel();
        m_view.SetDefaultCursor();
        return;
    }
    m_drawing.GlueEnd(m_line, 1, end.shape, end.point);
    m_view.SetDefaultCursor();
    deleteMarker();
    m_state = Idle;
    // The final line replaces the provisional one, straight along the end's axis.
    m_drawing.DeleteShape(m_line);
    m_line = 0;
    // m_addingOwn is not set here, so a shape announced during this call becomes m_newest and a
    // later double click can label it.
    const int line = optimizePath(m_drawing, start, end);
    if (UnirShapes(m_drawing, start, end) == LineUpRefusal::DotAsEnd) {
        platform::showMessage(
            QStringLiteral("Para usar un Punto de Conexión, debe ser el ORIGEN de la conexión, no el final."),
            platform::Icon::Warning, QStringLiteral("Conexión incorrecta"));
        return;
    }
    // Both ends stay on their points when the elements move.
    m_drawing.GlueEnd(line, 0, start.shape, start.point);
    m_drawing.GlueEnd(line, 1, end.shape, end.point);
    m_start.reset();
}

void Connectors::DblClick()
{
    errors::guarded(logged("FlpCAD1_DblClick"), [&](errors::Step& step) {
        step = 10;
        if (m_state != Idle && m_angled) {
            // The view lets its tool handle the double click before it emits DblClick, so a
            // polyline the tool made is already known and can be deleted.
            finishAngled();
            return;
        }
        if (m_state == Idle)
            labelNewest();
    });
}

void Connectors::finishAngled()
{
    // Copied first, since the members are cleared below, before the connector is built.
    const std::optional<ConnectionRef> start = m_start;
    const std::optional<ConnectionRef> end = m_snap;
    QList<QPointF> clicks = m_clicked;
    deleteMarker();
    if (m_surfacePolyline && m_drawing.exists(m_surfacePolyline))
        m_drawing.DeleteShape(m_surfacePolyline);
    m_surfacePolyline = 0;
    m_state = Idle;
    m_angled = false;
    m_clicked.clear();
    m_start.reset();
    m_view.SetTool(kToolSelect);
    // The tool and the state are already back to normal here, so a single point simply leaves no
    // connector.
    if (clicks.size() < 2)
        return;

    // From the start's connection point through the clicks after the first, made orthogonal.
    QList<QPointF> points = clicks;
    if (start)
        points[0] = m_drawing.connectionPoint(start->shape, start->point);
    const QPointF last = points.takeLast();
    QPointF target = last;
    bool horizontalEnd = false;
    // When the end is missing or is the start's own shape, the last click itself stays the target.
    if (end && !(start && end->shape == start->shape)) {
        const int group = m_drawing.outermost(end->shape);
        const QString name = m_drawing.ShapeName(group);
        if (name == QLatin1String("PuntoC")) {
            target = m_drawing.connectionPoint(end->shape, 0);
        } else if (m_drawing.ShapeKind(group) == kGroup) {
            const double d = entryOffset(name);
            const QPointF g(m_drawing.PointX(group, 0), m_drawing.PointY(group, 0));
            horizontalEnd = name.endsWith(u'H');
            // For a group at (100, 200) with an offset of 6.5 the target is (106.5, 200), or (100,
            // 206.5) when its name ends in H.
            target = horizontalEnd ? QPointF(g.x(), g.y() + d) : QPointF(g.x() + d, g.y());
        }
    }
    const QScopedValueRollback own(m_addingOwn, true);
    const int polyline = m_drawing.AddShape(kPolyline);
    for (int i = 0; i < points.size(); ++i)
        m_drawing.SetPoint(polyline, i, points[i].x(), points[i].y());
    ponRecto(m_drawing, polyline);
    // The last two points enter the end element on its axis: along it for the last segment,
    // across it for the one before.
    const int n = m_drawing.PointCount(polyline);
    const QPointF tail(m_drawing.PointX(polyline, n - 1), m_drawing.PointY(polyline, n - 1));
    // With the tail at (60, 150) and a target of (106.5, 200) the corner is (106.5, 150), so the
    // last segment is vertical. For a horizontal end and a target of (100, 206.5) it is (60,
    // 206.5). A corner equal to its neighbour is left out below, which avoids segments of no
    // length.
    const QPointF corner = horizontalEnd ? QPointF(tail.x(), target.y()) : QPointF(target.x(), tail.y());
    int next = n;
    if (corner != tail)
        m_drawing.SetPoint(polyline, next++, corner.x(), corner.y());
    if (target != corner)
        m_drawing.SetPoint(polyline, next++, target.x(), target.y());
    m_drawing.SetShapeName(polyline, QStringLiteral("ConectorAngulos"));
    m_drawing.DisableConnectionPoint(polyline, 0);

    // Grouped with an end marker at each end.
    const int group = m_drawing.AddShape(kGroup);
    m_drawing.AddToGroup(group, polyline);
    for (int i : {0, m_drawing.PointCount(polyline) - 1}) {
        const int marker = m_drawing.AddShape(kEndMarker);
        m_drawing.SetPoint(marker, 0, m_drawing.PointX(polyline, i), m_drawing.PointY(polyline, i));
        m_drawing.AddToGroup(group, marker);
    }
    // Set by hand, because m_addingOwn kept the new group from being noted by the constructor's
    // handler.
    m_newest = group;
}

void Connectors::labelNewest()
{
    if (!m_drawing.exists(m_newest) || m_drawing.ShapeKind(m_newest) == kText)
        return;
    // Only on the newest shape itself.
    const int hit = shapeAt(m_drawing, m_lastClick, m_view.pixels(4));
    if (hit == 0 || hit != m_drawing.outermost(m_newest))
        return;
    const Shape& s = m_drawing.shape(m_newest);
    QPointF at;
    if (s.kind == kPolyline || m_drawing.PointCount(m_newest) < 2)
        at = m_drawing.connectionPoint(m_newest, 0);
    else
        at = (QPointF(m_drawing.PointX(m_newest, 0), m_drawing.PointY(m_newest, 0))
                 + QPointF(m_drawing.PointX(m_newest, 1), m_drawing.PointY(m_newest, 1)))
            / 2;
    SymbolContext ctx{m_drawing, m_fonts};
    const int text = Texto(ctx, at.x(), at.y());
    if (text)
        m_drawing.SelectShape(text, false);
}

} // namespace schematic
