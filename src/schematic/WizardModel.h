#pragma once

#include "platform/Messages.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The model of the schematic wizard ("Asistente para Esquemas Unifilares"), without widgets:
// the protection tree of a distribution board in three levels, the selection, the texts of
// the elements, the surge protection, the checks before a schematic is drawn, every message
// the wizard shows, and the layout of its tree view.
//
// Level 1 holds the general protections, level 2 the protections under each of them, level 3
// the circuit protections under each level-2 element. Every row is kept in the order of
// insertion. Refused operations change nothing and return the message the window shows.
namespace schematic {

// The window name failures of the wizard are reported under.
inline constexpr auto kWizardWindow = "frmAsistenteBis";

// Device types of an element (also the picture of its box).
enum ElementType : int {
    kBreakerElement = 1, // drawn as MagnetoV
    kResidualCurrentElement = 2, // drawn as DiferencialV
};

// The four text slots of an element. Levels 1 and 2 fill slots 0 to 2 only.
enum TextSlot : int { kCurrentSlot = 0, kSectionSlot = 1, kConduitSlot = 2, kDescriptionSlot = 3 };
inline constexpr int kTextSlots = 4;
inline constexpr int kMaxElementTextLength = 15;
inline constexpr int kMaxSurgeCurrentLength = 10;

// The label of a text slot: "Intensidad", "Sección", "Canalización", "Descripción".
QString textSlotLabel(int slot);

struct WizardElement {
    int type = kBreakerElement;
    std::array<QString, kTextSlots> texts;
    std::vector<WizardElement> children;
    bool operator==(const WizardElement&) const = default;
};

// Where an element is: its position in each level's row, from 0; -1 below its level. A
// level-1 element is {i}, a level-2 element {i, j}, a level-3 element {i, j, k}.
struct ElementPath {
    int level1 = -1;
    int level2 = -1;
    int level3 = -1;
    // 1 to 3; 0 for a path that names no element (no level-1 position, or a gap).
    int level() const;
    bool operator==(const ElementPath&) const = default;
};

// The surge protection ("Protección contra sobretensión").
struct SurgeProtection {
    bool addSymbol = false; // "Añadir símbolo"
    QString current; // "Intensidad", up to 10 characters
    bool operator==(const SurgeProtection&) const = default;
};

// What an operation did. When it was refused (`done` false) `message` is what the window
// shows and nothing changed. Removal checks also give, when `done`, the confirmation to ask.
struct WizardOutcome {
    bool done = false;
    std::optional<platform::Message> message;
    ElementPath path; // the element acted on, or the one added
};

// A box of the tree view, in twips inside the tree area.
struct ElementBox {
    ElementPath path;
    QRectF rect;
    int type = kBreakerElement; // the picture it shows
    QColor colour; // white, or its level's selected colour
};

class WizardModel {
public:
    static constexpr int kMaxLevel1 = 3;
    static constexpr int kMaxLevel2 = 4; // under each level-1 element
    static constexpr int kMaxLevel3 = 12; // under each level-2 element

    // --- The tree
    const std::vector<WizardElement>& elements() const { return m_elements; }
    // The element a path names, or nullptr.
    const WizardElement* element(const ElementPath& path) const;
    // How many children the element of a path has; for the empty path, the level-1 count.
    int childCount(const ElementPath& path) const;
    // The numbers of elements of each level over the whole tree (N1, N2, N3).
    int countAtLevel(int level) const;

    // --- Selection: at most one element, at any level.
    const std::optional<ElementPath>& selection() const { return m_selection; }
    // Selects the element of a path; false, changing nothing, when there is none.
    bool select(const ElementPath& path);
    void clearSelection() { m_selection.reset(); }
    // The selected element when it is of that level.
    std::optional<ElementPath> selectedAt(int level) const;

    // --- Adding, at the end of the parent's row. Level 2 adds under the selected level-1
    // element, level 3 under the selected level-2 element. The selection stays where it was;
    // the outcome's path is the new element's.
    WizardOutcome PonNiv1(int type);
    WizardOutcome PonNivel2(int type);
    WizardOutcome PonNivel3(int type);
    WizardOutcome add(int level, int type);

