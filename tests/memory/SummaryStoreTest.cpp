/*
 * Checks the row rules of the summary tables without a database or a window. rowsFromStored lays
 * stored rows over the fixed rows of a table, rowToAdd gives the next row or nothing once the
 * limit is reached, and dropVolts turns a percentage and a voltage into volts. Numbers go in and
 * out as text with a decimal comma.
 */
#include "memory/SummaryStore.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace memory::summary;
namespace col = memory::circuits::col;

namespace {

Row stored(const char* name, const char* type, const char* power)
{
    Row row;
    row[col::Name] = QString::fromUtf8(name);
    row[col::Type] = QString::fromUtf8(type);
    row[col::Power] = QString::fromUtf8(power);
    return row;
}

// Takes one column out of the rows in row order, so a whole column can be compared with a list at
// once.
QStringList column(const Rows& rows, int c)
{
    QStringList out;
    for (const Row& row : rows)
        out << row[std::size_t(c)];
    return out;
}

TEST(SummaryStore, StoredRowsTakeTheFixedRowsOfTheirTable)
{
    // The first two names, an empty one and "X", show whether a table imposes its own:
    // Installations turns them into "Circuito 1" and "Circuito 2", while Dwellings keeps them.
    const Rows five = {stored("", "FUERZA", "1"), stored("X", "FUERZA", "2"), stored("C3", "ALUMBRADO", "3"),
        stored("C4", "", "4"), stored("C5", "", "5"), stored("C6", "", "6"), stored("C7", "", "7")};
    struct Case {
        Table table;
        QStringList names, types;
    };
    const Case cases[] = {
        {Table::Installations, {"Circuito 1", "Circuito 2", "C3", "C4", "C5", "C6", "C7"},
            {"FUERZA", "FUERZA", "ALUMBRADO", "", "", "", ""}},
        {Table::Branches, {"A Servicios Generales", "A Planta", "C3", "C4", "C5", "C6", "C7"},
            {"FUERZA", "FUERZA", "ALUMBRADO", "", "", "", ""}},
        {Table::Dwellings, {"", "X", "C3", "C4", "C5", "C6", "C7"}, {"FUERZA", "FUERZA", "ALUMBRADO", "", "", "", ""}},
        // Rows 5 on take their type from their place: 5 and 6 power, 7 lighting.
        {Table::CommonServices, {"Portal", "Escaleras", "Garaje", "Ascensor", "C5", "C6", "C7"},
            {"ALUMBRADO", "ALUMBRADO", "ALUMBRADO", "FUERZA", "FUERZA", "FUERZA", "ALUMBRADO"}},
    };
    for (const Case& c : cases) {
        const Rows rows = rowsFromStored(c.table, five);
        EXPECT_EQ(column(rows, col::Name), c.names) << int(c.table);
        EXPECT_EQ(column(rows, col::Type), c.types) << int(c.table);
        EXPECT_EQ(column(rows, col::Power), (QStringList{"1", "2", "3", "4", "5", "6", "7"})) << int(c.table);
    }
    EXPECT_EQ(rowsFromStored(Table::Dwellings, {}).size(), 6u);
    // One stored row: the fixed rows are still there.
    EXPECT_EQ(column(rowsFromStored(Table::Installations, {stored("", "", "9")}), col::Name),
        (QStringList{"Circuito 1", "Circuito 2"}));
}

TEST(SummaryStore, AddedRowsAndTheLimit)
{
    // The second argument is the number of rows already there: with 17 an eighteenth is still
    // given, with 18 nothing is.
    EXPECT_TRUE(rowToAdd(Table::Installations, 17));
    EXPECT_FALSE(rowToAdd(Table::Installations, 18));
    const auto seventh = rowToAdd(Table::CommonServices, 6);
    EXPECT_EQ((*seventh)[col::Name], "Portal");
    EXPECT_EQ((*seventh)[col::Type], "ALUMBRADO");
    const auto tenth = rowToAdd(Table::CommonServices, 9);
    EXPECT_EQ((*tenth)[col::Name], "");
    EXPECT_EQ((*tenth)[col::Type], "FUERZA");
    EXPECT_EQ((*rowToAdd(Table::Dwellings, 6))[col::Type], "");
}

TEST(SummaryStore, TheDropInVolts)
{
    Row row;
    row[col::Drop] = "1,2";
    row[col::Voltage] = "230";
    // 1,2 % of 230 V is 2,76 V. A blank drop or voltage gives a blank result, not zero, and 3 % of
    // 400 V keeps its two decimals as "12,00".
    EXPECT_EQ(dropVolts(row), "2,76");
    row[col::Voltage] = "";
    EXPECT_EQ(dropVolts(row), "");
    row[col::Voltage] = "400";
    row[col::Drop] = "";
    EXPECT_EQ(dropVolts(row), "");
    row[col::Drop] = "3";
    EXPECT_EQ(dropVolts(row), "12,00");
}

} // namespace
