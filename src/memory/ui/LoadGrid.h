#pragma once

#include "ui_common/Keyboard.h"

#include <array>

namespace memory {

// The free load list of industrial, agricultural and service installations: nine rows of
// lighting and power-circuit loads, each a description and a power in W. A cell is edited
// in a box over it; the arrows and Enter move from cell to cell.
class LoadGrid final : public ui_common::CellGrid {
    Q_OBJECT
public:
    using Rows = std::array<std::array<QString, 4>, 9>;
    static constexpr int kRows = 9;
    static constexpr int kColumns = 4;

    explicit LoadGrid(QWidget* parent = nullptr);

    Rows rows() const;
    void setRows(const Rows& rows);
    QString cell(int row, int column) const;

    // Opens the editing box on a cell (rows 0 to 8 here, rows 1 to 9 on screen).
    void editCell(int row, int column);
    // Writes an open editing box into its cell and closes it.
    void commitEditor();

Q_SIGNALS:
    // The user edited a cell.
    void changed();
    // A cell was left after editing: its text is in the cell.
    void cellLeft(int row, int column);
};

} // namespace memory
