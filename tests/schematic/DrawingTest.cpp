/*
 * Checks a drawing's behaviour through its numbered calls: shapes, points, window, groups,
 * rotation, connection points, glue, layers, selection and fonts. Each test builds a new Drawing,
 * or gets one from its fixture, makes a few calls, and compares the values read back with numbers
 * worked out by hand. Small helpers place shapes and read points. expectRefused handles bad calls,
 * which must throw and leave the content as it was. Many tests run as a sequence in which each
 * step starts from the coordinates the step before left, so inserting or reordering a call changes
 * the numbers expected after it.
 */
#include "schematic/Drawing.h"

#include "errors/AppError.h"
#include "support/QtPrint.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// GoogleTest finds a PrintTo overload by the namespace of its argument, so this one has to stand
// outside any namespace, where QPointF is declared. Without it a failed comparison would not show
// readable coordinates.
inline void PrintTo(const QPointF& p, std::ostream* os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

namespace schematic {
// ConnectionRef belongs to schematic, so its printer must be in that namespace too; inside the
// unnamed namespace below, the lookup by argument type would not find it.
inline void PrintTo(const ConnectionRef& r, std::ostream* os)
{
    *os << "{shape " << r.shape << ", k " << r.point << '}';
}
} // namespace schematic

namespace {

using namespace schematic;

// Calls something that must be refused: an AppError with the drawing's number and a
// description, and the content exactly as it was.
void expectRefused(Drawing& d, const std::function<void()>& call, const char* what)
{
    // Adds the label to each failure reported from here, which is how a failing row is recognised
    // when many calls are checked in a loop.
    SCOPED_TRACE(what);
    // Has to be a copy taken before the call. A reference could show the content after the call
    // and the comparison at the end would prove nothing.
    const DrawingContent before = d.content();
    try {
        call();
        // Reached only if the call returned without throwing. The failure does not end the
        // function, so the content is still compared. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure of the test.
        ADD_FAILURE() << "accepted";
    } catch (const errors::AppError& e) {
        EXPECT_EQ(e.number(), kBadDrawingCall);
        EXPECT_FALSE(e.description().isEmpty());
    }
    // Comparing inside EXPECT_TRUE needs only operator== for the content; the failure message says
    // that something changed, not what.
    EXPECT_TRUE(d.content() == before) << "the content changed";
}

// Joins the two separate coordinate reads so that tests can compare whole points. QPointF's
// operator== allows for tiny rounding differences, unlike EXPECT_EQ on two doubles.
QPointF pointOf(const Drawing& d, int shape, int i)
{
    return {d.PointX(shape, i), d.PointY(shape, i)};
}

// QRectF does not sort the corners it is given. Comparing the result therefore also checks that
// point 0 is the top left corner and point 1 the bottom right, since swapped corners would give a
// negative width and height.
QRectF groupBox(const Drawing& d, int group)
{
    return QRectF(pointOf(d, group, 0), pointOf(d, group, 1));
}

// The callers give the least corner first, so points 0 and 1 are the top left and bottom right and
// the expected connection points can be read straight from the arguments.
int addRectangle(Drawing& d, double x1, double y1, double x2, double y2)
{
    const int r = d.AddShape(kRectangle);
    d.SetPoint(r, 0, x1, y1);
    d.SetPoint(r, 1, x2, y2);
    return r;
}

// A text has the single point 0. Font and anchor are left as AddShape gives them, which the font
// tests expect to be handle 0 and the centre anchor.
int addText(Drawing& d, double x, double y, const QString& text)
{
    const int t = d.AddShape(kText);
    d.SetPoint(t, 0, x, y);
    d.SetShapeText(t, text);
    return t;
}

// --- Numbering

TEST(Drawing, ShapesAreNumberedFromOneInTheOrderAddedAndNumbersAreNotGivenAgain)
{
    Drawing d;
    EXPECT_EQ(d.LastShapeNumber(), 0);
    EXPECT_EQ(d.AddShape(kGroup), 1);
    EXPECT_EQ(d.AddLine(0, 0, 1, 1), 2);
    // The arguments are the centre and the two half-axes: 10 - 4 and 10 - 2 give the corner (6,
    // 8), 10 + 4 and 10 + 2 give (14, 12).
    EXPECT_EQ(d.AddEllipse(10, 10, 4, 2), 3);
    EXPECT_EQ(d.AddDot(5, 5, 1), 4);
    d.DeleteShape(4);
    // The last number is that of the highest shape still there, so it falls from 4 to 3 here. It
    // must not be used to predict the next number, which is 5 because 4 was already given.
    EXPECT_EQ(d.LastShapeNumber(), 3);
    EXPECT_EQ(d.AddShape(kRectangle), 5);
    EXPECT_EQ(d.LastShapeNumber(), 5);
    EXPECT_FALSE(d.exists(4));

    EXPECT_EQ(d.ShapeKind(2), kLine);
    EXPECT_EQ(d.ShapeKind(3), kEllipse);
    // An ellipse keeps the corners of its box.
    EXPECT_EQ(pointOf(d, 3, 0), QPointF(6, 8));
    EXPECT_EQ(pointOf(d, 3, 1), QPointF(14, 12));
    EXPECT_EQ(d.PointCount(3), 2);
}

TEST(Drawing, PolylinePointsGrowWhenSetAtTheEnd)
{
    Drawing d;
    const int p = d.AddShape(kPolyline);
    EXPECT_EQ(d.PointCount(p), 0);
    d.SetPoint(p, 0, 1, 2);
    d.SetPoint(p, 1, 3, 4);
    d.SetPointX(p, 2, 7); // a new point: y from nothing
    d.SetPointY(p, 2, 9);
    EXPECT_EQ(d.PointCount(p), 3);
    EXPECT_EQ(pointOf(d, p, 2), QPointF(7, 9));
    d.SetPointX(p, 0, 10); // an existing point keeps its other coordinate
    EXPECT_EQ(pointOf(d, p, 0), QPointF(10, 2));
    // Beyond the end the points between take the same place.
    d.SetPoint(p, 5, 20, 30);
    // Three points were there, 0 to 2. Setting index 5 adds 3, 4 and 5 in one call, which makes
    // six.
    EXPECT_EQ(d.PointCount(p), 6);
    EXPECT_EQ(pointOf(d, p, 3), QPointF(20, 30));
    EXPECT_EQ(pointOf(d, p, 4), QPointF(20, 30));
}

// --- The window

TEST(DrawingWindow, ZoomShowsOneOverOnePlusFOfTheWindowAboutItsCentre)
{
    struct Case {
        double f;
        double x1, x2; // the window is square: y as x
    };
    // Each window is 200 / (1 + f) wide about 100. For f = 0.25 that is 160, so 20 to 180; for f =
    // -0.5 it is 400, so -100 to 300. A positive factor shows less of the drawing, a negative one
    // more.
    const Case cases[] = {
        {0.25, 20, 180},
        {0.5, 100 - 200.0 / 3, 100 + 200.0 / 3},
        {0.8, 100 - 100 / 1.8, 100 + 100 / 1.8},
        {-0.25, 100 - 400.0 / 3, 100 + 400.0 / 3},
        {-0.5, -100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        // A new drawing for each factor, because zooms compound and a shared one would carry the
        // previous window along.
        Drawing d;
        d.SetWindow(0, 0, 200, 200);
        d.ZoomBy(c.f);
        EXPECT_NEAR(d.WindowX1(), c.x1, 1e-9);
        EXPECT_NEAR(d.WindowY1(), c.x1, 1e-9);
        EXPECT_NEAR(d.WindowX2(), c.x2, 1e-9);
        EXPECT_NEAR(d.WindowY2(), c.x2, 1e-9);
    }
}

TEST(DrawingWindow, ZoomsCompoundAboutTheCentreOfAnyWindow)
{
    Drawing d;
    d.ZoomBy(0.25);
    d.ZoomBy(0.25); // 0.8 of 0.8
    // The window was never set, so it starts as 0 to 200. Two zooms leave 200 * 0.8 * 0.8 = 128
    // units, 64 on each side of 100.
    EXPECT_NEAR(d.WindowX1(), 100 - 64, 1e-9);
    EXPECT_NEAR(d.WindowX2(), 100 + 64, 1e-9);

    d.SetWindow(10, 20, 50, 100); // centre (30, 60)
    // A factor of 1 halves both sides about (30, 60): 40 by 80 becomes 20 by 40, that is 20 to 40
    // across and 40 to 80 down.
    d.ZoomBy(1);
    EXPECT_NEAR(d.WindowX1(), 20, 1e-9);
    EXPECT_NEAR(d.WindowY1(), 40, 1e-9);
    EXPECT_NEAR(d.WindowX2(), 40, 1e-9);
    EXPECT_NEAR(d.WindowY2(), 80, 1e-9);
    // The factor that undoes f is -f / (1 + f), not -f. For f = 1 that is -0.5, which divides by
    // 0.5 and so doubles both sides.
    d.ZoomBy(-0.5); // back again
    EXPECT_NEAR(d.WindowX1(), 10, 1e-9);
    EXPECT_NEAR(d.WindowY1(), 20, 1e-9);
    EXPECT_NEAR(d.WindowX2(), 50, 1e-9);
    EXPECT_NEAR(d.WindowY2(), 100, 1e-9);
}

TEST(DrawingWindow, ZoomFactorsOfMinusOneOrLessAreRefused)
{
    // At -1 the division by 1 + f has no result, and below it the window would turn inside out.
    // NaN compares false with everything, so a check written as f <= -1 would let it through; the
    // test has to be that f is greater than -1.
    for (double f : {-1.0, -1.5, -100.0, std::nan("")}) {
        Drawing d;
        d.SetWindow(0, 0, 200, 200);
        expectRefused(
            d, [&] { d.ZoomBy(f); }, "zoom");
        EXPECT_EQ(d.window(), (Window{0, 0, 200, 200}));
    }
}

TEST(DrawingWindow, TheFourBoundsAreReadAndWritten)
{
    Drawing d;
    EXPECT_EQ(d.window(), (Window{0, 0, 200, 200})); // where every surface starts
    QSignalSpy windowChanged(&d, &Drawing::windowChanged);
    d.SetWindow(10, 20, 30, 40);
    EXPECT_EQ(d.WindowX1(), 10);
    EXPECT_EQ(d.WindowY1(), 20);
    EXPECT_EQ(d.WindowX2(), 30);
    EXPECT_EQ(d.WindowY2(), 40);
    // The bounds are set one at a time, so the window must be valid after each call as well as at
    // the end. Here the lesser bounds move outwards first, then the greater ones.
    d.SetWindowX1(-5);
    d.SetWindowY1(-6);
    d.SetWindowX2(70);
    d.SetWindowY2(80);
    EXPECT_EQ(d.window(), (Window{-5, -6, 70, 80}));
    // One signal for SetWindow with its four values and one for each of the four single setters.
    // The spy was attached before the first of them.
    EXPECT_EQ(windowChanged.count(), 5);
    // A window without width or height shows nothing: refused.
    expectRefused(
        d, [&] { d.SetWindow(5, 0, 5, 10); }, "no width");
    // The upper bound Y1 is -6 by now, so this would leave a height of zero. A single setter is
    // held to the same rule as SetWindow.
    expectRefused(
        d, [&] { d.SetWindowY2(-6); }, "no height");
}

// --- Groups

class DrawingGroups : public ::testing::Test {
protected:
    // Runs again before each test of the fixture. The frame covers (10, 10)-(20, 30) and the line
    // (0, 50)-(40, 60), so the group's box starts as (0, 10)-(40, 60).
    DrawingGroups()
    {
        group = d.AddShape(kGroup);
        frame = addRectangle(d, 10, 10, 20, 30);
        line = d.AddLine(0, 50, 40, 60);
        d.AddToGroup(group, frame);
        d.AddToGroup(group, line);
    }
    Drawing d;
    int group = 0, frame = 0, line = 0;
};

TEST_F(DrawingGroups, AGroupsPointsAreItsMembersBoxKeptCurrent)
{
    EXPECT_EQ(d.PointCount(group), 2);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(0, 10), QPointF(40, 60)));
    // The line now runs from x = 100 to 140, so the frame alone sets the left edge at 10. The box
    // has to be worked out again from the members, not just widened.
    d.MoveBy(line, 100, 0);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(10, 10), QPointF(140, 60)));
    d.SetPoint(frame, 0, 5, -20);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(5, -20), QPointF(140, 60)));
    const int dot = d.AddDot(200, 200, 1);
    d.AddToGroup(group, dot);
    // The box ends at 200 and not 201: the dot counts by its centre, without its radius.
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(5, -20), QPointF(200, 200)));
    // Taking away the member that set the far corner must shrink the box again to what the other
    // two cover.
    d.DeleteShape(dot);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(5, -20), QPointF(140, 60)));
}

