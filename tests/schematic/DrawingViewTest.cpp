/*
 * Feeds a drawing view synthetic mouse and key events and checks what they do to the drawing
 * behind it: its selection, points, window and shapes, and the signals sent out. The gesture
 * helpers build on one another, a drag or click being made of presses, moves and releases that end
 * in one sender, and they give positions in world units turned into pixels at a fixed scale of
 * two. Events are delivered synchronously, so a check can follow its gesture directly. The last
 * test needs no view: it prints a drawing through scripted printers and reads the text back out of
 * the PDF.
 */
#include "schematic/ui/DrawingView.h"
#include "schematic/DrawingPainter.h"
#include "schematic/ui/DrawingPrint.h"
#include "support/TempAppFolder.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace schematic;

// A 400 × 400 view of the window 0,0–200,200: two pixels per world unit, the world point
// (x, y) at the pixel (2x, 2y).
class DrawingViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 400 pixels over 200 world units give the factor 2 that px() has built in, so the two
        // must change together.
        view.resize(400, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Holds just for the initial window and size. After a zoom, pan or resize the result is still
    // a pixel, but no longer the one that shows (x, y).
    static QPointF px(double x, double y) { return {2 * x, 2 * y}; }

    // Qt tells the button that caused the event from the buttons down after it: a press has the
    // left one in both, a release has it in the first alone, and a move has no causing button.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
        Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&view, &e);
    }
    void press(QPointF at, Qt::KeyboardModifiers m = {})
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, m);
    }
    void moveHeld(QPointF at, Qt::KeyboardModifiers m = {})
    {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
    }
    void moveFree(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void release(QPointF at, Qt::KeyboardModifiers m = {})
    {
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, m);
    }
    void click(QPointF at, Qt::KeyboardModifiers m = {})
    {
        press(at, m);
        release(at, m);
    }
    // Moves in two steps, so that a tool which works from the previous position is exercised too:
    // from pixel (45, 54) to (65, 74) it passes (55, 64).
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = {})
    {
        press(from, m);
        moveHeld((from + to) / 2, m);
        moveHeld(to, m);
        release(to, m);
    }
    // Follows Qt's own sequence, in which the second press arrives as a double-click event and not
    // as another press.
    void doubleClick(QPointF at)
    {
        click(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        release(at);
    }

    // A symbol-like group: a frame rectangle and a line, at (x, y).
    int group(double x, double y)
    {
        // The frame joins the group first, and tests rely on that when they take
        // GroupMembers(g).first() as the frame. For (20, 20) it spans 20–25 by 20–35, with the
        // line at x = 22.5.
        const int g = drawing.AddShape(kGroup);
        const int frame = drawing.AddShape(kRectangle);
        drawing.SetPoint(frame, 0, x, y);
        drawing.SetPoint(frame, 1, x + 5, y + 15);
        drawing.AddToGroup(g, frame);
        drawing.AddToGroup(g, drawing.AddLine(x + 2.5, y, x + 2.5, y + 15));
        return g;
    }

    // Declared before the view, which takes its address and is therefore destroyed first.
    Drawing drawing;
    DrawingView view{&drawing};
};

TEST_F(DrawingViewTest, MapsTheWindowIntoTheViewWithOneScaleAndKeepsThePickRadiusInPixels)
{
    EXPECT_EQ(view.toWidget({50, 100}), px(50, 100));
    EXPECT_EQ(view.toWorld(px(10, 20)), QPointF(10, 20));
    // The radius is held in world units, so at two pixels a unit it is half the pixel figure.
    EXPECT_DOUBLE_EQ(drawing.pickRadius(), kPickRadiusPixels / 2);

    // A wider view shows more on its sides, the window's centre in the middle.
    view.resize(600, 400);
    // The smaller ratio sets the scale: min(600 / 200, 400 / 200) = 2, and the spare width is
    // shared between the two sides.
    EXPECT_EQ(view.toWidget({100, 100}), QPointF(300, 200));
    drawing.ZoomBy(1); // half the window: four pixels a unit
    EXPECT_DOUBLE_EQ(drawing.pickRadius(), kPickRadiusPixels / 4);
}

TEST_F(DrawingViewTest, AClickSelectsTheWholeGroupAndShiftAddsOrTakesOut)
{
    const int a = group(20, 20);
    const int b = group(100, 20);
    QSignalSpy selected(&drawing, &Drawing::ShapeNumberSelected);
    QSignalSpy clicks(&view, &DrawingView::Click);

    click(px(22.5, 27));
    EXPECT_EQ(drawing.Selection(), QList<int>{a});
    ASSERT_EQ(selected.size(), 1);
    // The click hits the line inside the group, yet the signal gives the group's kind and number.
    EXPECT_EQ(selected[0], (QVariantList{kGroup, a}));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], (QVariantList{22.5, 27.0}));

    click(px(102.5, 27), Qt::ShiftModifier);
    EXPECT_EQ(drawing.Selection(), (QList<int>{a, b}));
    click(px(22.5, 27), Qt::ShiftModifier);
    EXPECT_EQ(drawing.Selection(), QList<int>{b});
    // A plain click on an empty place clears what the Shift clicks had left.
    click(px(150, 150));
    EXPECT_TRUE(drawing.Selection().isEmpty());
}

