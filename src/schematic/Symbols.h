#pragma once

#include "Drawing.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

// The symbol library of the single-line schematic ("mdlElementos"): the electrical symbols,
// the connection dot and the free text, drawn on a drawing surface.
//
// A symbol is a group named after its operation ("MagnetoV"); its first member is an
// invisible frame (a white rectangle) that carries the symbol's connection points, the
// others are its visible parts. Its anchor (x, y) is the frame's corner with the least x
// and y. A vertical symbol ("...V") has a frame 5 wide and 15 high, its wire running down
// the middle; a horizontal one ("...H") is 15 wide and 5 high. Some parts (the side box of
// the residual-current device) lie outside the frame.
//
// Every operation reports its own failure to the error log under "mdlElementos" and its
// name, without showing it; what it drew before the failure stays on the surface.
namespace schematic {

// The module name failures are reported under.
inline constexpr auto kSymbolModule = "mdlElementos";

// The eleven text fonts of the editor, "Arial, 1, N" to "Arial, 11, N" (index i holds size
// i + 1), and the index of the one the next text change uses.
class FontTable {
public:
    static constexpr int kCount = 11;
    // The entry a new free text gets.
    static constexpr int kTextEntry = 3;

    // "Arial, 4, N" for index 3. Throws errors::AppError outside 0 to 10.
    static QString description(int index);

    // Registers the eleven fonts on a surface (AddFont) and keeps their handles, which are
    // those of that surface only.
    void registerOn(Drawing& surface);
    bool isRegistered() const { return m_registered; }
    // The handle of an entry. Throws errors::AppError outside 0 to 10 or before registerOn.
    int handle(int index) const;

    // Starts at kTextEntry. Setting an index outside 0 to 10 throws errors::AppError.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

private:
    std::array<int, kCount> m_handles{};
    bool m_registered = false;
    int m_current = kTextEntry;
};

// The group numbers of the elements a schematic generation draws: one row per element,
// one column per level (0 for level 1, 1 for level 2, 2 for level 3). The circuit-breaker
// and residual-current symbols (MagnetoV, DiferencialV) store their group at the current
// cell; the generation moves the current cell.
class ElementGroups {
public:
    static constexpr int kLevels = 3;

    int CurrentRow() const { return m_row; }
    void SetCurrentRow(int row); // throws errors::AppError when negative
    int CurrentLevel() const { return m_level; }
    void SetCurrentLevel(int level); // throws errors::AppError outside 0 to 2

    // As many rows as the deepest cell filled.
    int rowCount() const { return int(m_rows.size()); }
    // The group at a cell, 0 when none was stored there. Throws errors::AppError for a cell
    // outside the table's columns or a negative row.
    int group(int row, int level) const;
    // Stores a group at a cell, adding rows as needed.
    void setGroup(int row, int level, int group);
    void storeAtCurrent(int group) { setGroup(m_row, m_level, group); }
    void clear() { m_rows.clear(); }

private:
    std::vector<std::array<int, kLevels>> m_rows;
    int m_row = 0;
    int m_level = 0;
};

// What the symbols draw with: the surface, its font table and, while a schematic is being
// generated, the element-group table.
struct SymbolContext {
    Drawing& surface;
    FontTable& fonts;
    ElementGroups* elementGroups = nullptr;
};

// The devices, in the order of the element numbers.
enum class Device {
    Coil,
    EnergyMeter,
    FuseBox,
    TimeSwitch,
    TwoWaySwitch,
    ResidualCurrentDevice,
    Switch,
    CircuitBreaker,
    Earth,
};
inline constexpr int kDeviceCount = 9;

enum class Orientation { Horizontal, Vertical };

// Element numbers 1 to 18 as in the editor's palette: 2 * device + 1 for the horizontal
// variant, 2 * device + 2 for the vertical one ("BobinaH" 1 ... "TierraV" 18).
inline constexpr int kElementCount = 2 * kDeviceCount;
// The name of an element ("MagnetoV" for 16); empty outside 1 to 18.
QString elementName(int elementNumber);
// The number of an element's name, 0 for a name that is none.
int elementNumber(QStringView name);

// Draws a symbol at its anchor and returns its group, or 0 when it failed (the failure is
// reported under the symbol's name).
int drawSymbol(SymbolContext& ctx, Device device, Orientation orientation, double x, double y);
// Draws element 1 to 18 at its anchor; false, drawing nothing, for another number.
bool drawElement(SymbolContext& ctx, int elementNumber, double x, double y);

void BobinaH(SymbolContext& ctx, double x, double y);
void BobinaV(SymbolContext& ctx, double x, double y);
void ContadorH(SymbolContext& ctx, double x, double y);
void ContadorV(SymbolContext& ctx, double x, double y);
void FusiblesH(SymbolContext& ctx, double x, double y);
void FusiblesV(SymbolContext& ctx, double x, double y);
void RelojH(SymbolContext& ctx, double x, double y);
void RelojV(SymbolContext& ctx, double x, double y);
void ConmutadorH(SymbolContext& ctx, double x, double y);
void ConmutadorV(SymbolContext& ctx, double x, double y);
void DiferencialH(SymbolContext& ctx, double x, double y);
void DiferencialV(SymbolContext& ctx, double x, double y);
void InterruptorH(SymbolContext& ctx, double x, double y);
void InterruptorV(SymbolContext& ctx, double x, double y);
void MagnetoH(SymbolContext& ctx, double x, double y);
void MagnetoV(SymbolContext& ctx, double x, double y);
void TierraH(SymbolContext& ctx, double x, double y);
void TierraV(SymbolContext& ctx, double x, double y);

// The frames: a group and, as its first member, the white rectangle with the symbol's
// connection points; the rest of the rectangle's nine points are disabled.
//   MarcoVertical       (x, y)-(x+5, y+15): 3 top middle, 5 bottom middle
//   MarcoHorizontal     (x, y)-(x+15, y+5): 1 left middle, 7 right middle
//   MarcoVerticalBis    (x, y)-(x+5, y+15): 3 top middle, 2 and 8 the bottom corners
//   MarcoHorizontalBis  (x, y)-(x+15, y+5): 1 left middle, 6 and 8 the right corners
// Each returns the group, or 0 when it failed.
int MarcoVertical(Drawing& surface, double x, double y);
int MarcoHorizontal(Drawing& surface, double x, double y);
int MarcoVerticalBis(Drawing& surface, double x, double y);
int MarcoHorizontalBis(Drawing& surface, double x, double y);

// A connection dot at (x, y), size 1, named "PuntoC", offering only its connection point 0.
// Returns its number, or 0 when it failed.
int PuntoConexion(Drawing& surface, double x, double y);

// An empty text at (x, y) for the caller to fill: it sets the font table's current index to
// its text entry (3, "Arial, 4, N") and gives the text that font. Returns its number, or 0
// when it failed.
int Texto(SymbolContext& ctx, double x, double y);

} // namespace schematic
