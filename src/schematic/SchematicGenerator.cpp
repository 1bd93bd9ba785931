/*
 * Draws the wizard's three-level tree as a schematic: the circuits in an even row, each upper
 * element centred over its children, then the cable stubs and the feeders. The group table in the
 * result carries the state between the stages: a column is a level, a row is an element in tree
 * order, and a drawn element fills the current cell. Later stages read positions back from it, so
 * children must be drawn before their parents and all elements before the feeders. Each stage sets
 * a step number within errors::guarded, and drawPreview runs the same path after clearing the
 * drawing layer.
 */
#include "SchematicGenerator.h"

#include "TextMetrics.h"

#include "CableStub.h"

#include "errors/AppError.h"
#include "errors/Guarded.h"

#include <cmath>

namespace schematic {

namespace {

const QString kWindow = QString::fromLatin1(kWizardWindow);

// Two x closer than this are the same: the centre of a row of equally spaced circuits is
// its middle circuit's x up to the rounding of the arithmetic.
constexpr double kSameX = 1e-6;

[[noreturn]] void fail(const QString& description)
{
    throw errors::AppError(kBadDrawingCall, description);
}

// The calls below fill this by position in braces, so the order of the fields matters as much as
// their names.
struct TextSpec {
    double x = 0;
    double y = 0;
    QString text;
    int fontEntry = 3;
    int anchor = kAnchorStart;
    bool turned = false; // 90 degrees about its point
};

// One text of the schematic, reported under "addTexto" when it fails.
void addTexto(Drawing& surface, const FontTable& fonts, const TextSpec& t)
{
    errors::guarded({kWindow, QStringLiteral("addTexto"), errors::Show::No}, [&](errors::Step& step) {
        step = 10;
        const int n = surface.AddShape(kText);
        surface.SetPoint(n, 0, t.x, t.y);
        step = 20;
        surface.SetShapeText(n, t.text);
        surface.SetTextFont(n, fonts.handle(t.fontEntry));
        step = 30;
        surface.SetTextAnchor(n, t.anchor);
        // Turned about its own point, so the anchor stays where it was placed.
        if (t.turned)
            surface.Rotate(n, 90, t.x, t.y);
    });
}

// A slot of "10" becomes "S=10 mm²"; the last sign is given by its code point.
QString sectionText(const QString& slot)
{
    return QStringLiteral("S=") + slot + QStringLiteral(" mm") + QChar(0x00B2);
}

QString conduitText(const QString& slot)
{
    return QStringLiteral("T=") + slot + QStringLiteral(" mm ") + QChar(0x00D8);
}

// The texts of a level-1 or level-2 element drawn at (x, y); `fontEntry` follows the size of
// its level.
void addUpperTexts(Drawing& surface, const FontTable& fonts, const WizardElement& e, double x, double y, int fontEntry)
{
    // Three rows, 5 units apart, that begin level with the element's own y and stand 7 to the
    // right of its x.
    addTexto(surface, fonts, {x + 7, y, e.texts[kCurrentSlot], fontEntry});
    addTexto(surface, fonts, {x + 7, y + 5, sectionText(e.texts[kSectionSlot]), fontEntry});
    addTexto(surface, fonts, {x + 7, y + 10, conduitText(e.texts[kConduitSlot]), fontEntry});
}

// The texts of a circuit drawn at (x, y): its current beside it, its section and conduit
// along its cable, its description below the cable's arrowhead.
void addCircuitTexts(Drawing& surface, const FontTable& fonts, const WizardElement& e, double x, double y,
    const GeneratorLayout& layout, int descriptionEntry)
{
    addTexto(surface, fonts, {x + 7, y + 5, e.texts[kCurrentSlot], 3});
    // Both texts along the cable are centred on the same height, y + 37; the layout's two offsets
    // place them across it.
    addTexto(surface, fonts,
        {x + layout.level3SectionDx, y + 37, sectionText(e.texts[kSectionSlot]), 3, kAnchorCentre, true});
    addTexto(surface, fonts,
        {x + layout.level3ConduitDx, y + 37, conduitText(e.texts[kConduitSlot]), 3, kAnchorCentre, true});
    // An empty description adds no shape. A description is anchored at its end and turned, so the
    // end stays at y + 72 and the text reaches down from there.
    if (!e.texts[kDescriptionSlot].isEmpty())
        addTexto(surface, fonts,
            {x + layout.level3DescriptionDx, y + 72, e.texts[kDescriptionSlot], descriptionEntry, kAnchorEnd, true});
}

// The font entry of the circuits' descriptions: the layout's, or the largest smaller one
// that keeps the longest description on the sheet (they run down from below the arrowheads).
int descriptionFontEntry(const Drawing& surface, const FontTable& fonts,
    const std::vector<const WizardElement*>& level2, const GeneratorLayout& layout)
{
    // The height from the descriptions' anchor to the bottom of the sheet, less a margin of 1.
    const double room = surface.WindowY2() - (kLevel3Y + 72) - 1;
    int entry = layout.level3DescriptionFont;
    if (!fonts.isRegistered())
        return entry; // the texts will report it
    for (const WizardElement* e2 : level2) {
        for (const WizardElement& e3 : e2->children) {
            // The entry is shared and only ever goes down, so one long description makes all of
            // them smaller. It stops at entry 0, even if the text is still too long there.
            while (entry > 0
                && unturnedTextBox(e3.texts[kDescriptionSlot], surface.font(fonts.handle(entry)), kAnchorEnd).width()
                    > room)
                --entry;
        }
    }
    return entry;
}

int upperFontEntry(int elementsOfLevel)
{
    // Takes the smaller entry as soon as the level has kSmallTextFrom elements.
    return elementsOfLevel < kSmallTextFrom ? 3 : 2;
}

// The frame of a drawn element: the first member of its group.
int frameOf(const Drawing& surface, int group)
{
    // A group number of 0 or less means that the cell holds no drawn element. Failing here keeps
    // the callers from reading coordinates of a shape that is not there.
    if (group <= 0)
        fail(QStringLiteral("El elemento no se ha dibujado"));
    const QList<int> members = surface.GroupMembers(group);
    if (members.isEmpty())
        fail(QStringLiteral("El elemento %1 no tiene marco").arg(group));
    return members.first();
}

// Draws one element at (x, y), filling the current cell of the group table.
void drawElementOfType(SymbolContext& ctx, int type, double x, double y)
{
    drawElement(ctx, elementNumberOfType(type), x, y);
}

// The elements of a level in tree order.
std::vector<const WizardElement*> level2Elements(const WizardModel& model)
{
    // The pointers lead into the model, which must stay unchanged while they are in use. Their
    // order is that of the group table's rows, on which drawParents and drawFeeders rely.
    std::vector<const WizardElement*> out;
    for (const WizardElement& e1 : model.elements()) {
        for (const WizardElement& e2 : e1.children)
            out.push_back(&e2);
    }
    return out;
}

// Draws the parents of a level, each centred over its children, whose groups fill the rows
// of `childColumn` in tree order.
template <class Parents>
void drawParents(SymbolContext& ctx, const Parents& parents, int childColumn, double y, int fontEntry)
{
    ElementGroups& groups = *ctx.elementGroups;
    groups.SetCurrentRow(0);
    int u = 0;
    int row = 0;
    for (const WizardElement* e : parents) {
        // u is the row of the parent's first child: parents with 2 and 3 children use rows 0 to 1
        // and 2 to 4. Every parent needs at least one child, or u + n - 1 would be a row of the
        // parent before it.
        const int n = int(e->children.size());
        const double a = ctx.surface.PointX(frameOf(ctx.surface, groups.group(u, childColumn)), 0);
        const double b = ctx.surface.PointX(frameOf(ctx.surface, groups.group(u + n - 1, childColumn)), 0);
        // The middle between the first and the last child, whatever lies between them: children at
        // 40, 50 and 80 put the parent at 60.
        const double x = a + (b - a) / 2;
        drawElementOfType(ctx, e->type, x, y);
        addUpperTexts(ctx.surface, ctx.fonts, *e, x, y, fontEntry);
        u += n;
        // The next element drawn fills the current cell, so the row moves on only after this one
        // is done.
        groups.SetCurrentRow(++row);
    }
}

// The feeders from every parent's output to its children's inputs.
template <class Parents>
void drawFeeders(SymbolContext& ctx, const Parents& parents, int parentColumn, double drop,
    const SurgeProtection* surge, const GeneratorLayout& layout)
{
    Drawing& surface = ctx.surface;
    const ElementGroups& groups = *ctx.elementGroups;
    int u = 0;
    for (int j = 0; j < int(parents.size()); ++j) {
        const int parentFrame = frameOf(surface, groups.group(j, parentColumn));
        const double xb = surface.ConnectionPointX(parentFrame, 5);
        const double yb = surface.ConnectionPointY(parentFrame, 5);
        const int n = int(parents[size_t(j)]->children.size());
        for (int i = 0; i < n; ++i) {
            const int childFrame = frameOf(surface, groups.group(u + i, parentColumn + 1));
            const double xc = surface.ConnectionPointX(childFrame, 3);
            const double yc = surface.ConnectionPointY(childFrame, 3);
            // Down from the output by the drop, across to the child's x, and down to its input.
            // For a child straight below, the middle part has no length and the feeder is a plain
            // vertical.
            const int feeder = surface.AddShape(kPolyline);
            surface.SetPoint(feeder, 0, xb, yb);
            surface.SetPoint(feeder, 1, xb, yb + drop);
            surface.SetPoint(feeder, 2, xc, yb + drop);
            surface.SetPoint(feeder, 3, xc, yc);
            // A feeder that turns aside leaves a dot under the parent. With children at 40, 60 and
            // 80 under a parent at 60, the outer two put it there and the middle one gets its dot
            // from the test below; a single child straight below gets none.
            if (std::abs(xb - xc) > kSameX)
                PuntoConexion(surface, xb, yb + drop);
            // Drawn once, at the first parent's first child, and only when the caller hands over a
            // surge protection.
            if (i == 0 && j == 0 && surge && surge->addSymbol)
                drawSurgeProtection(surface, ctx.fonts, xb, yb, surge->current, layout);
            // Only the inner children are junctions on the horizontal run; at the first and the
            // last the line just turns.
            if (i > 0 && i < n - 1)
                PuntoConexion(surface, xc, yb + drop);
        }
        u += n;
    }
}

} // namespace

GeneratorLayout GeneratorLayout::generation()
{
    return {};
}

GeneratorLayout GeneratorLayout::preview()
{
    // Starts from the defaults, which generation() returns unchanged, so a field not set here,
    // such as level2Drop, is the same in both layouts.
    GeneratorLayout l;
    l.operation = QStringLiteral("VistaPrevia");
    l.level1Drop = 25;
    l.level3SectionDx = -3;
    l.level3ConduitDx = 3;
    l.level3DescriptionDx = 1;
    l.level3DescriptionFont = 3;
    l.surgeCurrentDy = 12;
    return l;
}

int elementNumberOfType(int type)
{
    return type == kResidualCurrentElement ? 12 : 16;
}

void drawSurgeProtection(
    Drawing& surface, FontTable& fonts, double xb, double yb, const QString& current, const GeneratorLayout& layout)
{
    // Leaves equal wires on both sides of the breaker, which takes 15 units, with the branch
    // ending at x = 10. For xb = 105, w is 40: wire from 105 to 65, breaker from 65 to 50, wire
    // from 50 to 10.
    const double w = (xb - 25) / 2;
    // This context is given no group table, so these symbols do not take part in the rows and
    // columns of the elements.
    SymbolContext ctx{surface, fonts};
    PuntoConexion(surface, xb, yb + 10);
    surface.AddLine(xb, yb + 10, xb - w, yb + 10);
    MagnetoH(ctx, xb - 15 - w, yb + 7.5);
    const int branch = surface.AddShape(kPolyline);
    surface.SetPoint(branch, 0, xb - 15 - w, yb + 10);
    surface.SetPoint(branch, 1, 10, yb + 10);
    surface.SetPoint(branch, 2, 10, yb + 15);
    // The rest hangs below x = 10: fuses from yb + 15 to yb + 30, a short line of 5, then the
    // earth.
    FusiblesV(ctx, 7.5, yb + 15);
    surface.AddLine(10, yb + 30, 10, yb + 35);
    TierraV(ctx, 7.5, yb + 35);
    // xb - 7.5 - w is the middle of the breaker, so both texts are centred on it.
    addTexto(
        surface, fonts, {xb - 7.5 - w, yb + 2, QStringLiteral("PROTECCIÓN CONTRA SOBRETENSIÓN"), 3, kAnchorCentre});
    addTexto(surface, fonts, {xb - 7.5 - w, yb + layout.surgeCurrentDy, current, 3, kAnchorCentre});
}

GeneratedSchematic generateSchematic(
    Drawing& surface, FontTable& fonts, const WizardModel& model, const GeneratorLayout& layout)
{
    GeneratedSchematic result;
    // When Comprobar returns true nothing is drawn, and the caller gets the result as it was
    // constructed, with no groups.
    if (model.Comprobar())
        return result;
    ElementGroups& groups = result.groups;
    SymbolContext ctx{surface, fonts, &groups};
    const std::vector<const WizardElement*> level2 = level2Elements(model);
    std::vector<const WizardElement*> level1;
    for (const WizardElement& e : model.elements())
        level1.push_back(&e);

    result.complete = errors::guarded({kWindow, layout.operation, errors::Show::No}, [&](errors::Step& step) {
        step = 50; // the circuits
        const int n3 = model.countAtLevel(3);
        const double width = surface.WindowX2();
        groups.SetCurrentLevel(2);
        groups.SetCurrentRow(0);
        const int descriptionEntry = descriptionFontEntry(surface, fonts, level2, layout);
        int k = 0;
        for (const WizardElement* e2 : level2) {
            for (const WizardElement& e3 : e2->children) {
                // The sheet's width is shared out evenly: 4 circuits on a width of 200 stand 50
                // apart, the first at kFirstCircuitX. With no circuits the loops never reach the
                // division.
                const double x = kFirstCircuitX + k * width / n3;
                drawElementOfType(ctx, e3.type, x, kLevel3Y);
                addCircuitTexts(surface, fonts, e3, x, kLevel3Y, layout, descriptionEntry);
                groups.SetCurrentRow(++k);
            }
        }

        // The column passed is the children's, 2 for the circuits, while the current level is the
        // parents' own, 1.
        step = 60; // level 2 over its circuits
        groups.SetCurrentLevel(1);
        drawParents(ctx, level2, 2, kLevel2Y, upperFontEntry(int(level2.size())));

        step = 70; // level 1 over level 2
        groups.SetCurrentLevel(0);
        drawParents(ctx, level1, 1, kLevel1Y, upperFontEntry(int(level1.size())));

        step = 80; // the cable stubs of the circuits
        // The stubs go to the selected shapes, so the selection is emptied first and then holds
        // the circuits' groups alone. It is emptied again so that the feeders start without it.
        surface.ClearSelection();
        for (int row = 0; row < n3; ++row)
            surface.SelectShape(groups.group(row, 2), true);
        EscaparCable(surface, kWindow);
        surface.ClearSelection();

        // Only this call passes the surge protection; the one for level 2 passes nullptr, so it
        // cannot be drawn twice.
        step = 90; // the feeders from level 1, with the surge protection
        drawFeeders(ctx, level1, 0, layout.level1Drop, &model.surgeProtection(), layout);

        step = 100; // the feeders from level 2
        drawFeeders(ctx, level2, 1, layout.level2Drop, nullptr, layout);

        step = 110;
        surface.ClearSelection();
    });
    return result;
}

GeneratedSchematic drawPreview(Drawing& surface, FontTable& fonts, const WizardModel& model)
{
    const GeneratorLayout layout = GeneratorLayout::preview();
    bool cleared = errors::guarded({kWindow, layout.operation, errors::Show::No}, [&](errors::Step& step) {
        step = 10;
        surface.ClearLayer(kDrawingLayer);
    });
    // If the layer could not be cleared the preview stops with an empty result, and nothing is
    // drawn over what was left.
    if (!cleared)
        return {};
    return generateSchematic(surface, fonts, model, layout);
}

namespace wizard_messages {

platform::Message suggestPreview()
{
    const QString br = QStringLiteral("\r\n");
    return {QStringLiteral("ATENCIÓN: ") + br + br
            + QStringLiteral("Si genera el esquema, se creará el mismo en el generador de esquemas del programa, "
                             "cerrándose el asistente y perdiendo por tanto la información almacenada en el mismo.")
            + br
            + QStringLiteral("Para comprobar cómo queda el esquema, se le recomienda que antes de generarlo, vea la "
                             "Vista Preliminar")
            + br + br + QStringLiteral("¿Quiere ver la Vista Preliminar?"),
        platform::Icon::Question, QStringLiteral("Salir del asistente"), platform::Buttons::YesNo,
        platform::Answer::Yes};
}

// Carries Answer::No where suggestPreview carries Answer::Yes: a yes to this question closes the
// wizard, and its data can no longer be changed.
platform::Message confirmGeneration()
{
    const QString br = QStringLiteral("\r\n");
    return {QStringLiteral("Al generar el esquema se cierra el asistente, perdiéndose la posibilidad de modificar los "
                           "datos.")
            + br + br + QStringLiteral("¿Quiere generar el esquema?"),
        platform::Icon::Question, QStringLiteral("Confirme Generación de esquema"), platform::Buttons::YesNo,
        platform::Answer::No};
}

} // namespace wizard_messages

} // namespace schematic
