/*
 * Drives the Connectors class through a real view and checks the shapes, messages and states that
 * result. Mouse events sent to the view come out as its move, click and double-click signals,
 * which the connectors take in to place a snap marker, fix the first end and finish the connector.
 * A connector has to be started before the pointer acts on it: a straight one goes from
 * WaitingFirstClick through FirstEndFixed back to Idle, while an angled one gathers clicks until a
 * double click or one click too many. The drawing is shared by view and connectors, so results are
 * read straight from it.
 */
#include "schematic/ui/Connectors.h"
#include "schematic/Routing.h"
#include "schematic/Symbols.h"
#include "schematic/ui/DrawingView.h"
#include "support/TempAppFolder.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace schematic;
using testing_support::AppFolderTest;

// A 400 × 400 view of the window 0,0–200,200 (two pixels a unit) wired to the connectors as
// the editor wires them; the pointer driven by real mouse events.
class ConnectorsTest : public AppFolderTest {
protected:
    // The size set here must agree with px(), which assumes two pixels for each world unit;
    // changing one without the other makes the pointer miss the connection points.
    ConnectorsTest()
    {
        fonts.registerOn(drawing);
        view.resize(400, 400);
        view.show();
        QObject::connect(&view, &DrawingView::WorldMouseMove, &connectors, &Connectors::WorldMouseMove);
        QObject::connect(&view, &DrawingView::Click, &connectors, &Connectors::Click);
        QObject::connect(&view, &DrawingView::DblClick, &connectors, &Connectors::DblClick);
    }

    static QPointF px(double x, double y) { return {2 * x, 2 * y}; }
    // sendEvent delivers the event before it returns, so a test can check the outcome on the next
    // line without running an event loop. `held` is the state after the event: it includes the
    // left button for a press and no longer does for a release.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, {});
        QApplication::sendEvent(&view, &e);
    }
    void moveTo(double x, double y) { send(QEvent::MouseMove, px(x, y), Qt::NoButton, Qt::NoButton); }
    // The move comes first, as with a real pointer, so that the snap marker has reached the
    // position before the button goes down.
    void click(double x, double y)
    {
        moveTo(x, y);
        send(QEvent::MouseButtonPress, px(x, y), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, px(x, y), Qt::LeftButton, Qt::NoButton);
    }
    // Follows Qt's sequence of press, release, double click, release. The connectors therefore get
    // an ordinary click at the same place before the double click.
    void doubleClick(double x, double y)
    {
        click(x, y);
        send(QEvent::MouseButtonDblClick, px(x, y), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, px(x, y), Qt::LeftButton, Qt::NoButton);
    }
    // Even element numbers are vertical and odd ones horizontal, two to each device: 15 and 16
    // both give Device(7), since 14 / 2 and 15 / 2 are 7 in integer division, the first horizontal
    // and the second vertical.
    int symbol(int element, double x, double y)
    {
        SymbolContext ctx{drawing, fonts};
        return drawSymbol(
            ctx, Device((element - 1) / 2), element % 2 == 0 ? Orientation::Vertical : Orientation::Horizontal, x, y);
    }
    // Relies on the frame being the first member of a symbol's group. The tests take connection
    // points from the frame, not from the group.
    int frameOf(int group) { return drawing.GroupMembers(group).first(); }
    QList<QPointF> points(int shape) const
    {
        QList<QPointF> p;
        for (int i = 0; i < drawing.PointCount(shape); ++i)
            p << QPointF(drawing.PointX(shape, i), drawing.PointY(shape, i));
        return p;
    }
    // Searches downwards from the highest number, so the first match is the latest one drawn.
    // Deleted shapes leave gaps, hence the exists() test before the kind is read; 0 means that
    // none was found.
    int newestOfKind(int kind) const
    {
        for (int n = drawing.LastShapeNumber(); n > 0; --n) {
            if (drawing.exists(n) && drawing.ShapeKind(n) == kind)
                return n;
        }
        return 0;
    }
    // Shapes of a kind outside the symbols (whose groups carry the symbol's name).
    int connectorShapes(int kind) const
    {
        int count = 0;
        // The name tested is that of the outermost group. An angled connector therefore counts
        // although its polyline is named, because the group round it has no name.
        for (int n : drawing.shapeNumbers())
            count += drawing.ShapeKind(n) == kind && drawing.ShapeName(drawing.outermost(n)).isEmpty();
        return count;
    }
    // Recognises a marker by its looks, as an ellipse with a blue outline, so one left behind is
    // found even when the connectors no longer hold its number.
    bool anyMarker() const
    {
        for (int n : drawing.shapeNumbers()) {
            if (drawing.ShapeKind(n) == kEllipse && drawing.LineColour(n) == qRgb(0, 0, 255))
                return true;
        }
        return false;
    }

    // The order matters: the view is built on the drawing, and the connectors on all three members
    // above them. Destruction runs the other way, so the connectors go first.
    Drawing drawing;
    FontTable fonts;
    DrawingView view{&drawing};
    Connectors connectors{drawing, view, fonts};
};

