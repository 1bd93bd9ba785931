/*
 * Checks the functions that draw the electrical symbols against geometry written out by hand. A
 * table of cases feeds the parameterized tests, which draw one symbol through a SymbolContext into
 * a fresh Drawing and read the shapes back by number; further tests take up single symbols, the
 * element table, the connection dot, the fonts and the free text. Shapes are numbered from 1 in
 * the order they are added, so the expected numbers hold only while each test starts with its own
 * Drawing. The last tests delete a shape while it is being drawn, then look at the error log and
 * at what is left.
 */
#include "schematic/Symbols.h"
#include "errors/AppError.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace schematic;

constexpr double kTolerance = 1e-9;

// --- What each symbol must hold, written out by hand for both variants

struct Offset {
    double x;
    double y;
};

// One drawn shape as it should be read back. The number of points follows from the kind: two for a
// line, a rectangle or an ellipse, one for a text or a dot, as many as given for a polyline.
struct ExpectedPart {
    int kind;
    std::vector<Offset> points;
    QString text = {};
    double angle = 0;
    bool dashed = false;
};

ExpectedPart line(double x1, double y1, double x2, double y2)
{
    return {kLine, {{x1, y1}, {x2, y2}}};
}

ExpectedPart dashedLine(double x1, double y1, double x2, double y2)
{
    return {kLine, {{x1, y1}, {x2, y2}}, {}, 0, true};
}

ExpectedPart rectangle(double x1, double y1, double x2, double y2)
{
    return {kRectangle, {{x1, y1}, {x2, y2}}};
}

ExpectedPart circle(double cx, double cy, double r) // an ellipse holds the corners of its box
{
    return {kEllipse, {{cx - r, cy - r}, {cx + r, cy + r}}};
}

ExpectedPart text(double x, double y, const char* content, double angle = 0)
{
    return {kText, {{x, y}}, QString::fromLatin1(content), angle};
}

ExpectedPart dot(double x, double y)
{
    return {kDot, {{x, y}}};
}

ExpectedPart dashedPolyline(std::vector<Offset> points)
{
    return {kPolyline, std::move(points), {}, 0, true};
}

struct ExpectedFrame {
    double width;
    double height;
    std::vector<std::pair<int, Offset>> active; // connection point k and where it lies
};

// The point numbers run down the frame's columns, k = 3 * column + row: 3 is column 1, row 0, the
// top middle, and 5 is column 1, row 2, the bottom middle. In the horizontal frame 1 is the left
// middle and 7 the right middle.
const ExpectedFrame kVerticalFrame{5, 15, {{3, {2.5, 0}}, {5, {2.5, 15}}}};
const ExpectedFrame kHorizontalFrame{15, 5, {{1, {0, 2.5}}, {7, {15, 2.5}}}};
// One input and two outputs: the middle of one short side and both corners of the opposite one,
// here 2 at the bottom left and 8 at the bottom right.
const ExpectedFrame kVerticalBisFrame{5, 15, {{3, {2.5, 0}}, {2, {0, 15}}, {8, {5, 15}}}};
const ExpectedFrame kHorizontalBisFrame{15, 5, {{1, {0, 2.5}}, {6, {15, 0}}, {8, {15, 5}}}};

struct SymbolCase {
    const char* name;
    int number;
    void (*draw)(SymbolContext&, double, double);
    const ExpectedFrame* frame;
    std::vector<ExpectedPart> parts;
    bool fillsElementGroups = false;
};

