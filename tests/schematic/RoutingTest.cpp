/*
 * Draws small shapes and electrical symbols on an in-memory drawing and checks where the routing
 * calls leave them. Each test places its shapes, selects them or names two connection points, runs
 * the call and reads coordinates back from the same drawing. The fixture's drawing is fresh for
 * each test, so shape numbers can't leak between them. Joining two symbols takes two calls: the
 * connector is routed first, then the end symbol is moved onto the connector's line.
 */
#include "schematic/Routing.h"
#include "schematic/Symbols.h"

#include <gtest/gtest.h>

namespace {

using namespace schematic;

class RoutingTest : public ::testing::Test {
protected:
    // Element 1 to 18 at an anchor; its group.
    int symbol(int element, double x, double y)
    {
        SymbolContext ctx{d, fonts};
        // Two consecutive numbers share one device: 15 and 16 both give Device(7), with the odd
        // one horizontal and the even one vertical.
        return drawSymbol(
            ctx, Device((element - 1) / 2), element % 2 == 0 ? Orientation::Vertical : Orientation::Horizontal, x, y);
    }
    int frameOf(int group) { return d.GroupMembers(group).first(); }
    QList<QPointF> points(int shape)
    {
        QList<QPointF> p;
        for (int i = 0; i < d.PointCount(shape); ++i)
            p << QPointF(d.PointX(shape, i), d.PointY(shape, i));
        return p;
    }