TEST_F(ConnectorsTest, TheMarkerFollowsThePointerOntoTheNearestConnectionPoint)
{
    const int breaker = symbol(16, 50, 50); // output at (52.5, 65)
    connectors.startStraight();
    EXPECT_EQ(connectors.ConnectorState(), Connectors::WaitingFirstClick);
    // One unit off the output in both directions, so the marker can only be centred on (52.5, 65)
    // by snapping.
    moveTo(53.5, 64);
    ASSERT_NE(connectors.SnapMarker(), 0);
    EXPECT_EQ(connectors.SnapShape(), frameOf(breaker));
    EXPECT_EQ(connectors.SnapPoint(), 5);
    const QRectF marker = drawing.box(connectors.SnapMarker());
    EXPECT_EQ(marker.center(), QPointF(52.5, 65));
    // The window is 200 units wide, so a hundredth is 2 units on each side of the centre, 4 in
    // all.
    EXPECT_DOUBLE_EQ(marker.width(), 4) << "a hundredth of the window each way";
    EXPECT_EQ(drawing.LineColour(connectors.SnapMarker()), qRgb(0, 0, 255));
}

TEST_F(ConnectorsTest, AStraightConnectorJoinsTwoVerticalElementsAndLinesTheEndUp)
{
    const int top = symbol(16, 50, 20); // output (52.5, 35)
    const int below = symbol(16, 57, 60); // input (59.5, 60)
    connectors.startStraight();
    click(52.5, 35);
    EXPECT_EQ(connectors.ConnectorState(), Connectors::FirstEndFixed);
    click(59.5, 60);
    EXPECT_EQ(connectors.ConnectorState(), Connectors::Idle);
    EXPECT_FALSE(anyMarker());
    // The lower element is moved 7 units left, from 59.5 to 52.5, instead of the line being drawn
    // at a slant.
    EXPECT_DOUBLE_EQ(drawing.ConnectionPointX(frameOf(below), 3), 52.5) << "lined up under the start";
    const int line = newestOfKind(kLine);
    EXPECT_EQ(points(line), (QList<QPointF>{{52.5, 35}, {52.5, 60}}));
    EXPECT_TRUE(messages().shown().empty());

    // Glued: the line follows its elements.
    drawing.MoveBy(top, 0, -5);
    EXPECT_EQ(points(line).first(), QPointF(52.5, 30));
}

