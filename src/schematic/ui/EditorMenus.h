#pragma once

#include "ui_common/MenuTable.h"

#include <QString>

#include <vector>

// The tables of the schematic editor: its menu tree and its two palettes.
namespace schematic {

// The menu bar of the editor, in display order. Entries that place an element carry it in
// their objectName: "mnuHorizontal(1)" is element 1, "mnuVertical(16)" element 16.
const std::vector<ui_common::MenuEntry>& editorMenuTree();

// The element a menu entry places, 0 when it places none.
int elementOfEntry(const QString& objectName);

// The zoom entries and their factors (ZoomBy), in menu order; "mnuZoomNormal" shows the
// initial window as it is.
struct ZoomEntry {
    const char* objectName;
    double factor;
};
const std::vector<ZoomEntry>& zoomEntries();

// The four entries of the surface's tools, which tick one another off, and the tool each
// sets (a DrawingView tool number).
struct ToolEntry {
    const char* objectName;
    int tool;
};
const std::vector<ToolEntry>& toolEntries();

// The grid size entries and the spacing each sets ("5" sets 1).
struct GridSizeEntry {
    const char* objectName;
    double spacing;
};
const std::vector<GridSizeEntry>& gridSizeEntries();

// The tooltips of the element palette (buttons 1 to 19) and of the tool palette (1 to 16).
const std::vector<QString>& elementTooltips();
const std::vector<QString>& toolTooltips();

// Tool palette buttons the editor gives a meaning of its own.
enum ToolButton : int {
    kStraightConnector = 1,
    kAngledConnector = 2,
    kConnectionDot = 3,
    kInsertText = 4,
    kLargerFont = 5,
    kSmallerFont = 6,
    kTurnText = 7,
    kFreeLine = 8,
    kAlignVertical = 9,
    kAlignHorizontal = 10,
    kSimpleSelection = 11,
    kMultipleSelection = 12,
    kTitleBlock = 13,
    kEqualHorizontal = 14,
    kEqualVertical = 15,
    kCableStub = 16,
};
inline constexpr int kElementButtons = 19;
inline constexpr int kHelpButton = 19;
inline constexpr int kToolButtons = 16;

} // namespace schematic
