#include "GridEditing.h"

namespace ui_common {

std::optional<GridCell> nextCell(int key, GridCell at, GridEdges edges)
{
    switch (key) {
    case Qt::Key_Left:
        if (at.column > 0)
            --at.column;
        return at;
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (at.column < edges.lastColumn)
            ++at.column;
        else if (edges.wrap && at.row < edges.lastRow)
            at = {at.row + 1, 0};
        return at;
    case Qt::Key_Up:
        if (at.row > 0)
            --at.row;
        return at;
    case Qt::Key_Down:
        if (at.row < edges.lastRow)
            ++at.row;
        return at;
    default:
        return std::nullopt;
    }
}

void TrackedEditorDelegate::finish()
{
    if (!m_open)
        return;
    QWidget* editor = m_open;
    m_open = nullptr;
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace ui_common