// All cases share one drawing, so each begins by clearing the layer and the recorded messages. A
// refusal also ends in Idle with the marker gone, just as a success does.
TEST_F(ConnectorsTest, StraightConnectorsJoinElementsOfOneOrientationOrADot)
{
    struct Case {
        int startElement;
        bool fromDot;
        int endElement;
        bool refused;
    };
    const Case cases[] = {
        {16, false, 15, true}, // a vertical breaker to a horizontal one
        {16, false, 16, false},
        {0, true, 15, false}, // from a dot to either
        {0, true, 16, false},
    };
    for (const Case& c : cases) {
        drawing.ClearLayer(kDrawingLayer);
        messages().clear();
        QPointF from;
        if (c.fromDot) {
            PuntoConexion(drawing, 30, 30);
            from = {30, 30};
        } else {
            // The vertical output lies at (x + 2.5, y + 15), which puts it at (30, 30), the same
            // place as the dot of the other cases.
            symbol(c.startElement, 27.5, 15); // output (30, 30)
            from = {30, 30};
        }
        const int end = symbol(c.endElement, 60, 60);
        // Connection point 3 is the input of a vertical frame and 1 that of a horizontal one.
        const QPointF to = drawing.connectionPoint(frameOf(end), c.endElement % 2 == 0 ? 3 : 1);
        connectors.startStraight();
        click(from.x(), from.y());
        click(to.x(), to.y());
        EXPECT_EQ(connectors.ConnectorState(), Connectors::Idle);
        if (c.refused) {
            ASSERT_EQ(messages().shown().size(), 1u);
            EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Acción denegada"));
            EXPECT_EQ(messages().shown()[0].text,
                QStringLiteral("El conector recto se usa para enlazar dos elementos verticales u horizontales.\r\n\r\n"
                               "Si quiere enlazar un elemento horizontal y uno vertical, use el conector en ángulo"));
            EXPECT_EQ(connectorShapes(kLine), 0) << "no connector line left";
        } else {
            EXPECT_TRUE(messages().shown().empty()) << c.endElement;
        }
        EXPECT_FALSE(anyMarker());
    }
}

TEST_F(ConnectorsTest, AnAngledConnectorStartsOnTheStartAndEntersTheEndOnItsAxis)
{
    struct Case {
        int endElement;
        double entry; // the end element's group's first point + this, along its axis
    };
    // The entry is measured from the first point of the group, not of the frame. Element 12 needs
    // 6.5 where 16 needs 2.5, because its group starts farther from the frame's input.
    const Case cases[] = {{16, 2.5}, {12, 6.5}, {10, 3.3}, {15, 2.5}};
    for (const Case& c : cases) {
        drawing.ClearLayer(kDrawingLayer);
        symbol(16, 20, 10); // output (22.5, 25)
        const int end = symbol(c.endElement, 80, 80);
        const bool horizontal = c.endElement % 2 == 1;
        const QPointF g(drawing.PointX(end, 0), drawing.PointY(end, 0));
        const QPointF target = horizontal ? QPointF(g.x(), g.y() + c.entry) : QPointF(g.x() + c.entry, g.y());
        const QPointF input = drawing.connectionPoint(frameOf(end), horizontal ? 1 : 3);

        connectors.startAngled();
        EXPECT_EQ(view.Tool(), kToolPolyline);
        // The clicks are deliberately off the connection points, by (0.5, 1) here and by one unit
        // each way at the end. The exact coordinates expected below come out only if both ends
        // snap and the corners are adjusted to match.
        click(23, 26);
        click(23, 50);
        doubleClick(input.x() + 1, input.y() - 1);
        EXPECT_EQ(connectors.ConnectorState(), Connectors::Idle);
        EXPECT_FALSE(connectors.Angled());
        EXPECT_EQ(view.Tool(), kToolSelect);
        EXPECT_FALSE(anyMarker());

        const int polyline = newestOfKind(kPolyline);
        ASSERT_NE(polyline, 0);
        EXPECT_EQ(drawing.ShapeName(polyline), QStringLiteral("ConectorAngulos"));
        const QList<QPointF> p = points(polyline);
        EXPECT_EQ(p.first(), QPointF(22.5, 25)) << "on the start's connection point";
        EXPECT_EQ(p.last(), target) << c.endElement;
        if (c.endElement != 10) // the two-way switch's input wire is 0,3 off its point
            EXPECT_EQ(p.last(), input) << "on the end's input";
        // Compared exactly, without a tolerance: neighbouring points must share the very same x or
        // y.
        for (int i = 0; i + 1 < p.size(); ++i)
            EXPECT_TRUE(p[i].x() == p[i + 1].x() || p[i].y() == p[i + 1].y()) << "orthogonal at " << i;
        const QPointF beforeLast = p[p.size() - 2];
        EXPECT_TRUE(horizontal ? beforeLast.y() == target.y() : beforeLast.x() == target.x())
            << "the last segment along the end's axis";
        // One connector: grouped with its end markers, the surface's own polyline gone.
        const int group = drawing.OwnerGroup(polyline);
        // A shape outside any group has the owner -1, so this must hold before the members are
        // read.
        ASSERT_GT(group, 0);
        const QList<int> members = drawing.GroupMembers(group);
        ASSERT_EQ(members.size(), 3);
        EXPECT_EQ(drawing.ShapeKind(members[1]), kEndMarker);
        EXPECT_EQ(points(members[2]).first(), p.last());
        EXPECT_FALSE(drawing.connectionPointEnabled(polyline, 0));
        EXPECT_EQ(connectorShapes(kPolyline), 1);
    }
}