TEST_F(DrawingGroups, SettingAGroupsPointMovesTheGroupSoThatCornerLandsThere)
{
    // The whole group shifts by (100, 90), the way from the old corner to the new one. The frame's
    // corner goes from (10, 10) to (110, 100), and nothing changes size.
    d.SetPoint(group, 0, 100, 100); // from (0, 10)
    EXPECT_EQ(pointOf(d, frame, 0), QPointF(110, 100));
    EXPECT_EQ(pointOf(d, line, 0), QPointF(100, 140));
    d.SetPoint(group, 1, 40, 60); // the far corner, from (140, 150)
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(0, 10), QPointF(40, 60)));
    // Only x is given, so the shift is (20, 0) and y stays.
    d.SetPointX(group, 0, 20);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(20, 10), QPointF(60, 60)));
    // The bottom edge goes from 60 to 0, a shift of -60, which takes the top from 10 to -50 and
    // the frame's corner to (30, -50).
    d.SetPointY(group, 1, 0);
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(20, -50), QPointF(60, 0)));
    EXPECT_EQ(pointOf(d, frame, 0), QPointF(30, -50));
}

TEST_F(DrawingGroups, MembersKeepTheOrderAddedAndKnowTheirGroup)
{
    EXPECT_EQ(d.GroupMembers(group), (QList<int>{frame, line}));
    EXPECT_EQ(d.OwnerGroup(frame), group);
    // -1 stands for no group, both for the group itself and for a loose shape.
    EXPECT_EQ(d.OwnerGroup(group), -1);
    const int loose = d.AddLine(0, 0, 1, 1);
    EXPECT_EQ(d.OwnerGroup(loose), -1);
    d.AddToGroup(group, frame); // already there: stays first
    EXPECT_EQ(d.GroupMembers(group), (QList<int>{frame, line}));
    // With true the list leaves out shapes that are in a group, so the frame and the line are
    // missing from it.
    EXPECT_EQ(d.shapeNumbers(true), (QList<int>{group, loose}));
}

