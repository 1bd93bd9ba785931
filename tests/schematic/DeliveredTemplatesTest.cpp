// The drawing templates delivered in the application folder's "Circuitos/Plantillas": each
// loads into the editor. They are drawn by the code below, through the symbol library, and
// written by a disabled test: after a change of the symbols or of the ".cad" format, run
//   schematic_template_tests --gtest_also_run_disabled_tests --gtest_filter=*WritesThem*
// (PARVENZA_SOURCE_DATA names the data folder of the source tree, as ctest sets it;
// PARVENZA_TEMPLATE_PICTURES, when set, a folder for a PNG of each, to look at).

#include "schematic/DrawingExport.h"
#include "schematic/DrawingFile.h"
#include "schematic/SchematicStore.h"
#include "schematic/Symbols.h"
#include "schematic/TextMetrics.h"
#include "schematic/ui/frmesquema.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace schematic;

// Font entries (size = entry + 1 world units).
constexpr int kSmall = 2;
constexpr int kNormal = 3;
constexpr int kHeading = 5;

// The part of the window a title block leaves free (it takes the bottom 21 units).
constexpr double kFreeBottom = 178;

struct Circuit {
    const char* number; // "C1"
    const char* use; // "Iluminación"
    const char* breaker; // "10 A"
    const char* cable; // "3G1,5 mm²"
};

// A template being drawn on the editor's initial window, 0,0–200,200, with the editor's
// fonts. Wires are lines glued to the symbols' connection points and to the connection
// dots, so that they follow when a symbol is moved.
class TemplateDrawing {
public:
    TemplateDrawing()
    {
        m_fonts.registerOn(m_d);
        m_d.SetWindow(0, 0, 200, 200);
        m_d.SetGrid(5, qRgb(0, 0, 255));
        m_d.SetGridMode(2);
        m_d.SetGridVisible(false); // as the editor saves a template
    }

    Drawing& drawing() { return m_d; }

    int text(double x, double y, const QString& content, int entry, int anchor = kAnchorCentre)
    {
        const int t = m_d.AddShape(kText);
        m_d.SetPoint(t, 0, x, y);
        m_d.SetTextFont(t, m_fonts.handle(entry));
        m_d.SetTextAnchor(t, anchor);
        m_d.SetShapeText(t, content);
        return t;
    }

    // A text reading upwards that hangs down from (x, y).
    int hangingText(double x, double y, const QString& content, int entry)
    {
        const int t = text(x, y, content, entry, kAnchorEnd);
        m_d.Rotate(t, 90, x, y);
        return t;
    }

    // A vertical symbol whose wire runs down x = cx from y; returns its frame.
    int symbol(Device device, double cx, double y)
    {
        const int group = drawSymbol(m_ctx, device, Orientation::Vertical, cx - 2.5, y);
        EXPECT_NE(group, 0);
        return m_d.GroupMembers(group).first();
    }

    int dot(double x, double y) { return PuntoConexion(m_d, x, y); }

    // A wire; each end glued when given a shape and its connection point.
    int wire(double x1, double y1, double x2, double y2, std::pair<int, int> from = {}, std::pair<int, int> to = {})
    {
        const int w = m_d.AddLine(x1, y1, x2, y2);
        if (from.first)
            m_d.GlueEnd(w, 0, from.first, from.second);
        if (to.first)
            m_d.GlueEnd(w, 1, to.first, to.second);
        return w;
    }

    // A frame's top (3) and bottom (5) connection points.
    static std::pair<int, int> top(int frame) { return {frame, 3}; }
    static std::pair<int, int> bottom(int frame) { return {frame, 5}; }
    static std::pair<int, int> at(int dot) { return {dot, 0}; }