// Ten segments need eleven points, so kMaxPoints clicks pass without a message and the next one
// ends the connector. The polyline drawn so far is kept.
TEST_F(ConnectorsTest, TheTwelfthClickEndsAnAngledConnector)
{
    connectors.startAngled();
    for (int i = 0; i < Connectors::kMaxPoints; ++i)
        click(10 + 5 * i, 10 + (i % 2) * 20);
    // Read before the extra click, since ending the connector empties the list.
    EXPECT_EQ(connectors.clickedPoints().size(), Connectors::kMaxPoints);
    EXPECT_TRUE(messages().shown().empty());
    click(150, 150);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("El número máximo de segmentos es de diez"));
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Demasiados lados"));
    EXPECT_EQ(connectors.ConnectorState(), Connectors::Idle);
    EXPECT_TRUE(connectors.clickedPoints().isEmpty());
    const int polyline = newestOfKind(kPolyline);
    ASSERT_NE(polyline, 0);
    EXPECT_LE(drawing.PointCount(polyline), Connectors::kMaxPoints + 1);
}

TEST_F(ConnectorsTest, CancelDropsAConnectorInProgress)
{
    symbol(16, 50, 20);
    connectors.startStraight();
    click(52.5, 35);
    ASSERT_NE(connectors.ConnectorLine(), 0);
    // The number is kept from before cancel(), so that the shape itself can be looked up
    // afterwards.
    const int line = connectors.ConnectorLine();
    connectors.cancel();
    EXPECT_EQ(connectors.ConnectorState(), Connectors::Idle);
    EXPECT_FALSE(drawing.exists(line));
    EXPECT_FALSE(anyMarker());
}

// No connector is started here, so the double click is handled while the connectors are idle.
TEST_F(ConnectorsTest, ADoubleClickOnTheNewestShapeGivesItALabel)
{
    view.SetTool(kToolLine);
    QMouseEvent press(
        QEvent::MouseButtonPress, px(20, 100), view.mapToGlobal(px(20, 100)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &press);
    // A move with the left button held is a drag, which is how the line tool gets a second point
    // different from the first.
    send(QEvent::MouseMove, px(80, 100), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, px(80, 100), Qt::LeftButton, Qt::NoButton);
    const int line = newestOfKind(kLine);
    ASSERT_NE(line, 0);
    // Back to the selection tool, so that the double click does not draw another line.
    view.SetTool(kToolSelect);
    doubleClick(50, 100);
    const int text = newestOfKind(kText);
    ASSERT_NE(text, 0);
    EXPECT_EQ(points(text).first(), QPointF(50, 100)) << "the midpoint of its points 0 and 1";
    EXPECT_EQ(drawing.Selection(), QList<int>{text});
    // The keys go to the view, and the text just created, being the only selected shape, receives
    // them.
    QTest::keyClicks(&view, QStringLiteral("L1"));
    EXPECT_EQ(drawing.ShapeText(text), QStringLiteral("L1"));
}

} // namespace
