#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The lines of the reference-table update files: "date,table,operation,f3,...,f14", fields
// separated by commas with no quoting, and the statements each table and operation runs.
namespace update {

inline constexpr int kMaxFields = 15;

// A line split at every comma (a line without commas is one field). More than kMaxFields
// fields is no update line: nothing (the whole file is refused).
std::optional<QStringList> splitUpdateLine(const QString& line);

// A date of field 0 in the Spanish form d/m/yyyy (also dd/mm/yyyy); nothing when it is none.
std::optional<QDate> updateDate(const QString& field);

// The rows of the counter grid.
enum class CounterRow { Provinces, Municipalities, Localities, SupplyCompanies, InstallationTypes, Streets };
inline constexpr int kCounterRows = 6;
const char* counterRowCaption(CounterRow row); // "Provincias" ...
// The columns: altas, bajas, cambios.
enum class Operation { Add, Delete, Change };

// One statement with its parameters: the field each takes, as text or as the number read
// from it.
struct BoundField {
    int field;
    bool number = false;
};
struct UpdateStatement {
    QString sql;
    std::vector<BoundField> parameters;
};

// What one table and operation does: its statements, in order, and the counter they add to.
// Nothing for a table or operation the update files do not have.
struct UpdateAction {
    std::vector<UpdateStatement> statements;
    CounterRow row;
    Operation operation;
};
std::optional<UpdateAction> updateAction(const QString& table, const QString& operation);

// The value a statement binds for a field: the field's text, or the number read from it
// (a whole number as an integer).
QVariant boundValue(const QStringList& fields, const BoundField& bound);

} // namespace update