TEST_F(DrawingViewTest, DraggingMovesTheSelectionAndGluedEndsFollowCtrlDragCopies)
{
    const int g = group(20, 20);
    const int frame = drawing.GroupMembers(g).first();
    // The wire ends at (22.5, 20), the middle of the frame's top side, where it is then glued.
    const int wire = drawing.AddLine(60, 0, 22.5, 20);
    drawing.GlueEnd(wire, 1, frame, 3);

    drag(px(22.5, 27), px(32.5, 37)); // by (10, 10)
    EXPECT_DOUBLE_EQ(drawing.PointX(g, 0), 30);
    EXPECT_DOUBLE_EQ(drawing.PointY(g, 0), 30);
    // The glued end moved by (10, 10) with the frame; the free end at (60, 0) stayed, so the wire
    // stretches.
    EXPECT_EQ(drawing.shape(wire).points.last(), QPointF(32.5, 30));
    EXPECT_EQ(drawing.shape(wire).points.first(), QPointF(60, 0));

    const int before = drawing.LastShapeNumber();
    drag(px(32.5, 37), px(82.5, 37), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(drawing.PointX(g, 0), 30) << "the original stays";
    ASSERT_EQ(drawing.Selection().size(), 1);
    const int copy = drawing.Selection().first();
    // New shapes get higher numbers than those there before, which tells the copy from the
    // original.
    EXPECT_GT(copy, before);
    EXPECT_EQ(drawing.ShapeKind(copy), kGroup);
    EXPECT_EQ(drawing.GroupMembers(copy).size(), 2);
    EXPECT_DOUBLE_EQ(drawing.PointX(copy, 0), 80);
}

TEST_F(DrawingViewTest, MultipleSelectionTakesTheShapesWhollyInsideTheArea)
{
    view.SetTool(kToolMultipleSelect);
    const int a = group(20, 20);
    const int b = group(40, 20);
    group(150, 20);
    // Starts exactly on the left edge of the area, x = 10, and still counts as inside.
    const int line = drawing.AddLine(10, 60, 60, 60);
    drag(px(10, 10), px(70, 70));
    EXPECT_EQ(drawing.Selection(), (QList<int>{a, b, line}));
}

TEST_F(DrawingViewTest, PanningAndZoomingChangeTheWindow)
{
    view.SetTool(kToolPan);
    drag(px(100, 100), px(110, 90)); // the drawing follows the pointer
    // Dragging by (10, -10) shifts the window the opposite way: 0 - 10 = -10 across and 0 + 10 =
    // 10 down.
    EXPECT_DOUBLE_EQ(drawing.WindowX1(), -10);
    EXPECT_DOUBLE_EQ(drawing.WindowY1(), 10);
    EXPECT_DOUBLE_EQ(drawing.WindowX2(), 190);

    drawing.SetWindow(0, 0, 200, 200);
    view.SetTool(kToolZoom);
    click(px(50, 50)); // closer about the pointer: the point under it stays
    // One click narrows the window from 200 to 160 units.
    EXPECT_NEAR(drawing.WindowX2() - drawing.WindowX1(), 160, 1e-9);
    EXPECT_NEAR(view.toWidget({50, 50}).x(), 100, 1e-9);
    // The window has changed, so px() now names plain pixels here, (40, 60) to (120, 100), and not
    // the world points in its arguments.
    drag(px(20, 30), px(60, 50));
    EXPECT_NEAR(drawing.WindowX1(), view.toWorld(px(20, 30)).x(), 50); // an area becomes the window
    EXPECT_LT(drawing.WindowX2() - drawing.WindowX1(), 160);
}

TEST_F(DrawingViewTest, TheLineAndPolylineToolsAddTheirShapesAndSayWhat)
{
    QSignalSpy added(&drawing, &Drawing::ShapeNumberAdded);
    QSignalSpy selected(&drawing, &Drawing::ShapeNumberSelected);
    QSignalSpy clicks(&view, &DrawingView::Click);
    QSignalSpy doubles(&view, &DrawingView::DblClick);

    view.SetTool(kToolLine);
    drag(px(10, 10), px(50, 10));
    ASSERT_EQ(added.size(), 1);
    const int line = added[0][1].toInt();
    EXPECT_EQ(added[0][0].toInt(), kLine);
    EXPECT_EQ(drawing.shape(line).points, (QList<QPointF>{{10, 10}, {50, 10}}));

    // Emptied so that the counts below belong to the polyline alone.
    added.clear();
    selected.clear();
    clicks.clear();
    view.SetTool(kToolPolyline);
    click(px(10, 100));
    moveFree(px(40, 100));
    click(px(40, 100));
    doubleClick(px(40, 150));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toInt(), kPolyline);
    const int polyline = added[0][1].toInt();
    // The double click adds its point once, with its first press; its second press ends the
    // polyline without a repeated point.
    EXPECT_EQ(drawing.shape(polyline).points, (QList<QPointF>{{10, 100}, {40, 100}, {40, 150}}));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], (QVariantList{kPolyline, polyline}));
    EXPECT_EQ(clicks.size(), 3) << "the double click's first press is a click, its second not";
    EXPECT_EQ(doubles.size(), 1);
}