void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<SymbolCase>& symbolCases()
{
    // The parts stand in the order of drawing, and the test derives shape numbers from it, so
    // moving an entry breaks the case even if the picture is the same. The vertical variant is not
    // always the horizontal one with x and y swapped: the blade of InterruptorH ends at (5.5, 0)
    // and that of InterruptorV at (5, 5.5). Each variant therefore needs its own numbers.
    static const std::vector<SymbolCase> cases{
        {"BobinaH", 1, BobinaH, &kHorizontalFrame,
            {rectangle(6, 0, 9, 5), line(6, 4, 9, 1), line(0, 2.5, 6, 2.5), line(9, 2.5, 15, 2.5)}},
        {"BobinaV", 2, BobinaV, &kVerticalFrame,
            {rectangle(0, 6, 5, 9), line(4, 6, 1, 9), line(2.5, 0, 2.5, 6), line(2.5, 9, 2.5, 15)}},
        {"ContadorH", 3, ContadorH, &kHorizontalFrame,
            {rectangle(3, 0, 12, 5), line(10, 0, 10, 5), line(0, 2.5, 3, 2.5), line(12, 2.5, 15, 2.5),
                text(7.5, 2.5, "WH", 90)}},
        {"ContadorV", 4, ContadorV, &kVerticalFrame,
            {rectangle(0, 3, 5, 12), line(0, 10, 5, 10), line(2.5, 0, 2.5, 3), line(2.5, 12, 2.5, 15),
                text(2.5, 7.5, "WH")}},
        {"FusiblesH", 5, FusiblesH, &kHorizontalFrame, {rectangle(3, 1, 12, 4), line(0, 2.5, 15, 2.5)}},
        {"FusiblesV", 6, FusiblesV, &kVerticalFrame, {rectangle(1, 3, 4, 12), line(2.5, 0, 2.5, 15)}},
        {"RelojH", 7, RelojH, &kHorizontalFrame,
            {circle(7.5, 2.5, 2.5), text(7.5, 2.5, "R", 90), line(0, 2.5, 5, 2.5), line(10, 2.5, 15, 2.5)}},
        {"RelojV", 8, RelojV, &kVerticalFrame,
            {circle(2.5, 7.5, 2.5), text(2.5, 7.5, "R"), line(2.5, 0, 2.5, 5), line(2.5, 10, 2.5, 15)}},
        {"ConmutadorH", 9, ConmutadorH, &kHorizontalBisFrame,
            {line(0, 2.8, 5, 2.8), line(10, 5, 15, 5), line(10, 0, 15, 0), circle(5.5, 2.5, 0.5), circle(9.5, 5, 0.5),
                circle(9.5, 0, 0.5), line(5.8, 2, 9, 0)}},
        {"ConmutadorV", 10, ConmutadorV, &kVerticalBisFrame,
            {line(2.8, 0, 2.8, 5), line(5, 10, 5, 15), line(0, 10, 0, 15), circle(2.8, 5.5, 0.5), circle(5, 9.5, 0.5),
                circle(0, 9.5, 0.5), line(3, 6, 5, 9)}},
        {"DiferencialH", 11, DiferencialH, &kHorizontalFrame,
            {line(0, 2.5, 5, 2.5), line(10, 2.5, 15, 2.5), line(10, 2.5, 5.5, 0), line(4, 1.5, 6, 3.5),
                line(4, 3.5, 6, 1.5), rectangle(7, -3, 9, -1), dot(11.5, 2.5), line(6.5, -2, 9.5, -2),
                line(8, -4, 8, -0.5), line(7, -4, 9, -4), dashedPolyline({{11.5, 1.5}, {11.5, -2}, {9.5, -2}}),
                dashedLine(8, -0.5, 8, 1.5)}},
        {"DiferencialV", 12, DiferencialV, &kVerticalFrame,
            {line(2.5, 0, 2.5, 5), line(2.5, 10, 2.5, 15), line(2.5, 10, 0, 5.5), line(1.5, 4, 3.5, 6),
                line(3.5, 4, 1.5, 6), rectangle(-3, 7, -1, 9), dot(2.5, 11.5), line(-2, 6.5, -2, 9.5),
                line(-4, 8, -0.5, 8), line(-4, 7, -4, 9), dashedPolyline({{1.5, 11.5}, {-2, 11.5}, {-2, 9.5}}),
                dashedLine(-0.5, 8, 1.5, 8)},
            true},
        {"InterruptorH", 13, InterruptorH, &kHorizontalFrame,
            {line(0, 2.5, 5, 2.5), line(10, 2.5, 15, 2.5), circle(5.5, 2.5, 0.5), circle(9.5, 2.5, 0.5),
                line(9.3, 2, 5.5, 0)}},
        {"InterruptorV", 14, InterruptorV, &kVerticalFrame,
            {line(2.5, 0, 2.5, 5), line(2.5, 10, 2.5, 15), circle(2.5, 5.5, 0.5), circle(2.5, 9.5, 0.5),
                line(2.9, 9.1, 5, 5.5)}},
        {"MagnetoH", 15, MagnetoH, &kHorizontalFrame,
            {line(0, 2.5, 5, 2.5), line(10, 2.5, 15, 2.5), line(10, 2.5, 5.5, 0), line(4, 1.5, 6, 3.5),
                line(4, 3.5, 6, 1.5)}},
        {"MagnetoV", 16, MagnetoV, &kVerticalFrame,
            {line(2.5, 0, 2.5, 5), line(2.5, 10, 2.5, 15), line(2.5, 10, 0, 5.5), line(1.5, 4, 3.5, 6),
                line(3.5, 4, 1.5, 6)},
            true},
        {"TierraH", 17, TierraH, &kHorizontalFrame,
            {line(5, 2.5, 15, 2.5), line(5, 0, 5, 5), line(3.5, 1, 3.5, 4), line(2, 1.5, 2, 3.5)}},
        {"TierraV", 18, TierraV, &kVerticalFrame,
            {line(2.5, 0, 2.5, 10), line(0, 10, 5, 10), line(1, 11.5, 4, 11.5), line(1.5, 13, 3.5, 13)}},
    };
    return cases;
}