TEST_F(DrawingGroups, NestedGroupsMoveAndDeleteAsOne)
{
    const int outer = d.AddShape(kGroup);
    const int rect = addRectangle(d, 100, 100, 110, 110);
    d.AddToGroup(outer, group);
    d.AddToGroup(outer, rect);
    EXPECT_EQ(d.OwnerGroup(group), outer);
    EXPECT_EQ(d.outermost(frame), outer);
    EXPECT_EQ(groupBox(d, outer), QRectF(QPointF(0, 10), QPointF(110, 110)));

    // The frame is two levels down and must move once, from (10, 10) to (15, 5). The boxes of the
    // inner and outer groups follow from their members.
    d.MoveBy(outer, 5, -5);
    EXPECT_EQ(pointOf(d, frame, 0), QPointF(15, 5));
    EXPECT_EQ(pointOf(d, line, 1), QPointF(45, 55));
    EXPECT_EQ(pointOf(d, rect, 0), QPointF(105, 95));

    // A cycle is refused however deep.
    expectRefused(
        d, [&] { d.AddToGroup(group, outer); }, "outer into inner");
    expectRefused(
        d, [&] { d.AddToGroup(outer, outer); }, "into itself");
    // Makes the chain outer, group, inner. Comparing only the direct owner would miss this cycle;
    // the check has to reach through every level.
    const int inner = d.AddShape(kGroup);
    d.AddToGroup(group, inner);
    expectRefused(
        d, [&] { d.AddToGroup(inner, outer); }, "three levels");

    // Deletion goes down through all levels, and takes along the empty group as well as the
    // shapes.
    d.DeleteShape(outer);
    EXPECT_TRUE(d.shapeNumbers().isEmpty());
    EXPECT_FALSE(d.exists(frame));
    EXPECT_FALSE(d.exists(inner));
}

TEST_F(DrawingGroups, DeletingAMemberLeavesTheGroupWithTheOthers)
{
    d.DeleteShape(frame);
    EXPECT_EQ(d.GroupMembers(group), QList<int>{line});
    // Only the line is left, so the box is the line's own. Deleting works downwards: a member goes
    // without touching the group that held it.
    EXPECT_EQ(groupBox(d, group), QRectF(QPointF(0, 50), QPointF(40, 60)));
    EXPECT_TRUE(d.exists(group));
}

TEST_F(DrawingGroups, AShapeMovedIntoAnotherGroupLeavesItsFirst)
{
    const int other = d.AddShape(kGroup);
    // A shape has at most one owner, so adding it here also takes it out of the first group.
    // Otherwise a move of either group would shift it.
    d.AddToGroup(other, line);
    EXPECT_EQ(d.GroupMembers(group), QList<int>{frame});
    EXPECT_EQ(d.GroupMembers(other), QList<int>{line});
    EXPECT_EQ(d.OwnerGroup(line), other);
}

// --- Turning and mirroring

