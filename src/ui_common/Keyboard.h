#pragma once

#include <QTableWidget>

class QTabWidget;
class QWidget;

namespace ui_common {

// A grid edited cell by cell that the keyboard can leave: Tab goes to the next cell that
// takes input and, from the last one, on to the next control of the window (Shift+Tab
// likewise backwards), instead of going round the grid for ever.
class CellGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    // Cells that Tab passes over: none unless a grid says so (read-only, calculated ones).
    virtual bool skipsCell(int row, int column) const;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Tab in a cell's editor past the last cell leaves the grid too.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

// Ctrl+Tab and Ctrl+PgDn move to the next shown tab of `tabs`, Ctrl+Shift+Tab and Ctrl+PgUp
// to the previous one, from anywhere inside `window`.
void addTabKeys(QWidget* window, QTabWidget* tabs);

// Sets the Tab order of `window` to its layouts' order: the rows of a grid from top to
// bottom and each row from left to right, boxes in their order, frames and tab pages
// entered in turn. Widgets outside the layouts (floating panels, hidden holders) keep
// their place after them.
void setTabOrderFromLayout(QWidget* window);

// Keeps the read-only boxes of `window` (calculated results, locked fields) out of the Tab
// order while they are read-only; a click still puts the cursor there to copy from them.
void skipReadOnlyBoxes(QWidget* window);

} // namespace ui_common