// An anchor away from the origin and off the whole units, so that an offset added to the
// wrong coordinate shows.
constexpr double kX = 37.5;
constexpr double kY = 61.0;

// Gives each test its own surface, fonts and element table. m_ctx is declared last because it is
// built from the members above it, which must exist first. The font table stays unregistered here.
class SymbolTest : public ::testing::TestWithParam<SymbolCase> {
protected:
    SymbolTest()
    {
        m_groups.SetCurrentRow(4);
        m_groups.SetCurrentLevel(1);
    }

    Drawing m_surface;
    FontTable m_fonts;
    ElementGroups m_groups;
    SymbolContext m_ctx{m_surface, m_fonts, &m_groups};
};

// Relies on the numbering of a fresh surface: the group is 1, the frame 2 and the part at index i
// is i + 3. The ASSERTs stop the test where a later line would read a member or a point that may
// not exist.
TEST_P(SymbolTest, IsANamedGroupOfItsFrameAndItsPartsInOrder)
{
    const SymbolCase& c = GetParam();
    c.draw(m_ctx, kX, kY);

    // One group, named after the symbol, holding every shape drawn.
    ASSERT_EQ(m_surface.shapeNumbers(true), QList<int>{1});
    ASSERT_EQ(m_surface.ShapeKind(1), kGroup);
    EXPECT_EQ(m_surface.ShapeName(1), c.name);
    const QList<int> members = m_surface.GroupMembers(1);
    ASSERT_EQ(members.size(), qsizetype(c.parts.size()) + 1);
    // The group is not its own member. FusiblesH has two parts, so three members with the frame,
    // and the last number must be 4; a higher one would mean a shape outside the group.
    EXPECT_EQ(m_surface.LastShapeNumber(), members.size() + 1);

    // The frame first: an invisible rectangle whose only enabled points are the symbol's.
    const int frame = members[0];
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(m_surface.ShapeKind(frame), kRectangle);
    EXPECT_EQ(m_surface.LineColour(frame), qRgb(255, 255, 255));
    ASSERT_EQ(m_surface.PointCount(frame), 2);
    EXPECT_EQ(m_surface.shape(frame).points[0], QPointF(kX, kY));
    EXPECT_EQ(m_surface.shape(frame).points[1], QPointF(kX + c.frame->width, kY + c.frame->height));
    for (int k = 0; k < kConnectionPoints; ++k) {
        const auto active
            = std::find_if(c.frame->active.begin(), c.frame->active.end(), [k](const auto& a) { return a.first == k; });
        SCOPED_TRACE(k);
        EXPECT_EQ(m_surface.connectionPointEnabled(frame, k), active != c.frame->active.end());
        if (active != c.frame->active.end()) {
            EXPECT_NEAR(m_surface.ConnectionPointX(frame, k), kX + active->second.x, kTolerance);
            EXPECT_NEAR(m_surface.ConnectionPointY(frame, k), kY + active->second.y, kTolerance);
            // The pick near a placed symbol finds these points on its frame.
            const auto found
                = m_surface.NearestConnectionPoint(kX + active->second.x + 0.4, kY + active->second.y - 0.3);
            // The pick is made 0.4 to the right and 0.3 above, 0.5 units from the point. The
            // closest two enabled points of a frame are 5 units apart, so no other one can be
            // nearer.
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, (ConnectionRef{frame, k}));
        }
    }

    // The parts, in the order drawn, each with its points.
    for (size_t i = 0; i < c.parts.size(); ++i) {
        const ExpectedPart& want = c.parts[i];
        const int n = members[qsizetype(i) + 1];
        SCOPED_TRACE(testing::Message() << "part " << i);
        EXPECT_EQ(n, int(i) + 3);
        EXPECT_EQ(m_surface.OwnerGroup(n), 1);
        ASSERT_EQ(m_surface.ShapeKind(n), want.kind);
        ASSERT_EQ(m_surface.PointCount(n), int(want.points.size()));
        for (size_t p = 0; p < want.points.size(); ++p) {
            EXPECT_NEAR(m_surface.PointX(n, int(p)), kX + want.points[p].x, kTolerance) << "point " << p;
            EXPECT_NEAR(m_surface.PointY(n, int(p)), kY + want.points[p].y, kTolerance) << "point " << p;
        }
        EXPECT_EQ(m_surface.GetLineStyle(n), want.dashed ? kDashed : kSolid);
        EXPECT_EQ(m_surface.LineColour(n), qRgb(0, 0, 0));
        if (want.kind == kText) {
            EXPECT_EQ(m_surface.ShapeText(n), want.text);
            EXPECT_EQ(m_surface.shape(n).angle, want.angle);
            EXPECT_EQ(m_surface.TextFont(n), 0); // the surface's default font
            EXPECT_EQ(m_surface.GetTextAnchor(n), kAnchorCentre);
        }
        if (want.kind == kDot) {
            EXPECT_EQ(m_surface.shape(n).dotSize, 1.0);
        }
    }

    // Only the circuit-breaker and residual-current symbols go into the element table.
    if (c.fillsElementGroups) {
        // Writing to row 4 of an empty table makes it grow to rows 0 to 4, so five rows, and the
        // cell holds the number of the symbol's group.
        EXPECT_EQ(m_groups.rowCount(), 5);
        EXPECT_EQ(m_groups.group(4, 1), 1);
    } else {
        EXPECT_EQ(m_groups.rowCount(), 0);
    }
    EXPECT_EQ(m_groups.CurrentRow(), 4); // moving on is the generation's business
}

