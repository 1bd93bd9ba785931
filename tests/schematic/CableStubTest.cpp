/*
 * Runs EscaparCable on small drawings and checks, by shape number and coordinate, what it adds for
 * the selected symbols. The highest shape number is noted just before the call, so the added
 * shapes can be found as offsets from it: first one group, then a line and an arrowhead polygon
 * for each symbol served, in selection order. A result of 0 stands both for an empty selection and
 * for a failure, and the tests tell the two apart by what is left on the drawing.
 */
#include "schematic/CableStub.h"
#include "schematic/Symbols.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace schematic;

void expectPoints(const Drawing& d, int shape, const QList<QPointF>& expected)
{
    const QList<QPointF> points = d.shape(shape).points;
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
    // indexing past the end of a shorter list.
    ASSERT_EQ(points.size(), expected.size()) << "shape " << shape;
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].x(), 1e-9) << "shape " << shape << " point " << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), 1e-9) << "shape " << shape << " point " << i;
    }
}

struct Stub {
    QList<QPointF> cable;
    QList<QPointF> arrowhead;
    // True for the vertical symbols, whose cable joins the group; a horizontal symbol's cable
    // stays ungrouped and only its arrowhead is a member.
    bool cableInGroup;
};

class CableStubTest : public ::testing::Test {
protected:
    // The newest shape after drawing is a part of the symbol, and climbing from it to the
    // outermost group gives the number to select.
    int symbol(void (*draw)(SymbolContext&, double, double), double x, double y)
    {
        draw(m_ctx, x, y);
        return m_surface.outermost(m_surface.LastShapeNumber());
    }

    // Declared before m_ctx, which is initialised from the surface and the fonts and so needs both
    // built first.
    Drawing m_surface;
    FontTable m_fonts;
    SymbolContext m_ctx{m_surface, m_fonts};
};

TEST_F(CableStubTest, NothingIsDrawnWithoutASelection)
{
    symbol(MagnetoV, 10, 20);
    // Comparing the whole content shows that not even an empty group is added.
    const DrawingContent before = m_surface.content();
    EXPECT_EQ(EscaparCable(m_surface), 0);
    EXPECT_EQ(m_surface.content(), before);
}

