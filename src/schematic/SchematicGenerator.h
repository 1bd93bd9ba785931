#pragma once

#include "Drawing.h"
#include "Symbols.h"
#include "WizardModel.h"

#include "platform/Messages.h"

#include <QString>

// Draws the wizard's protection tree as a single-line schematic: into the editor
// ("Generar Esquema") or onto the wizard's own preview surface ("Vista Previa"). The two
// differ only in the few measures of GeneratorLayout.
//
// Every symbol is vertical, 5 wide and 15 high. Level 3 stands on one row at y = 100, spread
// over the surface's window (x_k = 5 + k * WindowX2 / N3); each level-2 element stands at
// y = 50 centred over its children, each level-1 element at y = 5 centred over its
// children. The circuits get their cable stubs; feeders join every element's output to its
// children's inputs through a bus `drop` below the output, with connection dots where the
// feeders branch.
namespace schematic {

// What sets the preview apart from the generation.
struct GeneratorLayout {
    QString operation = QStringLiteral("GenerarEsquema"); // the command failures are reported under
    double level1Drop = 20; // from a level-1 output to the level-2 bus
    double level2Drop = 20; // from a level-2 output to the level-3 bus
    double level3SectionDx = -1; // "S=" of a circuit, from its x
    double level3ConduitDx = 5; // "T=" of a circuit, from its x
    double level3DescriptionDx = 2.5; // the description of a circuit, from its x
    int level3DescriptionFont = 4; // its font table entry
    double surgeCurrentDy = 14; // the surge protection's current, below the first output

    // "GenerarEsquema": the values above.
    static GeneratorLayout generation();
    // "VistaPrevia": a drop of 25 to the level-2 bus, "S=" at x - 3, "T=" at x + 3, the
    // description at x + 1 in entry 3, the surge current 12 below the output.
    static GeneratorLayout preview();
};

// The layout's fixed measures.
inline constexpr double kLevel1Y = 5;
inline constexpr double kLevel2Y = 50;
inline constexpr double kLevel3Y = 100;
inline constexpr double kFirstCircuitX = 5;
// From this many elements on a level, the texts of levels 1 and 2 take font entry 2 instead of 3.
inline constexpr int kSmallTextFrom = 9;

// The element numbers drawn for a type: 16 (MagnetoV) for a breaker, 12 (DiferencialV) for a
// residual-current device.
int elementNumberOfType(int type);

// What a drawing left: the group of every element, by level column and tree-order row.
struct GeneratedSchematic {
    bool complete = false; // false when the tree was refused or a failure stopped the drawing
    ElementGroups groups;
};

// Draws a tree that passes WizardModel::Comprobar onto the surface, with the font table
// registered on that surface: the circuits, the level-2 and level-1 elements with their
// texts, the cable stubs of the circuits (EscaparCable under kWizardWindow), the feeders and,
// when asked, the surge-protection branch; the selection is cleared at the end. The surface
// is not cleared first (the editor's "Limpiar Pantalla" does that, and drawPreview for the
// preview).
//
// A tree that does not pass the check draws nothing. A failure stops the drawing and is
// reported under kWizardWindow and layout.operation without showing it; what was drawn
// stays. The symbols report their own failures and the drawing goes on; the texts report
// theirs under kWizardWindow and "addTexto".
GeneratedSchematic generateSchematic(
    Drawing& surface, FontTable& fonts, const WizardModel& model, const GeneratorLayout& layout);

// The preview: clears the surface's drawing layer and draws the tree with the preview's layout.
GeneratedSchematic drawPreview(Drawing& surface, FontTable& fonts, const WizardModel& model);

// The surge-protection branch below the first level-1 output (xb, yb), as the generation
// draws it; w = (xb - 25) / 2 even when negative. Failures reach the caller.
void drawSurgeProtection(
    Drawing& surface, FontTable& fonts, double xb, double yb, const QString& current, const GeneratorLayout& layout);

// The questions the wizard asks before a generation.
namespace wizard_messages {
platform::Message suggestPreview(); // when the generation was not started from the preview
platform::Message confirmGeneration();
} // namespace wizard_messages

} // namespace schematic