    // The supply: the meter, the individual feeder and the main breaker, down x = cx from
    // y. Returns the main breaker's frame.
    int supply(double cx, double y, const QString& mainBreaker)
    {
        const int meter = symbol(Device::EnergyMeter, cx, y);
        wire(cx, y - 5, cx, y, {}, top(meter));
        text(cx + 3, y - 3, QStringLiteral("Red de distribución"), kSmall, kAnchorStart);
        text(cx + 5, y + 7.5, QStringLiteral("Contador"), kNormal, kAnchorStart);
        const int main = symbol(Device::CircuitBreaker, cx, y + 27);
        wire(cx, y + 15, cx, y + 27, bottom(meter), top(main));
        text(cx + 3, y + 21, QStringLiteral("Derivación individual"), kSmall, kAnchorStart);
        text(cx + 5, y + 34.5, QStringLiteral("IGA ") + mainBreaker, kNormal, kAnchorStart);
        return main;
    }

    // A residual-current device fed from `feed` (a frame's bottom or a dot) at x = cx.
    int residualCurrentDevice(double cx, double y, std::pair<int, int> feed, double feedY, const QString& caption)
    {
        const int rcd = symbol(Device::ResidualCurrentDevice, cx, y);
        wire(cx, feedY, cx, y, feed, top(rcd));
        text(cx + 5, y + 7.5, caption, kNormal, kAnchorStart);
        return rcd;
    }

    // A busbar at y from x1 to x2 with a dot at each x of `taps` (where the feed arrives or
    // a branch leaves in the middle); returns the dots by x.
    std::vector<std::pair<double, int>> busbar(double x1, double x2, double y, const std::vector<double>& taps)
    {
        wire(x1, y, x2, y);
        std::vector<std::pair<double, int>> dots;
        for (double x : taps)
            dots.emplace_back(x, dot(x, y));
        return dots;
    }

    // A circuit leaving the busbar at y down x = cx: its breaker, its number, its use and
    // its cable.
    void circuit(double cx, double y, int tap, const Circuit& c)
    {
        const int breaker = symbol(Device::CircuitBreaker, cx, y + 6);
        wire(cx, y, cx, y + 6, tap ? at(tap) : std::pair<int, int>{}, top(breaker));
        text(cx + 3.5, y + 13.5, QString::fromUtf8(c.breaker), kSmall, kAnchorStart);
        wire(cx, y + 21, cx, y + 27, bottom(breaker));
        text(cx, y + 30, QString::fromUtf8(c.number), kNormal);
        hangingText(cx - 1.6, y + 33, QString::fromUtf8(c.use), kSmall);
        hangingText(cx + 1.6, y + 33, QString::fromUtf8(c.cable), kSmall);
    }

    // Circuits at x0, x0 + step, ... from a busbar at y fed at x = feedX.
    void circuits(double x0, double step, double y, double feedX, const std::vector<Circuit>& list)
    {
        std::vector<double> taps{feedX};
        for (size_t i = 1; i + 1 < list.size(); ++i)
            taps.push_back(x0 + step * double(i));
        std::sort(taps.begin(), taps.end());
        taps.erase(std::unique(taps.begin(), taps.end()), taps.end());
        const auto dots = busbar(x0, x0 + step * double(list.size() - 1), y, taps);
        for (size_t i = 0; i < list.size(); ++i) {
            const double x = x0 + step * double(i);
            int tap = 0;
            for (const auto& [dx, d] : dots)
                if (dx == x)
                    tap = d;
            circuit(x, y, tap, list[i]);
        }
    }

private:
    Drawing m_d;
    FontTable m_fonts;
    SymbolContext m_ctx{m_d, m_fonts};
};

// The dot of a busbar at (x, y).
int dotOf(const Drawing& d, double x, double y)
{
    for (int n : d.shapeNumbers(true))
        if (d.ShapeKind(n) == kDot && d.PointX(n, 0) == x && d.PointY(n, 0) == y)
            return n;
    ADD_FAILURE() << "no dot at " << x << ", " << y;
    return 0;
}