    Drawing d;
    FontTable fonts;
};

TEST_F(RoutingTest, PonRectoMakesEachSegmentVerticalOrHorizontalTiesVertical)
{
    struct Case {
        QList<QPointF> in, out;
    };
    // The larger difference decides the direction, and each corrected point is the base for the
    // next. In the first case 10 against 10 is a tie, so x stays 0 and gives (0, 10); then 20
    // against 2 keeps y at 10 and gives (20, 10).
    const Case cases[] = {
        {{{0, 0}, {10, 10}, {20, 12}}, {{0, 0}, {0, 10}, {20, 10}}},
        {{{0, 0}, {10, 3}}, {{0, 0}, {10, 0}}},
        {{{5, 5}, {6, 20}, {30, 21}, {31, 40}}, {{5, 5}, {5, 20}, {30, 20}, {30, 40}}},
    };
    for (const Case& c : cases) {
        const int p = d.AddShape(kPolyline);
        for (int i = 0; i < c.in.size(); ++i)
            d.SetPoint(p, i, c.in[i].x(), c.in[i].y());
        ponRecto(d, p);
        EXPECT_EQ(points(p), c.out);
    }
}

TEST_F(RoutingTest, AlignmentBringsPointZeroToTheLeastCoordinate)
{
    QList<int> shapes;
    for (double y : {30.0, 10.0, 20.0})
        shapes << d.AddLine(y, y, y + 5, y + 5);
    for (int s : shapes)
        d.SelectShape(s, true);
    AlinearHorizontal(d);
    for (int s : shapes)
        EXPECT_DOUBLE_EQ(d.PointY(s, 0), 10);
    EXPECT_DOUBLE_EQ(d.PointX(shapes[0], 0), 30) << "only y moves";
    AlinearVertical(d);
    for (int s : shapes)
        EXPECT_DOUBLE_EQ(d.PointX(s, 0), 10);
}

TEST_F(RoutingTest, EqualSpacingMovesTheMiddleOnesAndLeavesTheEnds)
{
    const int a = d.AddLine(0, 0, 0, 5);
    const int b = d.AddLine(40, 0, 40, 5);
    // Added last but standing between the others, so the spacing has to go by position: (0 + 40) /
    // 2 puts it at 20.
    const int c = d.AddLine(10, 0, 10, 5);
    for (int s : {a, b, c})
        d.SelectShape(s, true);
    SeparacionHorizontal(d);
    EXPECT_DOUBLE_EQ(d.PointX(a, 0), 0);
    EXPECT_DOUBLE_EQ(d.PointX(c, 0), 20);
    EXPECT_DOUBLE_EQ(d.PointX(b, 0), 40);

    d.ClearSelection();
    d.SelectShape(a, false);
    SeparacionVertical(d); // one shape: nothing to space
    EXPECT_DOUBLE_EQ(d.PointY(a, 0), 0);
}

TEST_F(RoutingTest, OrientationComesFromTheFramesGroup)
{
    const int v = symbol(16, 10, 10);
    const int h = symbol(15, 40, 10);
    const int dot = PuntoConexion(d, 80, 80);
    EXPECT_EQ(orientationOf(d, frameOf(v)), u'V');
    EXPECT_EQ(orientationOf(d, frameOf(h)), u'H');
    EXPECT_EQ(orientationOf(d, dot), u'C');
    // A bare line belongs to no symbol group, so the result is a null character.
    EXPECT_TRUE(orientationOf(d, d.AddLine(0, 0, 1, 1)).isNull());
}

TEST_F(RoutingTest, AStraightConnectorEndingOnAVerticalElementLinesItUpUnderTheStart)
{
    const int top = symbol(16, 20, 10); // its output at (22.5, 25)
    const int below = symbol(16, 33, 50); // its input at (35.5, 50)
    const ConnectionRef start{frameOf(top), 5};
    const ConnectionRef end{frameOf(below), 3};
    // The connector is already straight at x = 22.5 while the lower symbol's input is still at
    // 35.5; UnirShapes then closes the gap by moving that symbol 13 to the left.
    const int line = optimizePath(d, start, end);
    EXPECT_EQ(points(line), (QList<QPointF>{{22.5, 25}, {22.5, 50}})) << "the final line is vertical";
    EXPECT_EQ(UnirShapes(d, start, end), LineUpRefusal::None);
    EXPECT_DOUBLE_EQ(d.ConnectionPointX(end.shape, 3), 22.5) << "its axis under the start's";
    EXPECT_DOUBLE_EQ(d.ConnectionPointY(end.shape, 3), 50);
}

TEST_F(RoutingTest, AHorizontalEndIsLevelledAndADotCannotBeTheEnd)
{
    const int left = symbol(15, 10, 20); // output at (25, 22.5)
    // Its input starts at (60, 33.5), so levelling lifts the symbol by 11.
    const int right = symbol(15, 60, 31);
    const ConnectionRef start{frameOf(left), 7};
    const ConnectionRef end{frameOf(right), 1};
    EXPECT_EQ(points(optimizePath(d, start, end)), (QList<QPointF>{{25, 22.5}, {60, 22.5}}));
    UnirShapes(d, start, end);
    EXPECT_DOUBLE_EQ(d.ConnectionPointY(end.shape, 1), 22.5);

    const int dot = PuntoConexion(d, 100, 100);
    // Read before the call, to show that a refusal leaves the dot in place.
    const double before = d.PointX(dot, 0);
    EXPECT_EQ(UnirShapes(d, start, {dot, 0}), LineUpRefusal::DotAsEnd);
    EXPECT_DOUBLE_EQ(d.PointX(dot, 0), before);
}

TEST_F(RoutingTest, FromATwoWaySwitchTheEndGoesOnBySwitchShift)
{
    struct Case {
        int startElement;
        int startPoint;
        int endElement;
        double expectedShift; // along the axis, after the line-up
    };
    // After the line-up the two frames are level along the axis; the switch's group reaches
    // half a unit beyond its frame (its contact circles), so d = 0,5.
    const Case cases[] = {
        {10, 8, 16, 2.5}, // ConmutadorV, its right output: x by d + 2
        {10, 2, 16, -2.5}, // its left output: x by d - 3
        {9, 6, 15, -2.5}, // ConmutadorH, its upper output: y by d - 3
        {9, 8, 15, 2.5}, // its lower output: y by d + 2
    };
    for (const Case& c : cases) {
        d.ClearLayer(kDrawingLayer);
        const int sw = symbol(c.startElement, 20, 20);
        const int other = symbol(c.endElement, 70, 70);
        const bool vertical = c.startElement == 10;
        // The input of a vertical element is point 3, that of a horizontal one is point 1.
        UnirShapes(d, {frameOf(sw), c.startPoint}, {frameOf(other), vertical ? 3 : 1});
        if (vertical)
            EXPECT_DOUBLE_EQ(d.PointX(frameOf(other), 0) - d.PointX(frameOf(sw), 0), c.expectedShift) << c.startPoint;
        else
            EXPECT_DOUBLE_EQ(d.PointY(frameOf(other), 0) - d.PointY(frameOf(sw), 0), c.expectedShift) << c.startPoint;
    }
}

} // namespace