TEST(DrawingGeometry, RotateTurnsCounterClockwiseAsSeen)
{
    // With y growing downwards, an offset (dx, dy) turned by a goes to (dx cos a + dy sin a, dy
    // cos a - dx sin a). For (10, 0) and 90 degrees that is (0, -10), which is up on the screen.
    struct Case {
        double degrees;
        QPointF end; // of (10, 0) turned about (0, 0)
    };
    // y grows downwards: a point to the right of the centre goes up.
    const Case cases[] = {{90, {0, -10}}, {180, {-10, 0}}, {270, {0, 10}}, {-90, {0, 10}}, {360, {10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Drawing d;
        const int l = d.AddLine(0, 0, 10, 0);
        d.Rotate(l, c.degrees, 0, 0);
        EXPECT_EQ(pointOf(d, l, 1), c.end); // quarter turns exact
        EXPECT_EQ(pointOf(d, l, 0), QPointF(0, 0));
    }
    Drawing d;
    const int l = d.AddLine(10, 0, 20, 0);
    d.Rotate(l, 45, 0, 0);
    EXPECT_NEAR(d.PointX(l, 0), 10 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(d.PointY(l, 0), -10 / std::sqrt(2.0), 1e-12);
    // Turning forth and back about the same centre must cancel, so the far end is still where the
    // 45 degree turn left it. The tolerance is wider because rounding adds up over three turns.
    d.Rotate(l, 30, 50, 50);
    d.Rotate(l, -30, 50, 50);
    EXPECT_NEAR(d.PointX(l, 1), 20 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(d.PointY(l, 1), -20 / std::sqrt(2.0), 1e-9);
}

TEST(DrawingGeometry, RectanglesStayUprightAndTextsTurnTheirAngle)
{
    Drawing d;
    const int r = addRectangle(d, 0, 0, 10, 4);
    // The corner (10, 4) goes to (4, -10) while (0, 0) stays. The box over the two is (0, -10)-(4,
    // 0), and its corners are stored least first again, so point 0 is not the corner it was
    // before.
    d.Rotate(r, 90, 0, 0);
    EXPECT_EQ(pointOf(d, r, 0), QPointF(0, -10));
    EXPECT_EQ(pointOf(d, r, 1), QPointF(4, 0));

    const int t = addText(d, 10, 5, QStringLiteral("WH"));
    d.Rotate(t, 90, 10, 5); // about its own point: stays, turns
    EXPECT_EQ(pointOf(d, t, 0), QPointF(10, 5));
    EXPECT_EQ(d.shape(t).angle, 90);
    // A text's point turns about the centre and its angle grows by the same amount: (10, 5) lies
    // 10 to the right of (0, 5) and so ends 10 above it, with 90 + 90 = 180 degrees.
    d.Rotate(t, 90, 0, 5);
    EXPECT_EQ(pointOf(d, t, 0), QPointF(0, -5));
    EXPECT_EQ(d.shape(t).angle, 180);
    d.Rotate(t, -180, 0, 5);
    EXPECT_EQ(d.shape(t).angle, 0);
    // A turned text's box lies across: a word turned a quarter is taller than wide.
    d.Rotate(t, 90, 0, 0);
    const QRectF b = d.box(t);
    EXPECT_GT(b.height(), b.width());
}

TEST(DrawingGeometry, MirrorFlipsAboutEitherAxis)
{
    Drawing d;
    const int l = d.AddLine(10, 5, 20, 8);
    // Axis 0 flips x and takes only the x of the given point: x becomes 2 * 0 - x.
    d.Mirror(l, 0, 0, 0);
    EXPECT_EQ(pointOf(d, l, 0), QPointF(-10, 5));
    EXPECT_EQ(pointOf(d, l, 1), QPointF(-20, 8));
    // Axis 1 flips y about the given y: 2 * 10 - 5 = 15 and 2 * 10 - 8 = 12, while x stays.
    d.Mirror(l, 1, 0, 10);
    EXPECT_EQ(pointOf(d, l, 0), QPointF(-10, 15));
    EXPECT_EQ(pointOf(d, l, 1), QPointF(-20, 12));

    // A rectangle keeps its least corner first.
    const int r = addRectangle(d, 0, 0, 10, 4);
    // About x = 20 the edges 0 and 10 go to 40 and 30. They change places, so the corners must be
    // sorted again to give (30, 0) and (40, 4).
    d.Mirror(r, 0, 20, 0);
    EXPECT_EQ(pointOf(d, r, 0), QPointF(30, 0));
    EXPECT_EQ(pointOf(d, r, 1), QPointF(40, 4));

    expectRefused(
        d, [&] { d.Mirror(l, 2, 0, 0); }, "axis 2");
}

TEST(DrawingGeometry, MovingOrTurningAGroupMovesEveryMember)
{
    Drawing d;
    const int g = d.AddShape(kGroup);
    const int p = d.AddShape(kPolygon);
    d.SetPoint(p, 0, 0, 0);
    d.SetPoint(p, 1, 10, 0);
    d.SetPoint(p, 2, 0, 10);
    const int t = addText(d, 5, 5, QStringLiteral("R"));
    d.AddToGroup(g, p);
    d.AddToGroup(g, t);
    d.MoveBy(g, 3, 4);
    EXPECT_EQ(pointOf(d, p, 1), QPointF(13, 4));
    EXPECT_EQ(pointOf(d, t, 0), QPointF(8, 9));
    // The centre is where the move left the polygon's first point. (13, 4) lies 10 to its right
    // and goes up to (3, -6); (3, 14) lies 10 below and goes right to (13, 4). The text also takes
    // on the angle.
    d.Rotate(g, 90, 3, 4);
    EXPECT_EQ(pointOf(d, p, 1), QPointF(3, -6));
    EXPECT_EQ(pointOf(d, p, 2), QPointF(13, 4));
    EXPECT_EQ(d.shape(t).angle, 90);
    d.Mirror(g, 0, 0, 0);
    EXPECT_EQ(pointOf(d, p, 1), QPointF(-3, -6));
}

// --- Connection points

TEST(DrawingConnectionPoints, NineOnTheBoxColumnTimesThreePlusRow)
{
    Drawing d;
    const int r = addRectangle(d, 10, 20, 40, 80);
    // Its first point is the bottom right corner. Expecting the same places as for the rectangle
    // shows that the numbering goes by the box and not by the order of the points.
    const int l = d.AddLine(40, 80, 10, 20); // the same box, ends the other way round
    const double xs[] = {10, 25, 40};
    const double ys[] = {20, 50, 80};
    for (int shape : {r, l}) {
        for (int k = 0; k < kConnectionPoints; ++k) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " k " << k);
            // The column is k / 3 and the row k % 3. For k = 5 that is column 1, row 2: (25, 80),
            // the bottom centre.
            EXPECT_EQ(d.ConnectionPointX(shape, k), xs[k / 3]);
            EXPECT_EQ(d.ConnectionPointY(shape, k), ys[k % 3]);
            EXPECT_TRUE(d.connectionPointEnabled(shape, k));
        }
    }
    d.DisableConnectionPoint(r, 4);
    EXPECT_FALSE(d.connectionPointEnabled(r, 4));
    EXPECT_TRUE(d.connectionPointEnabled(r, 3));
    EXPECT_EQ(d.ConnectionPointX(r, 4), 25); // still has its place
    d.EnableConnectionPoint(r, 4);
    EXPECT_TRUE(d.connectionPointEnabled(r, 4));
}

TEST(DrawingConnectionPoints, NearestSkipsDisabledPointsTextsGroupsLaterMembersAndSkipped)
{
    Drawing d; // pick radius about 3.6 at the start
    const int r = addRectangle(d, 0, 0, 20, 20);
    // Point 6 is the top right corner (20, 0), about 1.4 units away.
    EXPECT_EQ(d.NearestConnectionPoint(21, 1), (ConnectionRef{r, 6}));
    d.DisableConnectionPoint(r, 6);
    // The next nearest point is 7 at (20, 10), about 9 units away and beyond the pick radius, so
    // the answer is nothing and not a farther point.
    EXPECT_EQ(d.NearestConnectionPoint(21, 1), std::nullopt);
    EXPECT_EQ(d.NearestConnectionPoint(21, 9), (ConnectionRef{r, 7}));
    // The last argument lists shapes to pass over; without the rectangle nothing is left in reach.
    EXPECT_EQ(d.NearestConnectionPoint(21, 9, {r}), std::nullopt);

    // A text offers none, nor does a group of its own.
    const int t = addText(d, 100, 100, QStringLiteral("Texto"));
    EXPECT_EQ(d.NearestConnectionPoint(d.ConnectionPointX(t, 4), d.ConnectionPointY(t, 4)), std::nullopt);

    // Inside a group: its first member and its end markers; not its other members.
    const int g = d.AddShape(kGroup);
    const int frame = addRectangle(d, 50, 0, 55, 15);
    const int wire = d.AddLine(57, 0, 57, 15);
    const int marker = d.AddShape(kEndMarker);
    // This point lies 15 units from the frame's nearest corner, so only the marker can answer
    // there. All its nine connection points coincide, and the lowest, 0, is the one reported.
    d.SetPoint(marker, 0, 70, 15);
    d.AddToGroup(g, frame);
    d.AddToGroup(g, wire);
    d.AddToGroup(g, marker);
    EXPECT_EQ(d.NearestConnectionPoint(55, 0), (ConnectionRef{frame, 6}));
    // The wire's own points are nearer, but it is not the first member.
    EXPECT_EQ(d.NearestConnectionPoint(57, 0), (ConnectionRef{frame, 6}));
    EXPECT_EQ(d.NearestConnectionPoint(57, 7.5), (ConnectionRef{frame, 7}));
    EXPECT_EQ(d.NearestConnectionPoint(70, 15), (ConnectionRef{marker, 0}));
    // The same wire outside the group offers its points.
    const int loose = d.AddLine(60, 30, 60, 45);
    // Its box has no width: its columns are one, and the lower k wins the tie.
    EXPECT_EQ(d.NearestConnectionPoint(60, 37), (ConnectionRef{loose, 1}));
    // A symbol inside another group keeps its frame's points: the frame is still the
    // first member of its own group.
    const int outer = d.AddShape(kGroup);
    // Another rectangle goes in first, so the frame is not the first member of the outermost
    // group. The search has to ask the group that directly holds a shape.
    d.AddToGroup(outer, addRectangle(d, 150, 150, 160, 160));
    d.AddToGroup(outer, g);
    EXPECT_EQ(d.NearestConnectionPoint(55, 0), (ConnectionRef{frame, 6}));
}

TEST(DrawingConnectionPoints, OnATieTheLowerShapeNumberWins)
{
    Drawing d;
    const int first = addRectangle(d, 0, 0, 10, 10);
    const int second = addRectangle(d, 10, 0, 20, 10); // its k = 0 is first's k = 6
    EXPECT_EQ(d.NearestConnectionPoint(10, 0), (ConnectionRef{first, 6}));
    EXPECT_EQ(d.NearestConnectionPoint(10, 0, {first}), (ConnectionRef{second, 0}));
    // Both corners at (10, 0) are 0.5 away, so this is still a tie and the lower shape number
    // decides.
    EXPECT_EQ(d.NearestConnectionPoint(10.5, 0), (ConnectionRef{first, 6}));
    // Nearer wins over lower.
    const int third = addRectangle(d, 10.4, 0.1, 30, 10);
    // The third rectangle's corner (10.4, 0.1) is about 0.14 away against 0.5 for the others, so
    // distance is compared before shape number.
    EXPECT_EQ(d.NearestConnectionPoint(10.5, 0), (ConnectionRef{third, 0}));
}

TEST(DrawingConnectionPoints, ThePickRadiusIsTheSamePixelsAtEveryZoom)
{
    Drawing d;
    // The pictures' size by default: 439 pixels for 200 units.
    EXPECT_NEAR(d.pickRadius(), kPickRadiusPixels / (439.0 / 200), 1e-12);
    // The radius is fixed in pixels and divided by the scale to get units. 400 pixels over 200
    // units is a scale of 2.
    d.setViewportSize(QSize(400, 400)); // 2 pixels a unit
    EXPECT_DOUBLE_EQ(d.scale(), 2);
    EXPECT_DOUBLE_EQ(d.pickRadius(), kPickRadiusPixels / 2);
    const int r = addRectangle(d, 100, 100, 120, 120);

    struct Case {
        double pixels; // from connection point 0, straight to the left
        bool found;
    };
    // The values lie just inside and just outside the limit of 8 pixels, which is the same at
    // every zoom.
    const Case cases[] = {{6, true}, {7.9, true}, {8.1, false}, {12, false}};
    for (const double zoom : {1.0, 2.0, 4.0}) {
        // Starts each pass from the full window, because the zoom of the pass before would
        // otherwise multiply with this one.
        d.SetWindow(0, 0, 200, 200);
        if (zoom > 1)
            d.ZoomBy(zoom - 1); // 200 %: ZoomBy(1)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " pixels " << c.pixels);
            // Turns pixels into units at the current zoom. At zoom 4 the window is 50 units wide
            // and the scale 8, so 8 pixels are a single unit.
            const double units = c.pixels / d.scale();
            const auto found = d.NearestConnectionPoint(100 - units, 100);
            EXPECT_EQ(found.has_value(), c.found);
            if (c.found) {
                EXPECT_EQ(*found, (ConnectionRef{r, 0}));
            }
        }
    }
    // A smaller view: the same units are more pixels.
    d.SetWindow(0, 0, 200, 200);
    // The window is square and the view is not: 200 / 200 gives 1 and 100 / 200 gives 0.5. The
    // smaller ratio is the scale, so the radius becomes 8 / 0.5 = 16 units.
    d.setViewportSize(QSize(200, 100)); // 0.5 pixels a unit
    EXPECT_DOUBLE_EQ(d.pickRadius(), 16);
    EXPECT_TRUE(d.NearestConnectionPoint(100 - 15, 100).has_value());
    // A scale taken from an empty view would be zero and the pick radius could not be worked out,
    // so the last real size stays in force.
    d.setViewportSize(QSize(0, 0)); // no size: kept as it was
    EXPECT_EQ(d.viewportSize(), QSize(200, 100));
}

TEST(DrawingConnectionPoints, AShapeWithoutPointsOffersNone)
{
    Drawing d;
    // Its corner is about 2.8 units from the origin, within the starting radius of about 3.6. An
    // unplaced shape treated as a box at (0, 0) would be nearer and win, which is what this test
    // would catch.
    const int placed = addRectangle(d, 2, 2, 4, 4);
    d.AddShape(kLine); // not placed yet
    d.AddShape(kPolygon);
    EXPECT_EQ(d.NearestConnectionPoint(0, 0), (ConnectionRef{placed, 0}));
}

// --- Glue

class DrawingGlue : public ::testing::Test {
protected:
    // The connector starts unglued and away from the target, so any end found on the target was
    // put there by GlueEnd.
    DrawingGlue()
    {
        target = addRectangle(d, 10, 10, 20, 20);
        connector = d.AddLine(0, 0, 5, 5);
    }
    Drawing d;
    int target = 0, connector = 0;
};

TEST_F(DrawingGlue, AGluedEndGoesToThePointAndFollowsIt)
{
    d.GlueEnd(connector, 1, target, 3); // top centre
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(15, 10));
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(0, 0));
    d.MoveBy(target, 5, 0);
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(20, 10));
    // Reshaping the target counts as well as moving it. The top centre is worked out from the new
    // box: (15 + 35) / 2 = 25.
    d.SetPoint(target, 1, 35, 40); // box (15,10)-(35,40)
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(25, 10));
    // The glue holds a connection point number and not a spot on the shape. After the turn, point
    // 3 is the top centre of the new box, wherever the old top edge went.
    d.Rotate(target, 90, 15, 10); // box (15,-10)-(45,10): its top centre (30,-10)
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(30, -10));

    d.GlueEnd(connector, 0, target, 5); // bottom centre
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(30, 10));
    d.MoveBy(target, 0, 100);
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(30, 110));
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(30, 90));
}