// A dwelling of basic grade: five circuits behind one residual-current device.
void basicDwelling(TemplateDrawing& t)
{
    t.text(100, 4.5, QStringLiteral("Vivienda - Electrificación básica"), kHeading);
    const int main = t.supply(100, 16, QStringLiteral("25 A"));
    const int rcd
        = t.residualCurrentDevice(100, 66, TemplateDrawing::bottom(main), 58, QStringLiteral("ID 40 A 30 mA"));
    const double bus = 90;
    t.circuits(40, 30, bus, 100,
        {
            {"C1", "Iluminación", "10 A", "3G1,5 mm²"},
            {"C2", "Tomas de uso general", "16 A", "3G2,5 mm²"},
            {"C3", "Cocina y horno", "25 A", "3G6 mm²"},
            {"C4", "Lavadora, lavavajillas y termo", "20 A", "3G4 mm²"},
            {"C5", "Baño y cuarto de cocina", "16 A", "3G2,5 mm²"},
        });
    // The feed from the device onto the dot in the middle of the busbar.
    t.wire(100, 81, 100, bus, TemplateDrawing::bottom(rcd), TemplateDrawing::at(dotOf(t.drawing(), 100, bus)));
}

// Two residual-current devices at x = 49 and 151 under a busbar that the main breaker
// feeds; their groups. Their circuits hang from a busbar at kCircuitBus.
constexpr double kCircuitBus = 92;

std::pair<int, int> twoDevices(TemplateDrawing& t, const QString& mainRating)
{
    const int main = t.supply(100, 16, mainRating);
    const double feedBus = 62;
    t.busbar(49, 151, feedBus, {100});
    t.wire(100, 58, 100, feedBus, TemplateDrawing::bottom(main), TemplateDrawing::at(dotOf(t.drawing(), 100, feedBus)));
    return {t.residualCurrentDevice(49, 68, {}, feedBus, QStringLiteral("ID 40 A 30 mA")),
        t.residualCurrentDevice(151, 68, {}, feedBus, QStringLiteral("ID 40 A 30 mA"))};
}

// Each device's output onto the dot in the middle of its circuits' busbar.
void feedCircuitBuses(TemplateDrawing& t, int rcd1, int rcd2)
{
    for (const auto& [x, rcd] : {std::pair{49.0, rcd1}, std::pair{151.0, rcd2}})
        t.wire(x, 83, x, kCircuitBus, TemplateDrawing::bottom(rcd),
            TemplateDrawing::at(dotOf(t.drawing(), x, kCircuitBus)));
}

// A dwelling of high grade: ten circuits, five behind each of two residual-current devices.
void highDwelling(TemplateDrawing& t)
{
    t.text(100, 4.5, QStringLiteral("Vivienda - Electrificación elevada"), kHeading);
    const auto [rcd1, rcd2] = twoDevices(t, QStringLiteral("40 A"));
    t.circuits(15, 17, kCircuitBus, 49,
        {
            {"C1", "Iluminación", "10 A", "3G1,5 mm²"},
            {"C2", "Tomas de uso general", "16 A", "3G2,5 mm²"},
            {"C3", "Cocina y horno", "25 A", "3G6 mm²"},
            {"C4", "Lavadora, lavavajillas y termo", "20 A", "3G4 mm²"},
            {"C5", "Baño y cuarto de cocina", "16 A", "3G2,5 mm²"},
        });
    t.circuits(117, 17, kCircuitBus, 151,
        {
            {"C6", "Iluminación adicional", "10 A", "3G1,5 mm²"},
            {"C7", "Tomas adicionales", "16 A", "3G2,5 mm²"},
            {"C8", "Calefacción", "25 A", "3G6 mm²"},
            {"C9", "Aire acondicionado", "25 A", "3G6 mm²"},
            {"C10", "Secadora", "16 A", "3G2,5 mm²"},
        });
    feedCircuitBuses(t, rcd1, rcd2);
}

// A shop: lighting, emergency lighting and sockets behind one device, air conditioning, the
// illuminated sign and spare sockets behind another.
void shop(TemplateDrawing& t)
{
    t.text(100, 4.5, QStringLiteral("Local comercial"), kHeading);
    const auto [rcd1, rcd2] = twoDevices(t, QStringLiteral("32 A"));
    t.circuits(24, 25, kCircuitBus, 49,
        {
            {"C1", "Alumbrado", "10 A", "3G1,5 mm²"},
            {"C2", "Alumbrado de emergencia", "10 A", "3G1,5 mm²"},
            {"C3", "Tomas de corriente", "16 A", "3G2,5 mm²"},
        });
    t.circuits(126, 25, kCircuitBus, 151,
        {
            {"C4", "Climatización", "20 A", "3G4 mm²"},
            {"C5", "Rótulo luminoso", "10 A", "3G1,5 mm²"},
            {"C6", "Tomas de corriente auxiliares", "16 A", "3G2,5 mm²"},
        });
    feedCircuitBuses(t, rcd1, rcd2);
}