// Draws the symbol on two empty surfaces, once by its function and once by its palette number, and
// compares the whole content. The second context has no element table, so symbols 12 and 16, which
// fill one in the first drawing, must also draw without it.
TEST_P(SymbolTest, ThePaletteNumberDrawsTheSameSymbol)
{
    const SymbolCase& c = GetParam();
    EXPECT_EQ(elementName(c.number), c.name);
    EXPECT_EQ(elementNumber(QString::fromLatin1(c.name)), c.number);

    c.draw(m_ctx, kX, kY);
    Drawing other;
    SymbolContext ctx{other, m_fonts};
    EXPECT_TRUE(drawElement(ctx, c.number, kX, kY));
    EXPECT_EQ(other.content(), m_surface.content());
}

// The symbol's name becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Symbols, SymbolTest, testing::ValuesIn(symbolCases()),
    [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

// --- Edge cases of single symbols

TEST(Symbols, TheResidualCurrentDeviceReachesFourUnitsOutsideItsFrame)
{
    Drawing surface;
    FontTable fonts;
    SymbolContext ctx{surface, fonts};
    // With x = 2 the leftmost line, at offset -4, lands on -2. A group's box spans all its
    // members, so here it starts left of the anchor; code that needs the anchor or the connection
    // points must take the frame, the group's first member.
    const int vertical = drawSymbol(ctx, Device::ResidualCurrentDevice, Orientation::Vertical, 2, 30);
    EXPECT_EQ(surface.box(vertical).left(), -2.0); // x - 4, left of the drawing's origin
    EXPECT_EQ(surface.PointX(vertical, 0), -2.0);
    EXPECT_EQ(surface.box(vertical).top(), 30.0);
    const int frame = surface.GroupMembers(vertical)[0];
    EXPECT_EQ(surface.box(frame), QRectF(2, 30, 5, 15)); // the frame, and its points, stay put

    const int horizontal = drawSymbol(ctx, Device::ResidualCurrentDevice, Orientation::Horizontal, 30, 2);
    EXPECT_EQ(surface.box(horizontal).top(), -2.0); // y - 4
    EXPECT_EQ(surface.box(horizontal).left(), 30.0);
    EXPECT_EQ(surface.box(surface.GroupMembers(horizontal)[0]), QRectF(30, 2, 15, 5));
}

TEST(Symbols, TheVerticalTwoWaySwitchKeepsItsPointsOffItsDrawnWire)
{
    Drawing surface;
    FontTable fonts;
    SymbolContext ctx{surface, fonts};
    const double x = 20, y = 40;
    const int group = drawSymbol(ctx, Device::TwoWaySwitch, Orientation::Vertical, x, y);
    const int frame = surface.GroupMembers(group)[0];
    // Member 0 is the frame, so member 1 is the first part drawn, the line from (2.8, 0) to (2.8,
    // 5).
    const int wire = surface.GroupMembers(group)[1];
    EXPECT_NEAR(surface.PointX(wire, 0), x + 2.8, kTolerance);

    // The wire's top end picks the frame's input at x + 2.5, the wire's own end offers none.
    const auto input = surface.NearestConnectionPoint(x + 2.8, y);
    ASSERT_TRUE(input);
    EXPECT_EQ(*input, (ConnectionRef{frame, 3}));
    EXPECT_EQ(surface.connectionPoint(frame, 3), QPointF(x + 2.5, y));
    EXPECT_EQ(surface.connectionPoint(frame, 2), QPointF(x, y + 15));
    EXPECT_EQ(surface.connectionPoint(frame, 8), QPointF(x + 5, y + 15));
}

TEST(Symbols, OnlyTheFrameOffersConnectionPoints)
{
    Drawing surface;
    FontTable fonts;
    SymbolContext ctx{surface, fonts};
    // With the anchor at (50, 50) the enabled points are (52.5, 50) and (52.5, 65). The three
    // picks below hit drawn ends exactly but are at least 5 units from either point, so nothing is
    // found.
    MagnetoV(ctx, 50, 50);
    // The blade's end and the wires' inner ends are no points; the frame's middle is disabled.
    EXPECT_FALSE(surface.NearestConnectionPoint(52.5, 55));
    EXPECT_FALSE(surface.NearestConnectionPoint(50, 55.5));
    EXPECT_FALSE(surface.NearestConnectionPoint(52.5, 60));
    // Its bottom corner is disabled: the pick finds the bottom middle instead.
    const auto bottom = surface.NearestConnectionPoint(50.3, 65);
    // From (50.3, 65) the bottom middle is 2.2 units away and still within reach, though the
    // disabled corner is only 0.3 away. Shape 2 is the frame.
    ASSERT_TRUE(bottom);
    EXPECT_EQ(*bottom, (ConnectionRef{2, 5}));
}

// The palette runs from 1 to 18. Outside it the name is empty, and a name that does not match,
// case included, gives 0. drawElement refuses 0 as well, so the number of an unknown name can be
// passed on without drawing anything.
TEST(Symbols, ElementNamesAndNumbersOutsideThePalette)
{
    EXPECT_EQ(elementName(0), QString());
    EXPECT_EQ(elementName(19), QString());
    EXPECT_EQ(elementNumber(u"MagnetoX"), 0);
    EXPECT_EQ(elementNumber(u"magnetov"), 0);
    EXPECT_EQ(elementNumber(u""), 0);

    Drawing surface;
    FontTable fonts;
    SymbolContext ctx{surface, fonts};
    EXPECT_FALSE(drawElement(ctx, 0, 10, 10));
    EXPECT_FALSE(drawElement(ctx, 19, 10, 10));
    EXPECT_EQ(surface.LastShapeNumber(), 0);
}

// The cell is set by hand between the symbols, since drawing does not move it. DiferencialV and
// MagnetoV enter their group numbers in cells (0, 2), (1, 2) and (0, 0); InterruptorV and MagnetoH
// are drawn with row 2 current and enter nothing, so that row is never made.
TEST(Symbols, EachSymbolDrawnIntoTheElementTableTakesTheCurrentCell)
{
    Drawing surface;
    FontTable fonts;
    ElementGroups groups;
    SymbolContext ctx{surface, fonts, &groups};
    groups.SetCurrentLevel(2);
    groups.SetCurrentRow(0);
    DiferencialV(ctx, 5, 100);
    groups.SetCurrentRow(1);
    MagnetoV(ctx, 15, 100);
    groups.SetCurrentRow(2);
    InterruptorV(ctx, 25, 100); // not an element of the tree: the cell stays empty
    MagnetoH(ctx, 35, 100);
    groups.SetCurrentLevel(0);
    groups.SetCurrentRow(0);
    MagnetoV(ctx, 10, 5);

    const QList<int> symbols = surface.shapeNumbers(true);
    ASSERT_EQ(symbols.size(), 5);
    EXPECT_EQ(groups.rowCount(), 2);
    EXPECT_EQ(groups.group(0, 2), symbols[0]);
    EXPECT_EQ(groups.group(1, 2), symbols[1]);
    // Reading past the last row gives 0, the same as an empty cell, and does not throw.
    EXPECT_EQ(groups.group(2, 2), 0);
    EXPECT_EQ(groups.group(0, 0), symbols[4]);
    EXPECT_EQ(groups.group(1, 0), 0);
    EXPECT_EQ(groups.group(0, 1), 0);

    // Levels go from 0 to 2 and rows start at 0. A refused value is not stored, so the level stays
    // at the 0 set last.
    EXPECT_THROW(groups.SetCurrentLevel(3), errors::AppError);
    EXPECT_THROW(groups.SetCurrentRow(-1), errors::AppError);
    EXPECT_EQ(groups.CurrentLevel(), 0);
    EXPECT_THROW(groups.group(0, 3), errors::AppError);
    groups.clear();
    EXPECT_EQ(groups.rowCount(), 0);
}

// --- The connection dot and the free text

TEST(Symbols, AConnectionDotOffersOnlyItsCentre)
{
    Drawing surface;
    surface.AddLine(0, 0, 1, 1);
    const int n = PuntoConexion(surface, 12.5, 37.5);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(surface.ShapeKind(n), kDot);
    EXPECT_EQ(surface.ShapeName(n), "PuntoC");
    EXPECT_EQ(surface.shape(n).points, QList<QPointF>{QPointF(12.5, 37.5)});
    EXPECT_EQ(surface.shape(n).dotSize, 1.0);
    EXPECT_EQ(surface.OwnerGroup(n), -1);
    for (int k = 0; k < kConnectionPoints; ++k)
        EXPECT_EQ(surface.connectionPointEnabled(n, k), k == 0) << k;
    EXPECT_EQ(surface.connectionPoint(n, 0), QPointF(12.5, 37.5));
}

TEST(Symbols, TheFontTableHoldsElevenArialSizes)
{
    Drawing surface;
    surface.AddFont("Times New Roman, 3, N"); // an earlier font moves the handles on
    FontTable fonts;
    EXPECT_FALSE(fonts.isRegistered());
    // Handles come from the surface, so there is none to give before registerOn.
    EXPECT_THROW(fonts.handle(0), errors::AppError);
    fonts.registerOn(surface);
    ASSERT_TRUE(fonts.isRegistered());
    // Entry i holds size i + 1. Looking the handle up on the surface shows that it leads to the
    // right font although another font was added before the table.
    for (int i = 0; i < FontTable::kCount; ++i) {
        EXPECT_EQ(FontTable::description(i), QStringLiteral("Arial, %1, N").arg(i + 1));
        EXPECT_EQ(surface.font(fonts.handle(i)), (FontSpec{"Arial", double(i + 1), "N"})) << i;
    }
    EXPECT_EQ(FontTable::description(3), "Arial, 4, N");
    EXPECT_THROW(fonts.handle(11), errors::AppError);
    EXPECT_THROW(fonts.handle(-1), errors::AppError);
    // The refused 11 leaves the entry at 3, which no call here has chosen: a table starts there.
    EXPECT_THROW(fonts.setCurrentIndex(11), errors::AppError);
    EXPECT_EQ(fonts.currentIndex(), 3);
}

TEST(Symbols, ATextTakesFontEntryThreeWhateverSizeWasChosenBefore)
{
    for (int before : {0, 3, 7, 10}) {
        SCOPED_TRACE(before);
        Drawing surface;
        FontTable fonts;
        fonts.registerOn(surface);
        fonts.setCurrentIndex(before);
        SymbolContext ctx{surface, fonts};
        const int n = Texto(ctx, 44.5, 71);
        EXPECT_EQ(n, 1);
        // Texto changes the caller's font table as well as the drawing, so code that needs another
        // entry must choose it again afterwards.
        EXPECT_EQ(fonts.currentIndex(), 3);
        EXPECT_EQ(surface.ShapeKind(n), kText);
        EXPECT_EQ(surface.shape(n).points, QList<QPointF>{QPointF(44.5, 71)});
        EXPECT_EQ(surface.ShapeText(n), QString()); // the caller types it
        EXPECT_EQ(surface.TextFont(n), fonts.handle(3));
        EXPECT_EQ(surface.font(surface.TextFont(n)), (FontSpec{"Arial", 4, "N"}));
        EXPECT_EQ(surface.OwnerGroup(n), -1);
    }
}

// --- Failures: reported under the module, not shown, what was drawn stays

class SymbolFailureTest : public testing_support::AppFolderTest {
protected:
    void expectReported(const QString& operation, int line)
    {
        expectLogged("mdlElementos", operation, line);
        // The line end belongs to the searched text: without it a longer number starting with the
        // same digits would match too.
        EXPECT_TRUE(errorLog().contains(QString("Número: %1\r\n").arg(kBadDrawingCall))) << errorLog().toStdString();
    }

    // A listener of the surface that deletes the nth shape of a kind as soon as it is added:
    // the operation's next call on that shape then fails.
    void removeOnArrival(int kind, int nth)
    {
        // The handler outlives this call, so it shares the counter instead of referring to a
        // local. The kind is tested before the counter goes up, so only shapes of that kind count,
        // and only the nth is deleted. Sender and receiver live in the same thread, so the handler
        // runs inside the adding call, before the symbol's function goes on.
        auto seen = std::make_shared<int>(0);
        QObject::connect(&m_surface, &Drawing::ShapeNumberAdded, &m_surface, [this, kind, nth, seen](int k, int n) {
            if (k == kind && ++*seen == nth)
                m_surface.DeleteShape(n);
        });
    }

    Drawing m_surface;
    FontTable m_fonts;
    ElementGroups m_groups;
    SymbolContext m_ctx{m_surface, m_fonts, &m_groups};
};

TEST_F(SymbolFailureTest, AFrameThatFailsReturnsZeroAndLeavesItsGroup)
{
    struct FrameCase {
        const char* name;
        int (*draw)(Drawing&, double, double);
    };
    for (const FrameCase& c : {FrameCase{"MarcoVertical", MarcoVertical}, FrameCase{"MarcoHorizontal", MarcoHorizontal},
             FrameCase{"MarcoVerticalBis", MarcoVerticalBis}, FrameCase{"MarcoHorizontalBis", MarcoHorizontalBis}}) {
        SCOPED_TRACE(c.name);
        // Starts each case without a log, so that the error number found belongs to this frame and
        // not to the one before.
        QFile::remove(folder() + "/ErrorBT");
        Drawing surface;
        EXPECT_GT(c.draw(surface, 10, 10), 0);
        // Connected only after one frame was drawn whole, as proof that the function works
        // undisturbed; the flag limits the deletion to a single rectangle.
        auto seen = std::make_shared<bool>(false);
        QObject::connect(&surface, &Drawing::ShapeNumberAdded, &surface, [&surface, seen](int kind, int n) {
            if (kind == kRectangle && !*seen) {
                *seen = true;
                surface.DeleteShape(n);
            }
        });
        EXPECT_EQ(c.draw(surface, 30, 10), 0);
        expectReported(c.name, 20);
        // The first frame whole, the second's group left behind, empty.
        EXPECT_EQ(surface.shapeNumbers(true), (QList<int>{1, 3}));
        EXPECT_EQ(surface.GroupMembers(3), QList<int>{});
    }
}

// The failure is logged under the frame's function, which gives 0. MagnetoV stops there and logs
// nothing of its own, so the log names the step that failed and not its caller.
TEST_F(SymbolFailureTest, ASymbolWhoseFrameFailsStops)
{
    removeOnArrival(kRectangle, 1);
    MagnetoV(m_ctx, 10, 10);
    expectReported("MarcoVertical", 20);
    EXPECT_FALSE(errorLog().contains("Procedimiento: MagnetoV"));
    EXPECT_EQ(m_surface.shapeNumbers(), QList<int>{1}); // the group only: no part drawn
    EXPECT_EQ(m_surface.ShapeName(1), QString());
    EXPECT_EQ(m_groups.rowCount(), 0);
}

TEST_F(SymbolFailureTest, ASymbolThatFailsHalfWayKeepsWhatItDrew)
{
    // The numbers are 1 for the group, 2 for the frame, 3 and 4 for the first two lines; the third
    // line, 5, is deleted as it arrives.
    removeOnArrival(kLine, 3);
    DiferencialV(m_ctx, 10, 10);
    expectReported("DiferencialV", 20);
    // The group with its frame and first two lines; the third was lost, nothing after it.
    EXPECT_EQ(m_surface.shapeNumbers(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(m_surface.GroupMembers(1), (QList<int>{2, 3, 4}));
    // The name and the entry in the element table come after the parts, so a symbol that stopped
    // half way has neither.
    EXPECT_EQ(m_surface.ShapeName(1), QString()); // never named
    EXPECT_EQ(m_groups.rowCount(), 0);
}

TEST_F(SymbolFailureTest, AConnectionDotThatFailsReturnsZero)
{
    // The dot is gone before PuntoConexion can do anything more with it, so the caller gets 0 and
    // not the number of a deleted shape.
    removeOnArrival(kDot, 1);
    EXPECT_EQ(PuntoConexion(m_surface, 5, 5), 0);
    expectReported("PuntoConexion", 20);
}

TEST_F(SymbolFailureTest, ATextWithoutItsFontsReturnsZeroAndStays)
{
    // Entry 8 shows that Texto had already gone back to entry 3 when it failed. The text had been
    // added by then too, and neither step is undone: a result of 0 says that the call failed, not
    // that the surface is unchanged.
    m_fonts.setCurrentIndex(8);
    EXPECT_EQ(Texto(m_ctx, 5, 7), 0); // the table was never registered on the surface
    expectReported("Texto", 20);
    EXPECT_EQ(m_fonts.currentIndex(), 3);
    ASSERT_EQ(m_surface.shapeNumbers(), QList<int>{1});
    EXPECT_EQ(m_surface.ShapeKind(1), kText);
    EXPECT_EQ(m_surface.shape(1).points, QList<QPointF>{QPointF(5, 7)});
}

} // namespace