TEST_F(DrawingViewTest, SnapModePutsThePointerOnTheGrid)
{
    drawing.SetGrid(5, qRgb(0, 0, 255));
    drawing.SetGridMode(1);
    QSignalSpy moves(&view, &DrawingView::WorldMouseMove);
    moveFree(px(12.2, 18.9));
    ASSERT_EQ(moves.size(), 1);
    // With a spacing of 5, 12.2 goes to 10 and 18.9 to 20.
    EXPECT_EQ(moves[0], (QVariantList{10.0, 20.0}));
    view.SetTool(kToolLine);
    drag(px(11, 11), px(48, 12));
    // Both ends snap: (11, 11) to (10, 10), and (48, 12) to (50, 10).
    EXPECT_EQ(drawing.shape(drawing.LastShapeNumber()).points, (QList<QPointF>{{10, 10}, {50, 10}}));
}

TEST_F(DrawingViewTest, DeleteAndTheKeypadDecimalKeyRemoveTheSelectionArrowsMoveIt)
{
    const int a = group(20, 20);
    const int b = group(60, 20);
    drawing.SelectShape(a, false);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(drawing.PointX(a, 0), 21);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // by a grid step
    EXPECT_DOUBLE_EQ(drawing.PointY(a, 0), 25);

    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_FALSE(drawing.exists(a));
    drawing.SelectShape(b, false);
    QTest::keyClick(&view, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_FALSE(drawing.exists(b));
    // Back at 0 once the drawing is empty, so this is no running counter; the groups' members went
    // with them.
    EXPECT_EQ(drawing.LastShapeNumber(), 0);
}

TEST_F(DrawingViewTest, EscapeDropsAPolylineHalfDrawn)
{
    view.SetTool(kToolPolyline);
    click(px(10, 10));
    click(px(50, 10));
    QTest::keyClick(&view, Qt::Key_Escape);
    // Had the two earlier points survived Escape, this would complete a polyline of three.
    doubleClick(px(50, 50));
    EXPECT_EQ(drawing.LastShapeNumber(), 0) << "one point after Escape makes no polyline";
}

TEST_F(DrawingViewTest, TheScreenShowsTheSelectionThePicturesDoNot)
{
    const int g = group(20, 20);
    drawing.SelectShape(g, false);
    const QImage screen = view.grab().toImage();
    // Inside the frame, away from its wire: the selection colour on screen.
    EXPECT_EQ(screen.pixel(px(21, 27).toPoint()) & 0xffffff, kSelectionColour & 0xffffff);
    // A new QImage is not initialised, so the white checked below has to come from paintDrawing.
    QImage picture(400, 400, QImage::Format_RGB32);
    QPainter p(&picture);
    paintDrawing(p, drawing, QRectF(0, 0, 400, 400));
    p.end();
    EXPECT_EQ(picture.pixel(px(21, 27).toPoint()) & 0xffffff, 0xffffffu);
}

} // namespace

namespace {

// An empty pdfPath in the scripted printers stands for a cancelled choice, a path for a printer
// that writes there.
class PrintDrawingTest : public testing_support::AppFolderTest { };

TEST_F(PrintDrawingTest, PrintsOnThePrinterChosenAndNothingWhenCancelled)
{
    schematic::Drawing drawing;
    drawing.SetShapeText(drawing.AddShape(schematic::kText), QStringLiteral("Cuadro general"));
    drawing.SetPoint(drawing.LastShapeNumber(), 0, 100, 100);

    EXPECT_FALSE(schematic::PrintDrawing(drawing));
    ASSERT_EQ(services().printers().requests.size(), 1u);

    services().printers().pdfPath = folder() + QStringLiteral("/esquema.pdf");
    EXPECT_TRUE(schematic::PrintDrawing(drawing));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {services().printers().pdfPath, QStringLiteral("-")});
    // Also false when pdftotext cannot be started, so the test needs that program on the path.
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Cuadro general"));
}

} // namespace
