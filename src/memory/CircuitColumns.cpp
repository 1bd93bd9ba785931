/*
 * Describes the fourteen circuit columns once and then states where the four tables differ: a
 * heading, the cells that cannot be edited and the last column reached. The shared description is
 * built on first use and read by column number. The check for missing data runs over the four
 * tables with the headings each one shows.
 */
#include "CircuitColumns.h"

#include <QStringList>

namespace memory::circuits {

namespace {

using E = CellEditor;
using F = common::KeyFilter;

std::array<CircuitColumn, 14> build()
{
    auto c = [](int index, const char* heading, int limit, F filter, E editor, int twips = 0) {
        // The headings hold letters such as "ó" and "º", so they must be decoded as UTF-8.
        return CircuitColumn{index, QString::fromUtf8(heading), limit, filter, editor, twips};
    };
    // Entries must stand in the order of their col numbers: the functions below use the column as
    // the array index and do not look at the stored one.
    return {{
        c(col::Name, "Circuitos", 15, F::Any, E::Text, 1400),
        c(col::Type, "Alumb./Fuer. ", 0, F::Any, E::TypeList),
        c(col::Phases, "Mon/Tri", 0, F::Any, E::PhaseList),
        c(col::Power, "Potenc. ", 7, F::Digits, E::Text, 700),
        c(col::Voltage, "Tensión ", 4, F::Digits, E::Text, 700),
        c(col::Current, "Intensid.", 0, F::Any, E::Result, 700),
        c(col::Conductors, "NºCond. ", 10, F::Any, E::Text),
        c(col::Section, "Sección ", 0, F::Any, E::SectionList),
        c(col::Insulation, " Aislamiento ", 8, F::Any, E::Text),
        c(col::Method, "Tipo inst. ", 0, F::Any, E::Text),
        c(col::Ima, "I.M.A. ", 4, F::Digits, E::Text),
        c(col::Pia, "C/C PIA ", 4, F::Digits, E::Text),
        c(col::Length, "Longitud ", 4, F::Digits, E::Text),
        c(col::Drop, "C. Tensión", 0, F::Any, E::Result),
    }};
}

} // namespace

const std::array<CircuitColumn, 14>& circuitColumns()
{
    static const auto columns = build();
    return columns;
}

QString columnHeading(Table table, int column)
{
    // This column has its own heading in the branches table, where isReadOnly also locks it.
    if (table == Table::Branches && column == col::Type)
        return QStringLiteral("I ");
    return circuitColumns()[std::size_t(column)].heading;
}

std::array<QString, 14> columnHeadings(Table table)
{
    std::array<QString, 14> out;
    for (int c = 0; c < 14; ++c)
        out[std::size_t(c)] = columnHeading(table, c);
    return out;
}

bool isReadOnly(Table table, int row, int column, const QString& name)
{
    // Calculated columns, the current and the voltage drop, are closed in every table, so this
    // comes before the rules of each table.
    if (circuitColumns()[std::size_t(column)].editor == CellEditor::Result)
        return true;
    switch (table) {
    case Table::Installations:
        return column == col::Name && row < 2;
    case Table::Branches:
        return (column == col::Name && row < 2) || column == col::Type;
    case Table::Dwellings:
        return false;
    case Table::CommonServices: {
        if (column == col::Type)
            return true;
        if (column != col::Name)
            return false;
        static const QStringList fixed = {QStringLiteral("Portal"), QStringLiteral("Garaje"),
            QStringLiteral("Escaleras"), QStringLiteral("Ascensor")};
        // A name is locked by its row, 0 to 3, or by its text, so "Garaje" in row 6 is locked too.
        // The comparison is exact: "garaje" there stays editable.
        return row < 4 || fixed.contains(name);
    }
    }
    return false;
}

// In the order of build(), 12 is the length, 11 the PIA and 10 the I.M.A.; the calculated voltage
// drop, 13, lies beyond the limit in every table.
int lastNavigableColumn(Table table)
{
    switch (table) {
    case Table::Installations:
        return 11;
    case Table::CommonServices:
        return 10;
    case Table::Branches:
    case Table::Dwellings:
        break;
    }
    return 12;
}

QStringList missingCircuitData(const SummaryTables& t)
{
    QStringList problems;
    // Holds pointers, so the rows are not copied. The order here is the order in which the tables'
    // problems are listed.
    const std::pair<Table, const Rows*> tables[] = {{Table::Installations, &t.installations},
        {Table::Branches, &t.branches}, {Table::Dwellings, &t.dwellings}, {Table::CommonServices, &t.commonServices}};
    for (const auto& [table, rows] : tables)
        problems << missingCircuitData(table, *rows, columnHeadings(table));
    return problems;
}

} // namespace memory::circuits
