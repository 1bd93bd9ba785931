#include "Symbols.h"

#include "errors/AppError.h"
#include "errors/Guarded.h"

#include <algorithm>
#include <utility>

namespace schematic {

namespace {

[[noreturn]] void fail(const QString& description)
{
    throw errors::AppError(kBadDrawingCall, description);
}

errors::Operation operation(const QString& name)
{
    return {QString::fromLatin1(kSymbolModule), name, errors::Show::No};
}

// --- The frames

enum class Frame { Vertical, Horizontal, VerticalBis, HorizontalBis };

struct FrameSpec {
    const char* name;
    double width;
    double height;
    std::vector<int> activePoints; // connection points left enabled, k = 3 * column + row
};

const FrameSpec& frameSpec(Frame frame)
{
    static const std::array<FrameSpec, 4> frames{{
        {"MarcoVertical", 5, 15, {3, 5}},
        {"MarcoHorizontal", 15, 5, {1, 7}},
        {"MarcoVerticalBis", 5, 15, {3, 2, 8}},
        {"MarcoHorizontalBis", 15, 5, {1, 6, 8}},
    }};
    return frames[size_t(frame)];
}

int drawFrame(Drawing& surface, Frame frame, double x, double y)
{
    const FrameSpec& entry = frameSpec(frame);
    int group = 0;
    const bool ok = errors::guarded(operation(QString::fromLatin1(entry.name)), [&](errors::Step& step) {
        step = 10;
        const int g = surface.AddShape(kGroup);
        step = 20;
        const int rectangle = surface.AddShape(kRectangle);
        surface.SetPoint(rectangle, 0, x, y);
        surface.SetPoint(rectangle, 1, x + entry.width, y + entry.height);
        surface.SetLineColour(rectangle, qRgb(255, 255, 255));
        step = 30;
        for (int k = 0; k < kConnectionPoints; ++k) {
            if (std::find(entry.activePoints.begin(), entry.activePoints.end(), k) == entry.activePoints.end())
                surface.DisableConnectionPoint(rectangle, k);
        }
        step = 40;
        surface.AddToGroup(g, rectangle);
        group = g;
    });
    return ok ? group : 0;
}

// --- The symbols, as data

enum class PartKind { Line, Rectangle, Circle, Text, Dot, Polyline };

struct Offset {
    double x = 0;
    double y = 0;
};

// One drawn part of a symbol, its points as offsets from the anchor.
struct Part {
    PartKind kind = PartKind::Line;
    std::vector<Offset> points; // a circle: its centre
    double radius = 0; // a circle
    const char* text = ""; // a text, drawn in the surface's default font
    bool dashed = false;
    double turn = 0; // a text: degrees it is turned about its point
};

Part line(double x1, double y1, double x2, double y2)
{
    return {PartKind::Line, {{x1, y1}, {x2, y2}}};
}

Part dashedLine(double x1, double y1, double x2, double y2)
{
    Part p = line(x1, y1, x2, y2);
    p.dashed = true;
    return p;
}

Part rectangle(double x1, double y1, double x2, double y2)
{
    return {PartKind::Rectangle, {{x1, y1}, {x2, y2}}};
}

Part circle(double cx, double cy, double radius)
{
    return {PartKind::Circle, {{cx, cy}}, radius};
}

Part text(double x, double y, const char* content, double turn = 0)
{
    return {PartKind::Text, {{x, y}}, 0, content, false, turn};
}

Part dot(double x, double y)
{
    return {PartKind::Dot, {{x, y}}};
}

Part dashedPolyline(std::vector<Offset> points)
{
    return {PartKind::Polyline, std::move(points), 0, "", true};
}

// A part of the horizontal variant that takes the place of the exchanged vertical part at
// the same position in the list; its points are already those of the horizontal variant.
struct Replacement {
    size_t index;
    Part part;
};

struct SymbolSpec {
    Device device;
    const char* stem; // the element name without its "H" or "V"
    bool bis; // the frame with one input and two outputs
    bool verticalFillsElementGroups;
    std::vector<Part> vertical;
    std::vector<Replacement> horizontal;
};

// The symbols in the order of the element numbers. The horizontal variant of a symbol is
// its vertical one with the x and y offsets of every point exchanged, but for the listed
// replacements.
const std::vector<SymbolSpec>& symbolTable()
{
    static const std::vector<SymbolSpec> table{
        {Device::Coil, "Bobina", false, false,
            {
                rectangle(0, 6, 5, 9),
                line(4, 6, 1, 9),
                line(2.5, 0, 2.5, 6),
                line(2.5, 9, 2.5, 15),
            },
            {}},
        {Device::EnergyMeter, "Contador", false, false,
            {
                rectangle(0, 3, 5, 12),
                line(0, 10, 5, 10),
                line(2.5, 0, 2.5, 3),
                line(2.5, 12, 2.5, 15),
                text(2.5, 7.5, "WH"),
            },
            {
                {4, text(7.5, 2.5, "WH", 90)},
            }},
        {Device::FuseBox, "Fusibles", false, false,
            {
                rectangle(1, 3, 4, 12),
                line(2.5, 0, 2.5, 15),
            },
            {}},
        {Device::TimeSwitch, "Reloj", false, false,
            {
                circle(2.5, 7.5, 2.5),
                text(2.5, 7.5, "R"),
                line(2.5, 0, 2.5, 5),
                line(2.5, 10, 2.5, 15),
            },
            {
                {1, text(7.5, 2.5, "R", 90)},
            }},
        {Device::TwoWaySwitch, "Conmutador", true, false,
            {
                line(2.8, 0, 2.8, 5),
                line(5, 10, 5, 15),
                line(0, 10, 0, 15),
                circle(2.8, 5.5, 0.5),
                circle(5, 9.5, 0.5),
                circle(0, 9.5, 0.5),
                // the blade
                line(3, 6, 5, 9),
            },
            {
                {0, line(0, 2.8, 5, 2.8)},
                {1, line(10, 5, 15, 5)},
                {2, line(10, 0, 15, 0)},
                {3, circle(5.5, 2.5, 0.5)},
                {4, circle(9.5, 5, 0.5)},
                {5, circle(9.5, 0, 0.5)},
                {6, line(5.8, 2, 9, 0)},
            }},
        {Device::ResidualCurrentDevice, "Diferencial", false, true,
            {
                line(2.5, 0, 2.5, 5),
                line(2.5, 10, 2.5, 15),
                line(2.5, 10, 0, 5.5), // the blade
                line(1.5, 4, 3.5, 6), // the cross
                line(3.5, 4, 1.5, 6),
                rectangle(-3, 7, -1, 9), // the side box, outside the frame
                dot(2.5, 11.5),
                line(-2, 6.5, -2, 9.5),
                line(-4, 8, -0.5, 8),
                line(-4, 7, -4, 9),
                dashedPolyline({{1.5, 11.5}, {-2, 11.5}, {-2, 9.5}}),
                dashedLine(-0.5, 8, 1.5, 8),
            },
            {}},
        {Device::Switch, "Interruptor", false, false,
            {
                line(2.5, 0, 2.5, 5),
                line(2.5, 10, 2.5, 15),
                circle(2.5, 5.5, 0.5),
                circle(2.5, 9.5, 0.5),
                // the blade
                line(2.9, 9.1, 5, 5.5),
            },
            {
                {4, line(9.3, 2, 5.5, 0)},
            }},
        {Device::CircuitBreaker, "Magneto", false, true,
            {
                line(2.5, 0, 2.5, 5),
                line(2.5, 10, 2.5, 15),
                line(2.5, 10, 0, 5.5), // the blade
                line(1.5, 4, 3.5, 6), // the cross
                line(3.5, 4, 1.5, 6),
            },
            {}},
        {Device::Earth, "Tierra", false, false,
            {
                line(2.5, 0, 2.5, 10),
                line(0, 10, 5, 10),
                line(1, 11.5, 4, 11.5),
                line(1.5, 13, 3.5, 13),
            },
            {
                // The bars at the start of the x axis, the wire leaving towards x + 15.
                {0, line(5, 2.5, 15, 2.5)},
                {1, line(5, 0, 5, 5)},
                {2, line(3.5, 1, 3.5, 4)},
                {3, line(2, 1.5, 2, 3.5)},
            }},
    };
    return table;
}

const SymbolSpec& symbolSpec(Device device)
{
    const SymbolSpec& entry = symbolTable()[size_t(device)];
    Q_ASSERT(entry.device == device);
    return entry;
}

QString symbolName(const SymbolSpec& entry, Orientation orientation)
{
    return QString::fromLatin1(entry.stem) + (orientation == Orientation::Horizontal ? u'H' : u'V');
}

// The parts of a variant in drawing order, as offsets from the anchor.
std::vector<Part> variantParts(const SymbolSpec& entry, Orientation orientation)
{
    std::vector<Part> parts = entry.vertical;
    if (orientation == Orientation::Vertical)
        return parts;
    for (Part& p : parts) {
        for (Offset& o : p.points)
            std::swap(o.x, o.y);
    }
    for (const Replacement& r : entry.horizontal)
        parts.at(r.index) = r.part;
    return parts;
}

int drawPart(Drawing& surface, const Part& part, double x, double y)
{
    auto px = [&](size_t i) { return x + part.points[i].x; };
    auto py = [&](size_t i) { return y + part.points[i].y; };
    int n = 0;
    switch (part.kind) {
    case PartKind::Line:
        n = surface.AddShape(kLine);
        break;
    case PartKind::Rectangle:
        n = surface.AddShape(kRectangle);
        break;
    case PartKind::Polyline:
        n = surface.AddShape(kPolyline);
        break;
    case PartKind::Text:
        n = surface.AddShape(kText);
        break;
    case PartKind::Circle:
        return surface.AddEllipse(px(0), py(0), part.radius, part.radius);
    case PartKind::Dot:
        return surface.AddDot(px(0), py(0), 1.0);
    }
    for (size_t i = 0; i < part.points.size(); ++i)
        surface.SetPoint(n, int(i), px(i), py(i));
    if (part.kind == PartKind::Text) {
        surface.SetShapeText(n, QString::fromLatin1(part.text));
        if (part.turn != 0)
            surface.Rotate(n, part.turn, px(0), py(0));
    }
    return n;
}

Frame frameOf(const SymbolSpec& entry, Orientation orientation)
{
    if (orientation == Orientation::Vertical)
        return entry.bis ? Frame::VerticalBis : Frame::Vertical;
    return entry.bis ? Frame::HorizontalBis : Frame::Horizontal;
}

} // namespace

// --- FontTable

QString FontTable::description(int index)
{
    if (index < 0 || index >= kCount)
        fail(QStringLiteral("La tabla de fuentes no tiene la entrada %1").arg(index));
    return QStringLiteral("Arial, %1, N").arg(index + 1);
}

void FontTable::registerOn(Drawing& surface)
{
    for (int i = 0; i < kCount; ++i)
        m_handles[size_t(i)] = surface.AddFont(description(i));
    m_registered = true;
}

int FontTable::handle(int index) const
{
    if (index < 0 || index >= kCount)
        fail(QStringLiteral("La tabla de fuentes no tiene la entrada %1").arg(index));
    if (!m_registered)
        fail(QStringLiteral("Las fuentes del texto no se han registrado en el dibujo"));
    return m_handles[size_t(index)];
}

void FontTable::setCurrentIndex(int index)
{
    if (index < 0 || index >= kCount)
        fail(QStringLiteral("La tabla de fuentes no tiene la entrada %1").arg(index));
    m_current = index;
}

// --- ElementGroups

namespace {
void checkCell(int row, int level)
{
    if (row < 0)
        fail(QStringLiteral("La tabla de elementos no tiene la fila %1").arg(row));
    if (level < 0 || level >= ElementGroups::kLevels)
        fail(QStringLiteral("La tabla de elementos no tiene el nivel %1").arg(level));
}
} // namespace

void ElementGroups::SetCurrentRow(int row)
{
    checkCell(row, 0);
    m_row = row;
}

void ElementGroups::SetCurrentLevel(int level)
{
    checkCell(0, level);
    m_level = level;
}

int ElementGroups::group(int row, int level) const
{
    checkCell(row, level);
    return row < rowCount() ? m_rows[size_t(row)][size_t(level)] : 0;
}

void ElementGroups::setGroup(int row, int level, int group)
{
    checkCell(row, level);
    if (row >= rowCount())
        m_rows.resize(size_t(row) + 1, {});
    m_rows[size_t(row)][size_t(level)] = group;
}

// --- Names and numbers

QString elementName(int number)
{
    if (number < 1 || number > kElementCount)
        return {};
    const SymbolSpec& entry = symbolTable()[size_t((number - 1) / 2)];
    return symbolName(entry, number % 2 == 1 ? Orientation::Horizontal : Orientation::Vertical);
}

int elementNumber(QStringView name)
{
    for (int n = 1; n <= kElementCount; ++n) {
        if (elementName(n) == name)
            return n;
    }
    return 0;
}

// --- Symbols

int drawSymbol(SymbolContext& ctx, Device device, Orientation orientation, double x, double y)
{
    const SymbolSpec& entry = symbolSpec(device);
    const QString name = symbolName(entry, orientation);
    int group = 0;
    const bool ok = errors::guarded(operation(name), [&](errors::Step& step) {
        step = 10;
        const int g = drawFrame(ctx.surface, frameOf(entry, orientation), x, y);
        if (g == 0)
            return; // the frame reported its failure
        step = 20;
        for (const Part& part : variantParts(entry, orientation)) {
            const int n = drawPart(ctx.surface, part, x, y);
            if (part.dashed)
                ctx.surface.SetLineStyle(n, kDashed);
            ctx.surface.AddToGroup(g, n);
        }
        step = 30;
        ctx.surface.SetShapeName(g, name);
        step = 40;
        if (orientation == Orientation::Vertical && entry.verticalFillsElementGroups && ctx.elementGroups)
            ctx.elementGroups->storeAtCurrent(g);
        group = g;
    });
    return ok ? group : 0;
}

bool drawElement(SymbolContext& ctx, int number, double x, double y)
{
    if (number < 1 || number > kElementCount)
        return false;
    drawSymbol(ctx, Device((number - 1) / 2), number % 2 == 1 ? Orientation::Horizontal : Orientation::Vertical, x, y);
    return true;
}

void BobinaH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Coil, Orientation::Horizontal, x, y);
}