TEST_F(DrawingGlue, AnEndGluedToASymbolsFrameFollowsTheSymbol)
{
    const int group = d.AddShape(kGroup);
    const int frame = addRectangle(d, 50, 50, 55, 65);
    const int wire = d.AddLine(52.5, 50, 52.5, 65);
    d.AddToGroup(group, frame);
    d.AddToGroup(group, wire);
    // The glue names the frame and not the group, so moving the group must reach connectors glued
    // to its members.
    d.GlueEnd(connector, 0, frame, 5); // the output (52.5, 65)
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(52.5, 65));
    d.MoveBy(group, 10, 10);
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(62.5, 75));
    // The group's corner was at (60, 60) after the move, so the shift is (-60, 40) and takes the
    // end from (62.5, 75) to (2.5, 115).
    d.SetPoint(group, 0, 0, 100); // the symbol placed elsewhere
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(2.5, 115));
    d.Rotate(group, 90, 0, 100); // frame (0,95)-(15,100): its centre column, bottom row
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(7.5, 100));

    // A group of groups, as a symbol inside a selection's group.
    const int outer = d.AddShape(kGroup);
    d.AddToGroup(outer, group);
    d.MoveBy(outer, -7.5, 0);
    EXPECT_EQ(pointOf(d, connector, 0), QPointF(0, 100));
}