TEST_F(CableStubTest, EachSelectedSymbolGetsItsStubAtItsFarCorner)
{
    struct Case {
        const char* name;
        void (*draw)(SymbolContext&, double, double);
        double x, y;
        Stub stub;
    };
    // The arrowhead's tip is the cable's far end, with its base 3 units back and 1 unit to each
    // side. For MagnetoH at (50, 20) the cable ends at x = 50 + 70 = 120, so the base lies at x =
    // 117, with corners at y = 21.5 and 23.5.
    const std::vector<Case> cases{
        // A vertical symbol at (x, y): the cable from its output (x + 2.5, y + 15) down to y + 70.
        {"MagnetoV", MagnetoV, 10, 20, {{{12.5, 35}, {12.5, 90}}, {{12.5, 90}, {11.5, 87}, {13.5, 87}}, true}},
        // Its side box reaches x - 4, but the far corner is that of the frame.
        {"DiferencialV", DiferencialV, 3, 100, {{{5.5, 115}, {5.5, 170}}, {{5.5, 170}, {4.5, 167}, {6.5, 167}}, true}},
        // A horizontal symbol at (x, y): from its output (x + 15, y + 2.5) to the right.
        {"MagnetoH", MagnetoH, 50, 20, {{{65, 22.5}, {120, 22.5}}, {{120, 22.5}, {117, 21.5}, {117, 23.5}}, false}},
        {"TierraH", TierraH, -20, -10, {{{-5, -7.5}, {50, -7.5}}, {{50, -7.5}, {47, -8.5}, {47, -6.5}}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing surface;
        SymbolContext ctx{surface, m_fonts};
        c.draw(ctx, c.x, c.y);
        const int g = surface.outermost(surface.LastShapeNumber());
        surface.SelectShape(g, false);
        const int last = surface.LastShapeNumber();

        const int stubs = EscaparCable(surface);
        EXPECT_EQ(stubs, last + 1);
        EXPECT_EQ(surface.ShapeKind(stubs), kGroup);
        const int cable = stubs + 1;
        const int head = stubs + 2;
        EXPECT_EQ(surface.LastShapeNumber(), head);
        EXPECT_EQ(surface.ShapeKind(cable), kLine);
        expectPoints(surface, cable, c.stub.cable);
        EXPECT_EQ(surface.ShapeKind(head), kPolygon);
        expectPoints(surface, head, c.stub.arrowhead);
        EXPECT_EQ(surface.FillColour(head), std::optional<QRgb>(qRgb(0, 0, 255)));
        EXPECT_EQ(surface.GroupMembers(stubs), c.stub.cableInGroup ? (QList<int>{cable, head}) : QList<int>{head});
        EXPECT_EQ(surface.OwnerGroup(cable), c.stub.cableInGroup ? stubs : -1);
        EXPECT_EQ(surface.Selection(), QList<int>{g}); // left as it was
    }
}

TEST_F(CableStubTest, OneGroupCollectsTheStubsOfEveryNamedSymbolSelected)
{
    const int v = symbol(MagnetoV, 10, 20);
    const int h = symbol(InterruptorH, 50, 20);
    const int dot = PuntoConexion(m_surface, 80, 80);
    const int line = m_surface.AddLine(0, 0, 5, 5);
    m_surface.SetShapeName(line, "Linea"); // ends in neither letter
    const int unnamed = m_surface.AddLine(0, 0, 9, 9);
    for (int s : {v, dot, h, line, unnamed})
        m_surface.SelectShape(s, true);
    const int last = m_surface.LastShapeNumber();

    const int stubs = EscaparCable(m_surface);
    ASSERT_EQ(stubs, last + 1);
    // In selection order: the vertical stub, then the horizontal one; nothing for the others.
    EXPECT_EQ(m_surface.LastShapeNumber(), last + 5);
    // With the group at last + 1, the vertical pair takes + 2 and + 3 and the horizontal pair + 4
    // and + 5; + 4 is absent here because it is the horizontal cable.
    EXPECT_EQ(m_surface.GroupMembers(stubs), (QList<int>{last + 2, last + 3, last + 5}));
    expectPoints(m_surface, last + 2, {{12.5, 35}, {12.5, 90}});
    expectPoints(m_surface, last + 4, {{65, 22.5}, {120, 22.5}});
    EXPECT_EQ(m_surface.OwnerGroup(last + 4), -1);
    // The group's box is that of its members.
    EXPECT_NEAR(m_surface.PointX(stubs, 0), 11.5, 1e-9);
    // The tip of the vertical arrowhead gives the bottom edge of 90, and the corner of its base
    // the left edge of 11.5.
    EXPECT_NEAR(m_surface.PointY(stubs, 1), 90, 1e-9);
}

// Something is selected, so the group is still made and its number returned, unlike the 0 of an
// empty selection.
TEST_F(CableStubTest, ASelectionWithoutSymbolsLeavesAnEmptyGroup)
{
    const int dot = PuntoConexion(m_surface, 80, 80);
    m_surface.SelectShape(dot, false);
    const int stubs = EscaparCable(m_surface);
    EXPECT_EQ(stubs, dot + 1);
    EXPECT_EQ(m_surface.LastShapeNumber(), stubs);
    EXPECT_TRUE(m_surface.GroupMembers(stubs).isEmpty());
}

class CableStubFailureTest : public testing_support::AppFolderTest { };

TEST_F(CableStubFailureTest, AFailureIsReportedUnderTheCallersWindowAndLeavesWhatWasDrawn)
{
    for (const QString& window : {QString("frmesquema"), QString("frmAsistenteBis")}) {
        SCOPED_TRACE(window.toStdString());
        // Each pass starts without the log left by the one before.
        QFile::remove(folder() + "/ErrorBT");
        Drawing surface;
        FontTable fonts;
        SymbolContext ctx{surface, fonts};
        MagnetoV(ctx, 10, 20);
        MagnetoV(ctx, 30, 20);
        surface.SelectShape(1, true);
        surface.SelectShape(surface.outermost(surface.LastShapeNumber()), true);
        // The second stub's line disappears as soon as it is drawn.
        int lines = 0;
        // Connected only after both symbols are drawn, so that their own lines are not counted:
        // the first line seen is the first stub's cable and the second is the other stub's.
        QObject::connect(&surface, &Drawing::ShapeNumberAdded, &surface, [&](int kind, int n) {
            if (kind == kLine && ++lines == 2)
                surface.DeleteShape(n);
        });
        const int last = surface.LastShapeNumber();
        EXPECT_EQ(EscaparCable(surface, window), 0);

        expectLogged(window, "EscaparCable", 20);
        // The group and the first stub stay.
        EXPECT_EQ(surface.GroupMembers(last + 1), (QList<int>{last + 2, last + 3}));
    }
}

} // namespace
