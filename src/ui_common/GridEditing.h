#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

namespace ui_common {

// Where the arrows and Enter take the editing box of a grid: Left and Up stop at the
// first column and row, Down at the last row; Right and Enter move on up to
// `lastColumn` and, when `wrap` is set, from there to column 0 of the next row.
struct GridCell {
    int row, column;
};
struct GridEdges {
    int lastRow, lastColumn;
    bool wrap;
};
// The cell a key moves to; nothing for a key that does not move.
std::optional<GridCell> nextCell(int key, GridCell at, GridEdges edges);

// A delegate that remembers its open editor, so that the grid can write it into its
// cell and close it from outside (before a save, or before moving to another cell).
class TrackedEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Writes the open editor into its cell and closes it.
    void finish();

protected:
    // Called by createEditor for the editor it returns.
    void track(QWidget* editor) const { m_open = editor; }

private:
    mutable QPointer<QWidget> m_open;
};

} // namespace ui_common