TEST_F(DrawingGlue, AnUngluedEndStaysWhereItIs)
{
    d.GlueEnd(connector, 1, target, 0);
    // Shape 0 as the target means no glue. The end keeps the place that the glue gave it, the
    // target's corner (10, 10), and does not go back to (5, 5).
    d.GlueEnd(connector, 1, 0, 0);
    EXPECT_EQ(d.shape(connector).glue[1], Glue{});
    d.MoveBy(target, 50, 50);
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(10, 10));
}

TEST_F(DrawingGlue, DeletingTheShapeLeavesTheEndWhereItIs)
{
    d.GlueEnd(connector, 1, target, 8);
    // The glue must be cleared along with the shape, or the connector would go on naming a number
    // that no longer exists.
    d.DeleteShape(target);
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(20, 20));
    EXPECT_EQ(d.shape(connector).glue[1], Glue{});
    // Nothing else moves it any more.
    const int other = addRectangle(d, 0, 0, 1, 1);
    d.MoveBy(other, 3, 3);
    EXPECT_EQ(pointOf(d, connector, 1), QPointF(20, 20));
    d.DeleteShape(connector);
    d.MoveBy(other, 3, 3); // no connector left to follow
}

TEST_F(DrawingGlue, APolylinesLastEndIsItsLastPoint)
{
    const int p = d.AddShape(kPolyline);
    d.SetPoint(p, 0, 0, 0);
    d.SetPoint(p, 1, 0, 30);
    d.SetPoint(p, 2, 30, 30);
    // End 1 means the last point, here index 2. The point with index 1 is a bend and must stay at
    // (0, 30).
    d.GlueEnd(p, 1, target, 7); // right centre
    EXPECT_EQ(pointOf(d, p, 2), QPointF(20, 15));
    EXPECT_EQ(pointOf(d, p, 1), QPointF(0, 30));
}

TEST_F(DrawingGlue, AnEndGluedToAConnectorFollowsItWhenThatConnectorFollows)
{
    // The lower number glued to the higher, which is glued to the rectangle.
    const int branch = d.AddLine(100, 100, 90, 90);
    // The branch gets the lower number on purpose for this case. One pass over the connectors by
    // number would place it before the trunk had moved and leave it one step behind.
    const int trunk = d.AddLine(50, 50, 60, 60);
    d.GlueEnd(trunk, 0, target, 5); // (15, 20)
    d.GlueEnd(branch, 1, trunk, 8); // trunk's far corner, (60, 60)
    EXPECT_EQ(pointOf(d, branch, 1), QPointF(60, 60));
    d.MoveBy(target, 0, 10); // trunk (15, 30)-(60, 60): the corner stays
    EXPECT_EQ(pointOf(d, branch, 1), QPointF(60, 60));
    // Connection point 8 belongs to the trunk's box, (60, 30)-(115, 60), and so lies at (115, 60),
    // where neither end of the trunk is. The branch can only be placed once the trunk has its new
    // shape.
    d.MoveBy(target, 100, 0); // trunk (115, 30)-(60, 60): the corner is (115, 60)
    EXPECT_EQ(pointOf(d, trunk, 0), QPointF(115, 30));
    EXPECT_EQ(pointOf(d, branch, 1), QPointF(115, 60));
}

// --- Layers

TEST(DrawingLayers, AHiddenCopyUndoesAChange)
{
    Drawing d;
    const int r = addRectangle(d, 0, 0, 10, 10);
    const int l = d.AddLine(20, 20, 30, 30);
    const int c = d.AddLine(50, 50, 60, 60);
    d.GlueEnd(c, 0, r, 8);
    d.SetShapeName(l, QStringLiteral("Cable"));
    // A copy of the layer, kept outside the drawing as the state that the later calls must bring
    // back.
    const Layer before = d.content().layers.at(kDrawingLayer);

    const int undo = d.AddLayer(QStringLiteral("Deshacer"));
    EXPECT_EQ(undo, 2);
    EXPECT_EQ(d.LayerFlags(undo), kLayerShownAndEditable);
    d.CopyLayer(kDrawingLayer, undo);
    d.SetLayerFlags(undo, 0);
    EXPECT_EQ(d.LayerFlags(undo), 0);
    EXPECT_EQ(d.content().layers.at(undo).shapes, before.shapes);

    // The change: a move, a deletion, an unglue and a new shape.
    d.MoveBy(r, 100, 0);
    d.DeleteShape(l);
    d.GlueEnd(c, 0, 0, 0);
    const int added = d.AddDot(1, 1, 1);
    // Selects a shape that the copied layer does not hold, so that restoring has to drop it from
    // the selection too.
    d.SelectShape(added, false);

    d.CopyLayer(undo, kDrawingLayer);
    // Slots are indexed by shape number and slot 0 counts, hence added + 1. The layer keeps its
    // length although the copy held fewer shapes; the slot of the added shape is just empty.
    EXPECT_EQ(d.content().layers.at(kDrawingLayer).shapes.size(), size_t(added + 1));
    for (int n : {r, l, c})
        EXPECT_EQ(d.shape(n), *before.shapes[size_t(n)]) << n;
    EXPECT_EQ(d.ShapeName(l), QStringLiteral("Cable"));
    EXPECT_FALSE(d.exists(added));
    EXPECT_TRUE(d.Selection().isEmpty());
    // The number given in between is not given again, and the glue holds again.
    EXPECT_GT(d.AddShape(kLine), added);
    // The end lands on (11, 11), which is corner (10, 10) plus the move. That holds only if both
    // the rectangle's old place and the glue came back.
    d.MoveBy(r, 1, 1);
    EXPECT_EQ(pointOf(d, c, 0), QPointF(11, 11));
}

TEST(DrawingLayers, ClearLayerEmptiesItAndNumbersGoOn)
{
    Drawing d;
    d.AddLine(0, 0, 1, 1);
    const int last = d.AddLine(0, 0, 1, 1);
    d.SelectAll();
    d.ClearLayer(kDrawingLayer);
    EXPECT_TRUE(d.shapeNumbers().isEmpty());
    // No shape is left, so the last number is 0, yet the next shape gets last + 1. Clearing does
    // not start the numbering again.
    EXPECT_EQ(d.LastShapeNumber(), 0);
    EXPECT_TRUE(d.Selection().isEmpty());
    EXPECT_EQ(d.AddShape(kRectangle), last + 1);

    const int other = d.AddLayer(QStringLiteral("Otra"));
    d.CopyLayer(kDrawingLayer, other);
    d.ClearLayer(other);
    EXPECT_EQ(d.shapeNumbers(), QList<int>{last + 1}); // the drawing keeps its own
    // Passes for an empty list as well as for slots without a shape. begin and end come from
    // separate calls, so content() must give access to the same object each time.
    EXPECT_TRUE(std::none_of(d.content().layers.at(other).shapes.begin(), d.content().layers.at(other).shapes.end(),
        [](const auto& s) { return s.has_value(); }));
}

