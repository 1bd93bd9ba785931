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

struct Column {
    QString name;
    ColumnType type;
    int width = 0;
    int since = 1; // schema version in which the column appeared
};

struct Table {
    QString name;
    std::vector<Column> columns; // in ordinal order: several tables are read by position
    std::vector<QString> indexes; // column lists of the indexes, e.g. "idInstalacion, Bloque"
};

// The schema version that createSchema writes into PRAGMA user_version.
inline constexpr int kSchemaVersion = 1;

// Every table of the database, in creation order.
const std::vector<Table>& schemaTables();
const Table* findTable(const QString& name); // letter case ignored

QString sqlType(ColumnType type);
QString createTableSql(const Table& table);

// The standard conductor sections that a new database holds, in their order (mm²).
const std::vector<double>& standardSections();

// Creates every table and index, the standard sections and the single company row (with
// the department's receiving service as its filing address, and the update bookkeeping
// of a database that has applied no update yet), and stamps the schema version. Runs
// inside the caller's transaction.
void createSchema(Connection& connection, const QString& filingAddress);

} // namespace storage