struct DeliveredTemplate {
    const char* fileName;
    void (*draw)(TemplateDrawing&);
};
const DeliveredTemplate kTemplates[] = {
    {"Vivienda grado básico.cad", basicDwelling},
    {"Vivienda grado elevado.cad", highDwelling},
    {"Local comercial.cad", shop},
};

QString deliveredFolder()
{
    return templatesFolder(testing_support::sourceDataFolder());
}

// Everything drawn lies inside the window, above the room of a title block.
void expectTidy(const Drawing& d, const char* name)
{
    for (int n : d.shapeNumbers(true)) {
        const QRectF b = d.box(n);
        EXPECT_GE(b.left(), 2) << name << " shape " << n;
        EXPECT_LE(b.right(), 198) << name << " shape " << n;
        EXPECT_GE(b.top(), 1) << name << " shape " << n;
        EXPECT_LE(b.bottom(), kFreeBottom) << name << " shape " << n << " " << d.ShapeText(n).toStdString();
    }
}

TEST(DeliveredTemplates, DISABLED_WritesThem)
{
    const QString folder = deliveredFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pictures = qEnvironmentVariable("PARVENZA_TEMPLATE_PICTURES");
    for (const DeliveredTemplate& t : kTemplates) {
        TemplateDrawing drawing;
        t.draw(drawing);
        expectTidy(drawing.drawing(), t.fileName);
        SaveDrawing(drawing.drawing(), QDir(folder).filePath(QString::fromUtf8(t.fileName)));
        if (!pictures.isEmpty()) {
            const QString png = QDir(pictures).filePath(
                QStringLiteral("templates-%1.png").arg(QFileInfo(QString::fromUtf8(t.fileName)).completeBaseName()));
            EXPECT_TRUE(renderPicture(drawing.drawing(), QSize(1000, 1000)).save(png)) << png.toStdString();
        }
    }
}

class DeliveredTemplatesTest : public testing_support::AppFolderTest { };

TEST_F(DeliveredTemplatesTest, EachLoadsIntoTheEditorAndReachesTheApplicationFolder)
{
    prepareFolder();
    const QStringList delivered = QDir(deliveredFolder()).entryList({"*.cad"}, QDir::Files, QDir::Name);
    ASSERT_EQ(delivered.size(), int(std::size(kTemplates))) << delivered.join(", ").toStdString();
    frmesquema editor;
    for (const QString& name : delivered) {
        SCOPED_TRACE(name.toStdString());
        const QString copied = QDir(templatesFolder(folder())).filePath(name);
        ASSERT_TRUE(QFileInfo::exists(copied)) << "seeded into the application folder";
        ASSERT_NO_THROW(editor.loadDrawing(copied));
        const Drawing& d = editor.surface();
        EXPECT_EQ(d.content().layers.size(), 1u);
        EXPECT_GT(d.shapeNumbers(true).size(), 20);
        expectTidy(d, name.toUtf8().constData());
        // Its wires hold on to the symbols and dots.
        int glued = 0;
        for (int n : d.shapeNumbers(true))
            glued += d.ShapeKind(n) == kLine && d.shape(n).glue[0].shape && d.shape(n).glue[1].shape;
        EXPECT_GE(glued, 5);
        // Its own texts are in the editor's fonts (the symbols' letters keep the default).
        for (int n : d.shapeNumbers(true)) {
            if (d.ShapeKind(n) == kText) {
                EXPECT_EQ(d.font(d.TextFont(n)).family, "Arial") << n;
            }
        }
    }
}

} // namespace