    // --- The buttons of a level frame, on that level's selected element.
    // "Texto": the element whose texts the text dialog edits.
    WizardOutcome textTarget(int level) const;
    // "Cambiar": toggles the type between 1 and 2.
    WizardOutcome Cambiar(int level);
    // "Eliminar", first step: the refusal without a selection, or the confirmation to ask
    // (done, with the message) for the selected element.
    WizardOutcome removalCheck(int level) const;
    // "Eliminar", once confirmed: removes the selected element of that level with everything
    // below it; its later siblings move one place forward. The selection is cleared.
    WizardOutcome Eliminar(int level);
    // Removes the element of a path (the same, without the selection); false when none.
    bool remove(const ElementPath& path);

    // --- Texts. A text longer than 15 characters is cut to 15. Levels 1 and 2 take slots
    // 0 to 2 only.
    bool setText(const ElementPath& path, int slot, const QString& text);
    QString text(const ElementPath& path, int slot) const;
    // "Aceptar" of the text dialog: stores fields 0 to 2 (levels 1 and 2) or 0 to 3
    // (level 3) and takes "Mostrar texto" as ShowTextDialog.
    bool acceptTexts(const ElementPath& path, const std::array<QString, kTextSlots>& fields, bool showTextDialog);

    // Whether the text dialog opens by itself after each addition (true at start).
    bool ShowTextDialog() const { return m_showTextDialog; }
    void setShowTextDialog(bool show) { m_showTextDialog = show; }
    // Whether the generation was started from the preview's "Generar".
    bool FromPreview() const { return m_fromPreview; }
    void setFromPreview(bool fromPreview) { m_fromPreview = fromPreview; }

    const SurgeProtection& surgeProtection() const { return m_surge; }
    void setSurgeSymbol(bool add) { m_surge.addSymbol = add; }
    // Cut to 10 characters.
    void setSurgeCurrent(const QString& current);

    // --- The check before the preview and the generation: the first failure's message
    // (error icon, title "Error"), or nothing when the tree can be drawn.
    std::optional<platform::Message> Comprobar() const;

    // Back to the start: no elements, no selection, ShowTextDialog true.
    void clear();

private:
    WizardElement* mutableElement(const ElementPath& path);
    std::vector<WizardElement>* rowOf(const ElementPath& parent);

    std::vector<WizardElement> m_elements;
    std::optional<ElementPath> m_selection;
    bool m_showTextDialog = true;
    bool m_fromPreview = false;
    SurgeProtection m_surge;
};

// The tree view's layout: every element's box, level by level in tree order, inside a tree
// area of width `width` twips. Level-1 boxes at top 60, level 2 at 660, level 3 at 1250, all
// 550 high; level 1 shares width - 200 among its elements, each element's slot is shared
// among its children, and every box is 40 narrower than its slot.
std::vector<ElementBox> Redistribuir(const WizardModel& model, double width);

inline constexpr double kTreeAreaWidth = 11800;
inline constexpr std::array<double, 3> kLevelBoxTops{60, 660, 1250};
inline constexpr double kLevelBoxHeight = 550;

// The colour of a selected box of a level (1 to 3); unselected boxes are white.
QColor selectedBoxColour(int level);

// The messages of the wizard, exactly as shown.
namespace wizard_messages {
platform::Message level1Full();
platform::Message level2Full();
platform::Message level3Full();
platform::Message noLevel1ForAddition();
platform::Message noLevel2ForAddition();
platform::Message noSelectionForText(int level);
platform::Message noSelectionForChange(int level);
platform::Message noSelectionForRemoval(int level);
platform::Message removalConfirmation(int level);
platform::Message exitConfirmation(); // "Salir"
platform::Message noElements();
platform::Message level1WithoutChildren();
platform::Message level2WithoutChildren();
} // namespace wizard_messages

} // namespace schematic