TEST(DrawingLayers, CopyingIntoALayerReplacesWhatItHeld)
{
    Drawing d;
    const int a = d.AddLine(0, 0, 1, 1);
    const int copy = d.AddLayer(QStringLiteral("Copia"));
    d.CopyLayer(kDrawingLayer, copy);
    // The first copy already holds this shape. The second copy must empty its slot, so copying
    // replaces the layer and does not merge into it.
    d.DeleteShape(a);
    const int b = d.AddLine(2, 2, 3, 3);
    d.CopyLayer(kDrawingLayer, copy);
    const auto& shapes = d.content().layers.at(copy).shapes;
    // Stops the test here if the size is wrong, because the next lines index the slots directly.
    ASSERT_EQ(shapes.size(), size_t(b + 1));
    EXPECT_FALSE(shapes[size_t(a)].has_value());
    EXPECT_TRUE(shapes[size_t(b)].has_value());
    // Emptying the target before reading the source would lose everything when both are the same
    // layer.
    d.CopyLayer(copy, copy); // onto itself: nothing to do
    EXPECT_EQ(d.content().layers.at(copy).shapes.size(), size_t(b + 1));
}

TEST(DrawingLayers, TheDrawingsLayerCannotBeDeletedOthersCan)
{
    Drawing d;
    EXPECT_EQ(d.LayerFlags(kDrawingLayer), kLayerShownAndEditable);
    expectRefused(
        d, [&] { d.DeleteLayer(kDrawingLayer); }, "layer 1");
    const int two = d.AddLayer(QStringLiteral("Dos"));
    const int three = d.AddLayer(QStringLiteral("Tres"));
    EXPECT_EQ(three, two + 1);
    // Deleting leaves a gap: the later layer keeps its number and the deleted one is refused
    // wherever it is named.
    d.DeleteLayer(two);
    EXPECT_FALSE(d.layerExists(two));
    EXPECT_TRUE(d.layerExists(three));
    expectRefused(
        d, [&] { d.LayerFlags(two); }, "flags of a deleted layer");
    expectRefused(
        d, [&] { d.DeleteLayer(two); }, "deleted twice");
    expectRefused(
        d, [&] { d.CopyLayer(kDrawingLayer, two); }, "copy into a deleted layer");
    expectRefused(
        d, [&] { d.CopyLayer(two, kDrawingLayer); }, "copy from a deleted layer");
    expectRefused(
        d, [&] { d.ClearLayer(two); }, "clear a deleted layer");
}

// --- Selection and signals

TEST(DrawingSelection, SelectingAddsOrReplacesAndSignalsKindAndNumber)
{
    Drawing d;
    QSignalSpy added(&d, &Drawing::ShapeNumberAdded);
    const int r = d.AddShape(kRectangle);
    const int l = d.AddLine(0, 0, 1, 1);
    const int e = d.AddEllipse(0, 0, 1, 1);
    const int dot = d.AddDot(0, 0, 1);
    // Must stop the test on a wrong count, since the loop below reads four entries from the spy.
    ASSERT_EQ(added.count(), 4);
    const std::pair<int, int> expected[] = {{kRectangle, r}, {kLine, l}, {kEllipse, e}, {kDot, dot}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(added[i][0].toInt(), expected[i].first);
        EXPECT_EQ(added[i][1].toInt(), expected[i].second);
    }

    QSignalSpy selected(&d, &Drawing::ShapeNumberSelected);
    // The second argument chooses: false replaces the selection, true adds to it.
    d.SelectShape(r, false);
    d.SelectShape(l, true);
    EXPECT_EQ(d.Selection(), (QList<int>{r, l}));
    d.SelectShape(r, true); // already there: once
    EXPECT_EQ(d.Selection(), (QList<int>{r, l}));
    d.SelectShape(e, false);
    EXPECT_EQ(d.Selection(), QList<int>{e});
    // Four calls give four signals. Selecting the rectangle again counts, although the list does
    // not change.
    ASSERT_EQ(selected.count(), 4);
    EXPECT_EQ(selected[1][0].toInt(), kLine);
    EXPECT_EQ(selected[1][1].toInt(), l);
    EXPECT_EQ(selected[3][0].toInt(), kEllipse);
    EXPECT_EQ(selected[3][1].toInt(), e);

    d.ClearSelection();
    EXPECT_TRUE(d.Selection().isEmpty());
    expectRefused(
        d, [&] { d.SelectShape(99, false); }, "select a missing shape");
    // Neither clearing the selection nor the refused call may announce a selected shape.
    EXPECT_EQ(selected.count(), 4);
}

TEST(DrawingSelection, SelectAllTakesTopLevelShapesAndDeleteSelectionDeletesThem)
{
    Drawing d;
    const int g = d.AddShape(kGroup);
    const int member = d.AddLine(0, 0, 1, 1);
    d.AddToGroup(g, member);
    const int loose = d.AddLine(5, 5, 6, 6);
    const int kept = d.AddLine(7, 7, 8, 8);
    // The member is left out because its group stands for it.
    d.SelectAll();
    EXPECT_EQ(d.Selection(), (QList<int>{g, loose, kept}));
    d.SelectShape(g, false);
    d.SelectShape(loose, true);
    QSignalSpy selectionChanged(&d, &Drawing::selectionChanged);
    // Deleting the group also deletes its member, though the member was not selected, so only the
    // third line remains.
    d.DeleteSelection();
    EXPECT_EQ(d.shapeNumbers(), QList<int>{kept});
    EXPECT_TRUE(d.Selection().isEmpty());
    // Only a lower bound, so one signal for the whole deletion or one for each shape would both
    // pass.
    EXPECT_GE(selectionChanged.count(), 1);
    // A deleted shape leaves the selection, and says so; an unselected one does not.
    const int other = d.AddLine(0, 0, 2, 2);
    d.SelectShape(kept, false);
    selectionChanged.clear();
    d.DeleteShape(other);
    EXPECT_EQ(selectionChanged.count(), 0);
    d.DeleteShape(kept);
    EXPECT_TRUE(d.Selection().isEmpty());
    EXPECT_EQ(selectionChanged.count(), 1);
}

// --- Bad calls