void BobinaV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Coil, Orientation::Vertical, x, y);
}

void ContadorH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::EnergyMeter, Orientation::Horizontal, x, y);
}

void ContadorV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::EnergyMeter, Orientation::Vertical, x, y);
}

void FusiblesH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::FuseBox, Orientation::Horizontal, x, y);
}

void FusiblesV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::FuseBox, Orientation::Vertical, x, y);
}

void RelojH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::TimeSwitch, Orientation::Horizontal, x, y);
}

void RelojV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::TimeSwitch, Orientation::Vertical, x, y);
}

void ConmutadorH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::TwoWaySwitch, Orientation::Horizontal, x, y);
}

void ConmutadorV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::TwoWaySwitch, Orientation::Vertical, x, y);
}

void DiferencialH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::ResidualCurrentDevice, Orientation::Horizontal, x, y);
}

void DiferencialV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::ResidualCurrentDevice, Orientation::Vertical, x, y);
}

void InterruptorH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Switch, Orientation::Horizontal, x, y);
}

void InterruptorV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Switch, Orientation::Vertical, x, y);
}

void MagnetoH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::CircuitBreaker, Orientation::Horizontal, x, y);
}

void MagnetoV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::CircuitBreaker, Orientation::Vertical, x, y);
}

void TierraH(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Earth, Orientation::Horizontal, x, y);
}

