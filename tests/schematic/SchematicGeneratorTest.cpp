/*
 * Generates whole schematics from small wizard trees and compares the resulting shapes with
 * coordinates worked out by hand. A tree is a nested list: the outer entries are level-1 elements,
 * the inner ones their level-2 elements, and each number is a count of circuits. The circuits are
 * spread over the window first, parents are centred over their children, and feeders, dots, texts
 * and the optional surge branch take their places from those positions. The tests find shapes by
 * kind, name or place, mostly leaving out group members, so drawing order matters where a list is
 * indexed. Fonts have to be registered on a surface before generation, or its texts fail.
 */
#include "schematic/SchematicGenerator.h"
#include "WizardTrees.h"
#include "schematic/DrawingFile.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace schematic;
using testing_support::dwellingTree;
using testing_support::wizardTree;

// Positions such as 200 / 3 are not exact in binary, so places are compared with this slack.
constexpr double kTolerance = 1e-9;

bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < kTolerance && std::abs(a.y() - b.y()) < kTolerance;
}

void expectPoints(const Drawing& d, int shape, const QList<QPointF>& expected)
{
    const QList<QPointF> points = d.shape(shape).points;
    // The sizes have to match before the loop indexes both lists. A failed ASSERT leaves this
    // helper but not the calling test.
    ASSERT_EQ(points.size(), expected.size()) << "shape " << shape;
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x(), expected[i].x(), kTolerance) << "shape " << shape << " point " << i;
        EXPECT_NEAR(points[i].y(), expected[i].y(), kTolerance) << "shape " << shape << " point " << i;
    }
}

// Sorted by x, then y, for comparing sets of places.
QList<QPointF> sorted(QList<QPointF> points)
{
    // Two x values that differ by rounding alone count as equal, so y decides their order and both
    // lists line up pairwise.
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() - kTolerance || (std::abs(a.x() - b.x()) < kTolerance && a.y() < b.y());
    });
    return points;
}