TEST(DrawingBadCalls, AreRefusedAndChangeNothing)
{
    Drawing d;
    const int r = addRectangle(d, 0, 0, 10, 10);
    const int l = d.AddLine(0, 0, 5, 5);
    const int t = addText(d, 0, 0, QStringLiteral("A"));
    const int g = d.AddShape(kGroup);
    // Higher than any number given in this test, so it names no shape in any row.
    const int missing = 99;
    struct Case {
        const char* what;
        // Captures the drawing and the numbers by reference, so the call acts on the drawing above
        // when expectRefused runs it, not while the table is built.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"move a missing shape", [&] { d.MoveBy(missing, 1, 1); }},
        {"shape 0", [&] { d.SetShapeName(0, QStringLiteral("x")); }},
        {"read a missing shape", [&] { d.PointX(missing, 0); }},
        {"delete a missing shape", [&] { d.DeleteShape(missing); }},
        {"kind of a missing shape", [&] { d.ShapeKind(-1); }},
        {"point 2 of a rectangle", [&] { d.SetPoint(r, 2, 1, 1); }},
        {"point 2 of a line", [&] { d.SetPointX(l, 2, 1); }},
        {"point 1 of a text", [&] { d.SetPoint(t, 1, 1, 1); }},
        {"point -1", [&] { d.SetPoint(r, -1, 1, 1); }},
        {"point 2 of a group", [&] { d.SetPoint(g, 2, 1, 1); }},
        {"read point 5 of a line", [&] { d.PointY(l, 5); }},
        {"unknown kind 2", [&] { d.AddShape(2); }},
        {"unknown kind 0", [&] { d.AddShape(0); }},
        {"unknown kind 19", [&] { d.AddShape(19); }},
        {"font without style", [&] { d.AddFont(QStringLiteral("Arial, 4")); }},
        {"font of size 0", [&] { d.AddFont(QStringLiteral("Arial, 0, N")); }},
        {"font of a size not a number", [&] { d.AddFont(QStringLiteral("Arial, grande, N")); }},
        {"font of an unknown style", [&] { d.AddFont(QStringLiteral("Arial, 4, X")); }},
        {"font without a name", [&] { d.AddFont(QStringLiteral(", 4, N")); }},
        {"empty font", [&] { d.AddFont(QString()); }},
        {"a text font that does not exist", [&] { d.SetTextFont(t, 5); }},
        {"anchor 3", [&] { d.SetTextAnchor(t, 3); }},
        {"anchor -1", [&] { d.SetTextAnchor(t, -1); }},
        {"line style 4", [&] { d.SetLineStyle(l, 4); }},
        {"connection point 9", [&] { d.DisableConnectionPoint(r, 9); }},
        {"connection point -1", [&] { d.ConnectionPointX(r, -1); }},
        {"glue to connection point 9", [&] { d.GlueEnd(l, 0, r, 9); }},
        {"glue of a rectangle", [&] { d.GlueEnd(r, 0, l, 0); }},
        {"glue of a text", [&] { d.GlueEnd(t, 0, r, 0); }},
        {"glue of end 2", [&] { d.GlueEnd(l, 2, r, 0); }},
        {"glue to a missing shape", [&] { d.GlueEnd(l, 0, missing, 0); }},
        {"glue to itself", [&] { d.GlueEnd(l, 0, l, 0); }},
        {"add to a non-group", [&] { d.AddToGroup(r, l); }},
        {"add a missing shape to a group", [&] { d.AddToGroup(g, missing); }},
        {"members of a non-group", [&] { d.GroupMembers(r); }},
        {"grid of spacing 0", [&] { d.SetGrid(0, qRgb(0, 0, 0)); }},
        {"grid mode 3", [&] { d.SetGridMode(3); }},
        {"turn by infinity", [&] { d.Rotate(r, INFINITY, 0, 0); }},
        {"layer 7", [&] { d.SetLayerFlags(7, 0); }},
    };
    // All rows share one drawing. That works because each refused call must leave the content as
    // it was, so no row can disturb the next.
    for (const Case& c : cases)
        expectRefused(d, c.call, c.what);
}

// --- Fonts

TEST(DrawingFonts, AddFontGivesHandlesFromOneAndTheSameHandleForTheSameFont)
{
    Drawing d;
    EXPECT_EQ(d.AddFont(QStringLiteral("Arial, 4, N")), 1);
    EXPECT_EQ(d.AddFont(QStringLiteral("Arial, 5, N")), 2);
    EXPECT_EQ(d.AddFont(QStringLiteral("Arial,4,N")), 1);
    // Spaces, the way the size is written and the case of the style do not matter: the description
    // is read into name, size and style before it is compared with the known fonts.
    EXPECT_EQ(d.AddFont(QStringLiteral(" Arial , 4.0 , n ")), 1);
    EXPECT_EQ(d.font(1), (FontSpec{QStringLiteral("Arial"), 4, QStringLiteral("N")}));
    // Reading an unknown handle gives the default font. Setting one on a text is refused, as the
    // bad calls show.
    EXPECT_EQ(d.font(0), kDefaultFont);
    EXPECT_EQ(d.font(99), kDefaultFont);

    // Sizes with a decimal point or comma, and the styles.
    struct Case {
        const char* description;
        FontSpec fontSpec;
    };
    // A decimal comma looks like a separator: \"Arial, 2,5, N\" has four pieces. The name has to
    // end at the first comma and the style start after the last, with the size being all between
    // them.
    const Case cases[] = {
        {"Arial, 2.5, N", {"Arial", 2.5, "N"}},
        {"Arial, 2,5, N", {"Arial", 2.5, "N"}},
        {"Times New Roman, 11, B", {"Times New Roman", 11, "B"}},
        {"Arial, 3, bi", {"Arial", 3, "BI"}},
        {"Arial, 3, IU", {"Arial", 3, "IU"}},
        {"Courier New, 0,75, BIU", {"Courier New", 0.75, "BIU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const int h = d.AddFont(QString::fromUtf8(c.description));
        EXPECT_EQ(d.font(h), c.fontSpec);
    }
    EXPECT_EQ(d.AddFont(QStringLiteral("Arial, 2,5, N")), d.AddFont(QStringLiteral("Arial, 2.5, N")));

    const int t = addText(d, 0, 0, QStringLiteral("A"));
    EXPECT_EQ(d.TextFont(t), 0);
    d.SetTextFont(t, 2);
    // Handle 2 is the font of size 5 added above, which the height comparison below starts from.
    EXPECT_EQ(d.TextFont(t), 2);
    // A bigger font, a bigger box.
    const double small = d.box(t).height();
    d.SetTextFont(t, d.AddFont(QStringLiteral("Arial, 10, N")));
    // The size goes from 5 to 10, so the height of the same text is expected to double exactly in
    // proportion.
    EXPECT_NEAR(d.box(t).height(), small * 2, 1e-9);
}

TEST(DrawingFonts, ATextsBoxFollowsItsAnchor)
{
    Drawing d;
    const int t = addText(d, 50, 50, QStringLiteral("Cuadro"));
    EXPECT_EQ(d.GetTextAnchor(t), kAnchorCentre);
    // Kept from before the anchor changes, so the last check can show that the anchor shifts the
    // box without changing its width.
    const QRectF centred = d.box(t);
    EXPECT_NEAR(centred.center().x(), 50, 1e-9);
    EXPECT_NEAR(centred.center().y(), 50, 1e-9);
    d.SetTextAnchor(t, kAnchorStart);
    EXPECT_NEAR(d.box(t).left(), 50, 1e-9);
    d.SetTextAnchor(t, kAnchorEnd);
    EXPECT_NEAR(d.box(t).right(), 50, 1e-9);
    EXPECT_NEAR(d.box(t).width(), centred.width(), 1e-9);
}

} // namespace