void TierraV(SymbolContext& ctx, double x, double y)
{
    drawSymbol(ctx, Device::Earth, Orientation::Vertical, x, y);
}

// --- Frames

int MarcoVertical(Drawing& surface, double x, double y)
{
    return drawFrame(surface, Frame::Vertical, x, y);
}

int MarcoHorizontal(Drawing& surface, double x, double y)
{
    return drawFrame(surface, Frame::Horizontal, x, y);
}

int MarcoVerticalBis(Drawing& surface, double x, double y)
{
    return drawFrame(surface, Frame::VerticalBis, x, y);
}

int MarcoHorizontalBis(Drawing& surface, double x, double y)
{
    return drawFrame(surface, Frame::HorizontalBis, x, y);
}

// --- The connection dot and the free text

int PuntoConexion(Drawing& surface, double x, double y)
{
    int dotNumber = 0;
    const bool ok = errors::guarded(operation(QStringLiteral("PuntoConexion")), [&](errors::Step& step) {
        step = 10;
        const int n = surface.AddDot(x, y, 1.0);
        step = 20;
        for (int k = 1; k < kConnectionPoints; ++k)
            surface.DisableConnectionPoint(n, k);
        step = 30;
        surface.SetShapeName(n, QStringLiteral("PuntoC"));
        dotNumber = n;
    });
    return ok ? dotNumber : 0;
}

int Texto(SymbolContext& ctx, double x, double y)
{
    int textNumber = 0;
    const bool ok = errors::guarded(operation(QStringLiteral("Texto")), [&](errors::Step& step) {
        step = 10;
        const int n = ctx.surface.AddShape(kText);
        ctx.surface.SetPoint(n, 0, x, y);
        step = 20;
        ctx.fonts.setCurrentIndex(FontTable::kTextEntry);
        ctx.surface.SetTextFont(n, ctx.fonts.handle(FontTable::kTextEntry));
        textNumber = n;
    });
    return ok ? textNumber : 0;
}

} // namespace schematic
