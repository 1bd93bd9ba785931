#pragma once

#include <QString>

#include <vector>

namespace storage {

class Connection;

enum class ColumnType {
    Key, // 32-bit key assigned by the database on insert
    Integer, // whole number (16- or 32-bit in the record)
    Number, // number that may hold decimals
    Text, // text; width is the limit of the field that edits it (0: free)
    Memo, // long text
    YesNo, // 0 or 1
    Date, // text YYYY-MM-DD
    Byte, // small whole number 0 to 255
    Image, // bytes of a picture
};

// Versions of the database schema, stamped in PRAGMA user_version. 2 is the database of the
// previous major version of the program, the oldest one it knows how to describe; 3 is
// today's. (The first builds of this program stamped 1 on a database that already had the
// schema of 3: see SchemaUpgrade.h.)
inline constexpr int kPreviousMajorSchemaVersion = 2;
inline constexpr int kSchemaVersion = 3;

struct Column {
    QString name;
    ColumnType type;
    int width = 0;
    int since = kPreviousMajorSchemaVersion; // schema version in which the column appeared
};

struct Table {
    QString name;
    // Today's columns, in ordinal order: several tables are read by position. A column that
    // appeared in a later version than the table is left out of the table of an earlier one.
    std::vector<Column> columns;
    std::vector<QString> indexes; // column lists of the indexes, e.g. "idInstalacion, Bloque"
    int since = kPreviousMajorSchemaVersion; // schema version in which the table appeared
};

// Every table of today's database, in creation order.
const std::vector<Table>& schemaTables();
const Table* findTable(const QString& name); // letter case ignored

// Whether a table or column is part of the schema of a version.
bool existsIn(const Table& table, int version);
bool existsIn(const Column& column, int version);
// The columns a table has in a version, in that version's ordinal order.
std::vector<Column> columnsIn(const Table& table, int version);

QString sqlType(ColumnType type);
// The CREATE TABLE statement of a table as a version has it (the table must exist in it).
QString createTableSql(const Table& table, int version = kSchemaVersion);

// The standard conductor sections that a new database holds, in their order (mm²).
const std::vector<double>& standardSections();

// Creates every table and index of a schema version, the standard sections and the single
// company row, and stamps the version. In today's version the company row carries the
// department's receiving service as its filing address and the update bookkeeping of a
// database that has applied no update yet; a version without those columns has the row
// with the company's (empty) data alone, and filingAddress is not used. Versions before
// kPreviousMajorSchemaVersion or after kSchemaVersion are refused with errors::AppError.
// Runs inside the caller's transaction.
void createSchema(Connection& connection, const QString& filingAddress, int version = kSchemaVersion);

} // namespace storage
