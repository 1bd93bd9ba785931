#pragma once

#include "Circuits.h"
#include "common/FieldRules.h"

#include <QString>

#include <array>

// The fourteen columns of a circuit row, described once: what the circuit tables show
// and edit, and what the printed summary and the filing read.
namespace memory::circuits {

// How a cell of the column is edited.
enum class CellEditor {
    Text, // a text box within the column's limit and key filter
    TypeList, // "ALUMBRADO" / "FUERZA"
    PhaseList, // "TRIFÁSICA" / "MONOFÁSICA"
    SectionList, // the standard sections; choosing one offers its admissible current
    Result, // calculated: not edited
};

struct CircuitColumn {
    int index;
    QString heading; // as the grid and the data check show it (blanks included)
    int limit; // the longest text its box takes; 0: none
    common::KeyFilter filter;
    CellEditor editor;
    int widthTwips; // the standard width on screen; 0: as its heading needs
};

const std::array<CircuitColumn, 14>& circuitColumns();

// The heading of a column in a table: the individual branches call their column 1 "I ".
QString columnHeading(Table table, int column);
// Every heading of a table, as the data check names the cells.
std::array<QString, 14> columnHeadings(Table table);

// Cells the user does not edit: the results, the fixed rows' names and the types the
// table gives; `name` is the row's column 0 (data rows from 0).
bool isReadOnly(Table table, int row, int column, const QString& name);
// The last column from which Right and Enter move on within a row of the table.
int lastNavigableColumn(Table table);

// Checks 19 to 22 of the installation's data check on the four tables, in table order.
QStringList missingCircuitData(const SummaryTables& tables);

} // namespace memory::circuits