// Duplicates count: two dots stacked on one place need two entries in the expected list.
void expectSamePlaces(const QList<QPointF>& actual, const QList<QPointF>& expected)
{
    const QList<QPointF> a = sorted(actual);
    const QList<QPointF> e = sorted(expected);
    ASSERT_EQ(a.size(), e.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_TRUE(near(a[i], e[i])) << "(" << a[i].x() << ", " << a[i].y() << ") instead of (" << e[i].x() << ", "
                                      << e[i].y() << ")";
}

class GenerationTest : public ::testing::Test {
protected:
    // Registered here so that the font handles are valid on the surface before a test generates or
    // compares anything.
    GenerationTest() { m_fonts.registerOn(m_surface); }

    GeneratedSchematic generate(const WizardModel& model, const GeneratorLayout& layout = GeneratorLayout::generation())
    {
        return generateSchematic(m_surface, m_fonts, model, layout);
    }

    // The shapes of a kind outside every group, in drawing order.
    QList<int> loose(int kind) const
    {
        QList<int> out;
        // With true the listing leaves out shapes inside groups, so the frame and lines of a
        // symbol are not mistaken for feeders or dots.
        for (int n : m_surface.shapeNumbers(true)) {
            if (m_surface.ShapeKind(n) == kind)
                out << n;
        }
        return out;
    }

    QList<QPointF> dots() const
    {
        QList<QPointF> out;
        for (int n : loose(kDot)) {
            EXPECT_EQ(m_surface.ShapeName(n), "PuntoC");
            out << m_surface.shape(n).points[0];
        }
        return out;
    }

    // The groups named so, outside every group.
    QList<int> symbols(const QString& name) const
    {
        QList<int> out;
        for (int n : loose(kGroup)) {
            if (m_surface.ShapeName(n) == name)
                out << n;
        }
        return out;
    }

    // The corner of a symbol's frame, where it was drawn.
    QPointF anchor(int group) const { return m_surface.shape(m_surface.GroupMembers(group).first()).points[0]; }

    // The text whose point lies at p; 0 when none, and a failure when several.
    int textAt(QPointF p) const
    {
        // 0 can stand for "none" because shape numbers start at 1.
        int found = 0;
        for (int n : loose(kText)) {
            if (near(m_surface.shape(n).points[0], p)) {
                EXPECT_EQ(found, 0) << "two texts at (" << p.x() << ", " << p.y() << ")";
                found = n;
            }
        }
        return found;
    }

    Drawing m_surface;
    FontTable m_fonts;
};

TEST_F(GenerationTest, OneElementPerLevelStandsInOneLineWithoutDots)
{
    const GeneratedSchematic g = generate(wizardTree({{1}}));
    EXPECT_TRUE(g.complete);
    ASSERT_EQ(g.groups.rowCount(), 1);
    const QList<int> breakers = symbols("MagnetoV");
    // Drawing order is circuits, level 2, level 1, since a parent's x depends on its children. In
    // the table a row is the position within a level, and columns 0, 1 and 2 are levels 1, 2 and
    // 3.
    EXPECT_EQ(breakers, (QList<int>{g.groups.group(0, 2), g.groups.group(0, 1), g.groups.group(0, 0)}));
    EXPECT_EQ(anchor(g.groups.group(0, 0)), QPointF(5, 5));
    EXPECT_EQ(anchor(g.groups.group(0, 1)), QPointF(5, 50));
    EXPECT_EQ(anchor(g.groups.group(0, 2)), QPointF(5, 100));
    EXPECT_TRUE(dots().isEmpty());

    const QList<int> feeders = loose(kPolyline);
    ASSERT_EQ(feeders.size(), 2);
    // A symbol is 15 high, so the level-1 output is at 5 + 15 = 20 and the bus 20 lower at 40. The
    // child is straight below, so the stretch along the bus has no length and its two points
    // coincide.
    expectPoints(m_surface, feeders[0], {{7.5, 20}, {7.5, 40}, {7.5, 40}, {7.5, 50}});
    expectPoints(m_surface, feeders[1], {{7.5, 65}, {7.5, 85}, {7.5, 85}, {7.5, 100}});

    // The circuit's cable stub, in its own group.
    const QList<int> groups = loose(kGroup);
    // Three breakers and one group for the stub, which is drawn after them.
    ASSERT_EQ(groups.size(), 4);
    const QList<int> stub = m_surface.GroupMembers(groups[3]);
    ASSERT_EQ(stub.size(), 2);
    expectPoints(m_surface, stub[0], {{7.5, 115}, {7.5, 170}});
    EXPECT_EQ(m_surface.ShapeKind(stub[1]), kPolygon);
    EXPECT_TRUE(m_surface.Selection().isEmpty());
}

TEST_F(GenerationTest, FeedersBranchWithDotsAtTheBusCornerAndTheInnerDrops)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> tree;
        QList<QPointF> dots;
    };
    const double third = 200.0 / 3;
    const double centre3 = 5 + third + 2.5; // of three circuits spread over 200
    // Each child that is not straight below its parent puts a dot at the bus corner, and each
    // inner child puts one at its own drop. Four circuits have their axes at 7.5, 57.5, 107.5 and
    // 157.5 with the parent at 82.5: four dots at the corner, plus the drops at 57.5 and 107.5.
    const std::vector<Case> cases{
        {"one circuit", {{1}}, {}},
        {"two circuits", {{2}}, {{57.5, 85}, {57.5, 85}}},
        // The first and the last child at the bus corner; the middle one's drop is under the
        // parent; none at the last child's drop.
        {"three circuits", {{3}}, {{centre3, 85}, {centre3, 85}, {centre3, 85}}},
        {"four circuits", {{4}}, {{82.5, 85}, {82.5, 85}, {82.5, 85}, {82.5, 85}, {57.5, 85}, {107.5, 85}}},
        // The same from level 1 to level 2, at its bus 20 below the output.
        {"three level-2 elements", {{1, 1, 1}}, {{centre3, 40}, {centre3, 40}, {centre3, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, as dots from an earlier tree would otherwise be counted
        // too.
        Drawing surface;
        m_fonts.registerOn(surface);
        ASSERT_TRUE(generateSchematic(surface, m_fonts, wizardTree(c.tree), GeneratorLayout::generation()).complete);
        QList<QPointF> found;
        for (int n : surface.shapeNumbers(true)) {
            if (surface.ShapeKind(n) == kDot)
                found << surface.shape(n).points[0];
        }
        expectSamePlaces(found, c.dots);
    }
}

TEST_F(GenerationTest, EveryFeederRunsDownToTheBusAcrossAndDownToItsChild)
{
    const GeneratedSchematic g = generate(wizardTree({{3}}));
    const QList<int> feeders = loose(kPolyline);
    ASSERT_EQ(feeders.size(), 4);
    // The second of three circuits: frame at 5 + 66.67, with the axis 2.5 further right, at about
    // 74.17.
    const double xb = 5 + 200.0 / 3 + 2.5;
    expectPoints(m_surface, feeders[0], {{xb, 20}, {xb, 40}, {xb, 40}, {xb, 50}});
    const double circuits[] = {7.5, xb, 5 + 2 * 200.0 / 3 + 2.5};
    // Feeder 0 joins levels 1 and 2, so the circuits' feeders begin at index 1, from left to
    // right.
    for (int i = 0; i < 3; ++i)
        expectPoints(m_surface, feeders[i + 1], {{xb, 65}, {xb, 85}, {circuits[i], 85}, {circuits[i], 100}});
    // The level-2 element centred over its circuits' frames, level 1 over it.
    EXPECT_NEAR(anchor(g.groups.group(0, 1)).x(), 5 + 200.0 / 3, kTolerance);
    EXPECT_NEAR(anchor(g.groups.group(0, 0)).x(), 5 + 200.0 / 3, kTolerance);
}

TEST_F(GenerationTest, TheCircuitsSpreadOverTheWindowAndTheGroupsFollowTheTree)
{
    // The spacing is the window width over the number of circuits: 400 / 4 = 100, giving frames at
    // 5, 105, 205 and 305.
    m_surface.SetWindow(0, 0, 400, 300);
    WizardModel m = wizardTree({{2}, {1, 1}});
    // The selected path {1, 0, 0} is the third circuit in tree order, so the changed symbol has to
    // turn up in row 2 of the circuits' column.
    m.select({1, 0, 0});
    m.Cambiar(3);
    m.select({0});
    m.Cambiar(1);
    const GeneratedSchematic g = generate(m);
    ASSERT_TRUE(g.complete);
    ASSERT_EQ(g.groups.rowCount(), 4);
    const double circuits[] = {5, 105, 205, 305};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(anchor(g.groups.group(k, 2)), QPointF(circuits[k], 100));
    // Level 2 stands midway between its first and last circuit: (5 + 105) / 2 = 55. Row 1 is the
    // second level-2 element of the tree, not the parent of circuit 1.
    EXPECT_EQ(anchor(g.groups.group(0, 1)), QPointF(55, 50));
    EXPECT_EQ(anchor(g.groups.group(1, 1)), QPointF(205, 50));
    EXPECT_EQ(anchor(g.groups.group(2, 1)), QPointF(305, 50));
    EXPECT_EQ(anchor(g.groups.group(0, 0)), QPointF(55, 5));
    // Centred over its level-2 elements: (205 + 305) / 2 = 255.
    EXPECT_EQ(anchor(g.groups.group(1, 0)), QPointF(255, 5));
    // There are as many rows as circuits, so the columns of shorter levels end in 0: two level-1
    // elements fill rows 0 and 1, three level-2 elements rows 0 to 2.
    EXPECT_EQ(g.groups.group(2, 0), 0);
    EXPECT_EQ(g.groups.group(3, 1), 0);
    EXPECT_EQ(m_surface.ShapeName(g.groups.group(2, 2)), "DiferencialV");
    EXPECT_EQ(m_surface.ShapeName(g.groups.group(0, 0)), "DiferencialV");
    // Three circuits, three level-2 elements and one level-1 element remain breakers after the two
    // changes.
    EXPECT_EQ(symbols("MagnetoV").size(), 3 + 3 + 1);

    // One stub group for the four circuits, each cable from its output down 55.
    const QList<int> groups = loose(kGroup);
    const QList<int> stubs = m_surface.GroupMembers(groups.last());
    // Each circuit adds its cable and then its arrowhead, so the cables are at the even indexes.
    ASSERT_EQ(stubs.size(), 8);
    for (int k = 0; k < 4; ++k)
        expectPoints(m_surface, stubs[2 * k], {{circuits[k] + 2.5, 115}, {circuits[k] + 2.5, 170}});
}

// The defaults describe a horizontal text anchored at its start, as levels 1 and 2 use; the
// circuits' turned texts spell out anchor and angle.
struct TextCase {
    QPointF at;
    QString text;
    int fontEntry;
    int anchor = kAnchorStart;
    double angle = 0;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the text and its
// place instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.text.toStdString() << " at (" << c.at.x() << ", " << c.at.y() << ")";
}

TEST_F(GenerationTest, EachLevelWritesItsTextsInItsPlaces)
{
    WizardModel m;
    m.PonNiv1(kBreakerElement);
    // The four strings are current, cable section, tube diameter and description. The description
    // of a level-1 or level-2 element is not drawn, so "no" must not show up among the texts.
    m.acceptTexts({0}, {"63 A", "16", "32", "no"}, true);
    m.select({0});
    m.PonNivel2(kResidualCurrentElement);
    m.acceptTexts({0, 0}, {"40 A", "10", "25", "no"}, true);
    m.select({0, 0});
    m.PonNivel3(kBreakerElement);
    m.acceptTexts({0, 0, 0}, {"10 A", "1,5", "16", "Alumbrado"}, true);
    m.PonNivel3(kBreakerElement);
    // Empty values tell two rules apart: current, section and tube still get a text shape, with
    // just the prefix and unit where there is one, while an empty description gets no shape.
    m.acceptTexts({0, 0, 1}, {"", "", "", ""}, true);

    const QString mm2 = QStringLiteral(" mm\u00B2");
    const QString mmDiameter = QStringLiteral(" mm \u00D8");
    // The first circuit at (5, 100), the second at (105, 100); level 2 and 1 at x = 55.
    const std::vector<TextCase> common{
        {{62, 5}, "63 A", 3},
        {{62, 10}, "S=16" + mm2, 3},
        {{62, 15}, "T=32" + mmDiameter, 3},
        {{62, 50}, "40 A", 3},
        {{62, 55}, "S=10" + mm2, 3},
        {{62, 60}, "T=25" + mmDiameter, 3},
        {{12, 105}, "10 A", 3},
        {{112, 105}, "", 3},
    };
    struct LayoutCase {
        const char* name;
        GeneratorLayout layout;
        std::vector<TextCase> circuits;
    };
    // The layouts differ in the circuits' turned texts alone: the preview has section and tube 2
    // further left, and the description 1.5 further left in font entry 3 instead of 4.
    const std::vector<LayoutCase> layouts{
        {"generation", GeneratorLayout::generation(),
            {
                {{4, 137}, "S=1,5" + mm2, 3, kAnchorCentre, 90},
                {{10, 137}, "T=16" + mmDiameter, 3, kAnchorCentre, 90},
                {{7.5, 172}, "Alumbrado", 4, kAnchorEnd, 90},
                {{104, 137}, "S=" + mm2, 3, kAnchorCentre, 90},
                {{110, 137}, "T=" + mmDiameter, 3, kAnchorCentre, 90},
            }},
        {"preview", GeneratorLayout::preview(),
            {
                {{2, 137}, "S=1,5" + mm2, 3, kAnchorCentre, 90},
                {{8, 137}, "T=16" + mmDiameter, 3, kAnchorCentre, 90},
                {{6, 172}, "Alumbrado", 3, kAnchorEnd, 90},
                {{102, 137}, "S=" + mm2, 3, kAnchorCentre, 90},
                {{108, 137}, "T=" + mmDiameter, 3, kAnchorCentre, 90},
            }},
    };
    for (const LayoutCase& l : layouts) {
        SCOPED_TRACE(l.name);
        Drawing surface;
        FontTable fonts;
        fonts.registerOn(surface);
        ASSERT_TRUE(generateSchematic(surface, fonts, m, l.layout).complete);
        std::vector<TextCase> expected = common;
        expected.insert(expected.end(), l.circuits.begin(), l.circuits.end());
        QList<int> texts;
        for (int n : surface.shapeNumbers(true)) {
            if (surface.ShapeKind(n) == kText)
                texts << n;
        }
        // The second circuit has no description: no text for it.
        EXPECT_EQ(texts.size(), qsizetype(expected.size()));
        for (const TextCase& t : expected) {
            SCOPED_TRACE(testing::PrintToString(t));
            // Every expected place is distinct, so the place alone identifies the text.
            const auto found = std::find_if(
                texts.begin(), texts.end(), [&](int n) { return near(surface.shape(n).points[0], t.at); });
            ASSERT_NE(found, texts.end());
            const Shape& s = surface.shape(*found);
            EXPECT_EQ(s.text, t.text);
            EXPECT_EQ(s.font, fonts.handle(t.fontEntry));
            EXPECT_EQ(s.anchor, t.anchor);
            EXPECT_NEAR(s.angle, t.angle, kTolerance);
        }
    }
}

TEST_F(GenerationTest, ADescriptionTooLongForTheSheetTakesEveryDescriptionToASmallerFont)
{
    WizardModel m;
    m.PonNiv1(kBreakerElement);
    m.select({0});
    m.PonNivel2(kResidualCurrentElement);
    m.select({0, 0});
    m.PonNivel3(kBreakerElement);
    // Descriptions are turned by 90 degrees, so a long one takes up height, starting at y = 172
    // and running towards the bottom of the sheet.
    m.acceptTexts({0, 0, 0}, {"16 A", "2,5", "20", "Tomas corriente"}, true);
    m.PonNivel3(kBreakerElement);
    m.acceptTexts({0, 0, 1}, {"10 A", "1,5", "16", "Luz"}, true);
    ASSERT_TRUE(generate(m).complete);
    const int description = textAt({7.5, 172});
    const int other = textAt({107.5, 172});
    ASSERT_NE(description, 0);
    ASSERT_NE(other, 0);
    EXPECT_EQ(m_surface.ShapeText(description), "Tomas corriente");
    // Entry 4 is the normal description font of this layout; a different handle shows that the
    // size was reduced.
    EXPECT_NE(m_surface.TextFont(description), m_fonts.handle(4));
    EXPECT_EQ(m_surface.TextFont(other), m_surface.TextFont(description)) << "one size for every description";
    const QRectF box = m_surface.box(description);
    // The box comes from text measurement, so it gets a wider slack than placed coordinates do.
    EXPECT_GE(box.top(), 172 - 1e-6) << "below the arrowhead";
    EXPECT_LE(box.bottom(), m_surface.WindowY2()) << "on the sheet";
}

TEST_F(GenerationTest, NineElementsOnALevelTakeTheSmallerFont)
{
    // 8 and 9 lie on both sides of the limit, and 12 is the most that three level-1 elements with
    // four children each can have.
    for (const auto& [level2Count, entry] : {std::pair{8, 3}, std::pair{9, 2}, std::pair{12, 2}}) {
        SCOPED_TRACE(level2Count);
        std::vector<std::vector<int>> counts(3);
        // Deals the elements out in turn, each with one circuit: 8 gives 3, 3 and 2 children.
        for (int j = 0; j < level2Count; ++j)
            counts[size_t(j % 3)].push_back(1);
        Drawing surface;
        FontTable fonts;
        fonts.registerOn(surface);
        const GeneratedSchematic g
            = generateSchematic(surface, fonts, wizardTree(counts), GeneratorLayout::generation());
        ASSERT_TRUE(g.complete);
        int level1Texts = 0;
        int level2Texts = 0;
        for (int n : surface.shapeNumbers(true)) {
            if (surface.ShapeKind(n) != kText)
                continue;
            const double y = surface.shape(n).points[0].y();
            // The level is told from the height: level-2 texts stand at y 50, 55 and 60, level-1
            // texts at 5, 10 and 15.
            if (y >= 50 && y <= 60) {
                ++level2Texts;
                EXPECT_EQ(surface.TextFont(n), fonts.handle(entry));
            } else {
                if (y <= 15)
                    ++level1Texts;
                EXPECT_EQ(surface.TextFont(n), fonts.handle(3)); // level 1 (3 elements) and the circuits
            }
        }
        // Each element writes current, section and tube, so there are three texts for each.
        EXPECT_EQ(level2Texts, 3 * level2Count);
        EXPECT_EQ(level1Texts, 9);
    }
}

TEST_F(GenerationTest, TheSurgeProtectionBranchHangsFromTheFirstOutput)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> tree;
        double xb; // the first level-1 output
        GeneratorLayout layout;
        double currentY;
    };
    const double centre3 = 5 + 200.0 / 3 + 2.5;
    const std::vector<Case> cases{
        // w = (7.5 - 25) / 2 is negative: the line runs to the right, the breaker beyond it.
        {"single circuit", {{1}}, 7.5, GeneratorLayout::generation(), 34},
        {"single circuit, preview", {{1}}, 7.5, GeneratorLayout::preview(), 32},
        {"three circuits", {{3}}, centre3, GeneratorLayout::generation(), 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing surface;
        FontTable fonts;
        fonts.registerOn(surface);
        WizardModel m = wizardTree(c.tree);
        m.setSurgeSymbol(true);
        m.setSurgeCurrent("40 kA");
        ASSERT_TRUE(generateSchematic(surface, fonts, m, c.layout).complete);
        const double yb = 20;
        // Half the distance from the feeder to x = 25. For one circuit (7.5 - 25) / 2 = -8.75, so
        // the line ends at 16.25, right of the feeder; for three circuits w is about 24.58 and it
        // ends near 49.58, on the left.
        const double w = (c.xb - 25) / 2;
        const double end = c.xb - w; // the line's end, the breaker's right point

        // Reads this case's own surface; the fixture's helper of the same name looks at m_surface,
        // which stays empty here.
        auto loose = [&](int kind) {
            QList<int> out;
            for (int n : surface.shapeNumbers(true)) {
                if (surface.ShapeKind(n) == kind)
                    out << n;
            }
            return out;
        };
        auto named = [&](const QString& name) {
            QList<int> out;
            for (int n : loose(kGroup)) {
                if (surface.ShapeName(n) == name)
                    out << n;
            }
            return out;
        };
        auto frameCorner = [&](int g) { return surface.shape(surface.GroupMembers(g).first()).points[0]; };

        // The dot where the branch leaves the feeder, and the line to the breaker.
        const QList<int> dotShapes = loose(kDot);
        // Searched by place, since the tree with three circuits has dots on its bus as well.
        const auto dot = std::find_if(dotShapes.begin(), dotShapes.end(), [&](int n) {
            return near(surface.shape(n).points[0], {c.xb, yb + 10});
        });
        ASSERT_NE(dot, dotShapes.end());
        const QList<int> lines = loose(kLine);
        // Feeders are polylines, so the two plain lines belong to the branch: one to the breaker,
        // one from the fuses to the earth symbol.
        ASSERT_EQ(lines.size(), 2);
        expectPoints(surface, lines[0], {{c.xb, yb + 10}, {end, yb + 10}});
        EXPECT_EQ(surface.PointX(lines[0], 1) > surface.PointX(lines[0], 0), w < 0);
        // The fuses' frame starts at yb + 15 and is 15 high, so this line leaves its lower end at
        // yb + 30 and reaches the earth symbol at yb + 35.
        expectPoints(surface, lines[1], {{10, yb + 30}, {10, yb + 35}});

        const QList<int> breaker = named("MagnetoH");
        ASSERT_EQ(breaker.size(), 1);
        // The breaker lies on its side, 15 wide, and ends where the line ends. For one circuit its
        // corner is at 7.5 - 15 + 8.75 = 1.25, and its right point 7 at 16.25.
        EXPECT_TRUE(near(frameCorner(breaker[0]), {c.xb - 15 - w, yb + 7.5}));
        EXPECT_TRUE(near(surface.connectionPoint(surface.GroupMembers(breaker[0]).first(), 7), {end, yb + 10}));
        const QList<int> fuses = named("FusiblesV");
        ASSERT_EQ(fuses.size(), 1);
        EXPECT_EQ(frameCorner(fuses[0]), QPointF(7.5, yb + 15));
        const QList<int> earth = named("TierraV");
        ASSERT_EQ(earth.size(), 1);
        EXPECT_EQ(frameCorner(earth[0]), QPointF(7.5, yb + 35));

        // The feeders, then the branch down at x = 10.
        const QList<int> polylines = loose(kPolyline);
        ASSERT_GE(polylines.size(), 2);
        // Leaves the breaker's left side and turns down at x = 10, the axis of the fuses, whose
        // frame starts at 7.5.
        expectPoints(surface, polylines[1], {{c.xb - 15 - w, yb + 10}, {10, yb + 10}, {10, yb + 15}});
        // Drawn right after the first feeder.
        EXPECT_LT(polylines[0], *dot);
        EXPECT_EQ(surface.shape(polylines[0]).points[0], QPointF(c.xb, yb));

        // Both texts are centred on the breaker, half its width (7.5) left of the line's end. The
        // first height is taken from the output, while currentY is a height on the sheet and
        // depends on the layout.
        for (const auto& [y, text] :
            {std::pair{yb + 2, QString("PROTECCIÓN CONTRA SOBRETENSIÓN")}, std::pair{c.currentY, QString("40 kA")}}) {
            int found = 0;
            for (int n : loose(kText)) {
                if (surface.ShapeText(n) == text)
                    found = n;
            }
            ASSERT_NE(found, 0) << text.toStdString();
            EXPECT_TRUE(near(surface.shape(found).points[0], {c.xb - 7.5 - w, y}));
            EXPECT_EQ(surface.GetTextAnchor(found), kAnchorCentre);
            EXPECT_EQ(surface.TextFont(found), fonts.handle(3));
        }
    }
}

TEST_F(GenerationTest, WithoutTheSurgeBoxTickedThereIsNoBranch)
{
    WizardModel m = wizardTree({{1}});
    // A current alone must not draw the branch; the symbol has to be switched on as well.
    m.setSurgeCurrent("40 kA");
    ASSERT_TRUE(generate(m).complete);
    EXPECT_TRUE(symbols("MagnetoH").isEmpty());
    EXPECT_TRUE(loose(kLine).isEmpty());
    EXPECT_TRUE(dots().isEmpty());
}

TEST_F(GenerationTest, ThePreviewStartsAfreshAndDropsTwentyFiveToTheLevel2Bus)
{
    // An old, selected shape shows that the preview clears both the drawing and the selection.
    m_surface.AddLine(0, 0, 50, 50);
    m_surface.SelectShape(1, false);
    const GeneratedSchematic g = drawPreview(m_surface, m_fonts, wizardTree({{2}}));
    ASSERT_TRUE(g.complete);
    // Also shows that numbering goes on after the clearing: had it restarted, 1 would belong to a
    // new shape.
    EXPECT_FALSE(m_surface.exists(1));
    EXPECT_TRUE(m_surface.Selection().isEmpty());
    EXPECT_TRUE(loose(kLine).isEmpty());
    const QList<int> feeders = loose(kPolyline);
    ASSERT_EQ(feeders.size(), 3);
    // The level-2 bus is at 20 + 25 = 45 here, against 40 in the generation layout; the circuits'
    // bus stays at 85.
    expectPoints(m_surface, feeders[0], {{57.5, 20}, {57.5, 45}, {57.5, 45}, {57.5, 50}});
    expectPoints(m_surface, feeders[1], {{57.5, 65}, {57.5, 85}, {7.5, 85}, {7.5, 100}});
    expectSamePlaces(dots(), {{57.5, 85}, {57.5, 85}});
}

TEST_F(GenerationTest, ATreeThatFailsTheCheckDrawsNothing)
{
    // No level-1 element at all, a level-1 element without children, and a level-2 element without
    // circuits beside a complete branch.
    for (const auto& counts : {std::vector<std::vector<int>>{}, {{}}, {{1}, {0}}}) {
        const GeneratedSchematic g = generate(wizardTree(counts));
        EXPECT_FALSE(g.complete);
        // A last number of 0 means that no shape was even added and removed again. It can hold for
        // all three trees on one surface because none of them uses up a number.
        EXPECT_EQ(m_surface.LastShapeNumber(), 0);
    }
}

TEST_F(GenerationTest, TheLargestTreeIsDrawnWhole)
{
    // 3 level-1 elements with 4 children each make 12 on level 2, and 12 circuits under each of
    // those make 144.
    const GeneratedSchematic g = generate(wizardTree(std::vector<std::vector<int>>(3, std::vector<int>(4, 12))));
    ASSERT_TRUE(g.complete);
    EXPECT_EQ(g.groups.rowCount(), 144);
    EXPECT_EQ(symbols("MagnetoV").size(), 144 + 12 + 3);
    // One feeder for each circuit and each level-2 element; level 1 has nothing above it.
    EXPECT_EQ(loose(kPolyline).size(), 144 + 12);
    // No child stands under its parent: every level-2 element has 12 dots at its bus corner
    // and 10 at its inner drops, every level-1 element 4 and 2.
    EXPECT_EQ(dots().size(), 12 * (12 + 10) + 3 * (4 + 2));
    EXPECT_EQ(m_surface.GroupMembers(loose(kGroup).last()).size(), 2 * 144);
    EXPECT_NEAR(anchor(g.groups.group(143, 2)).x(), 5 + 143 * 200.0 / 144, kTolerance);
}

TEST_F(GenerationTest, AGeneratedSchematicSavedAndReopenedIsTheSame)
{
    WizardModel m = dwellingTree();
    m.setSurgeSymbol(true);
    m.setSurgeCurrent("15 kA");
    ASSERT_TRUE(generate(m).complete);
    // The folder is deleted with this object, so it has to live until the file has been read back.
    QTemporaryDir dir;
    const QString path = dir.path() + "/vivienda.cad";
    SaveDrawing(m_surface, path);
    Drawing reopened;
    LoadDrawing(reopened, path);
    EXPECT_EQ(reopened.content(), m_surface.content());
    // The number is looked up in the first drawing and used in the second, so shape numbers have
    // to survive the file too.
    EXPECT_EQ(reopened.ShapeText(textAt({12, 105})), "10 A");
}

// --- Failures

class GenerationFailureTest : public testing_support::AppFolderTest {
protected:
    // Entries are matched by module, operation and line number, so the numbers passed by the tests
    // are part of the expected log.
    void expectReported(const QString& operation, int line) { expectLogged("frmAsistenteBis", operation, line); }

    Drawing m_surface;
    FontTable m_fonts;
};

TEST_F(GenerationFailureTest, TextsThatFailAreReportedAndTheDrawingGoesOn)
{
    // Fonts never registered on this surface: every text fails on its font.
    const GeneratedSchematic g
        = generateSchematic(m_surface, m_fonts, wizardTree({{1}}), GeneratorLayout::generation());
    // A failing text is logged and skipped, so the result still counts as complete and both
    // feeders are drawn.
    EXPECT_TRUE(g.complete);
    expectReported("addTexto", 20);
    int feeders = 0;
    for (int n : m_surface.shapeNumbers(true))
        feeders += m_surface.ShapeKind(n) == kPolyline;
    EXPECT_EQ(feeders, 2);
}

TEST_F(GenerationFailureTest, AFailingStepStopsTheDrawingAndKeepsWhatWasDrawn)
{
    m_fonts.registerOn(m_surface);
    for (const GeneratorLayout& layout : {GeneratorLayout::generation(), GeneratorLayout::preview()}) {
        SCOPED_TRACE(layout.operation.toStdString());
        // The log and the drawing are emptied for each layout; otherwise an entry or a breaker of
        // the first run could satisfy the checks of the second.
        QFile::remove(folder() + "/ErrorBT");
        m_surface.ClearLayer(kDrawingLayer);
        // The first feeder disappears as soon as it is added.
        bool seen = false;
        // Sender and receiver live in one thread, so the slot runs inside the call that adds the
        // shape, and the polyline is gone before the generator goes on with it.
        const auto connection
            = QObject::connect(&m_surface, &Drawing::ShapeNumberAdded, &m_surface, [&](int kind, int n) {
                  if (kind == kPolyline && !seen) {
                      seen = true;
                      m_surface.DeleteShape(n);
                  }
              });
        const GeneratedSchematic g = generateSchematic(m_surface, m_fonts, wizardTree({{2}}), layout);
        // The slot holds a reference to seen, which ends with this pass of the loop, so it must
        // not stay connected.
        QObject::disconnect(connection);
        EXPECT_FALSE(g.complete);
        expectReported(layout.operation, 90);
        // The symbols and the stubs stay; no feeder after the failing one.
        int breakers = 0;
        int polylines = 0;
        for (int n : m_surface.shapeNumbers(true)) {
            breakers += m_surface.ShapeName(n) == "MagnetoV";
            polylines += m_surface.ShapeKind(n) == kPolyline;
        }
        // Two circuits, one level-2 and one level-1 element, all drawn before the first feeder is
        // tried.
        EXPECT_EQ(breakers, 4);
        // The first feeder was deleted and the failure stopped the run before the next one.
        EXPECT_EQ(polylines, 0);
        // The table of groups is still filled, though the result is marked incomplete.
        EXPECT_EQ(g.groups.rowCount(), 2);
    }
}

TEST(GenerationQuestions, AreAskedWithTheirExactTexts)
{
    const platform::Message preview = wizard_messages::suggestPreview();
    // The texts are compared whole, including the \r\n breaks, so any change of wording or line
    // break fails here.
    EXPECT_EQ(preview.text,
        "ATENCIÓN: \r\n\r\nSi genera el esquema, se creará el mismo en el generador de esquemas del programa, "
        "cerrándose el asistente y perdiendo por tanto la información almacenada en el mismo.\r\nPara comprobar cómo "
        "queda el esquema, se le recomienda que antes de generarlo, vea la Vista Preliminar\r\n\r\n¿Quiere ver la "
        "Vista Preliminar?");
    EXPECT_EQ(preview.title, "Salir del asistente");
    EXPECT_EQ(preview.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(preview.icon, platform::Icon::Question);
    const platform::Message confirm = wizard_messages::confirmGeneration();
    EXPECT_EQ(confirm.text,
        "Al generar el esquema se cierra el asistente, perdiéndose la posibilidad de modificar los datos.\r\n\r\n"
        "¿Quiere generar el esquema?");
    EXPECT_EQ(confirm.title, "Confirme Generación de esquema");
    // Generating closes the wizard and loses its data, so the preselected answer is the one that
    // keeps them.
    EXPECT_EQ(confirm.defaultAnswer, platform::Answer::No);
}

} // namespace
