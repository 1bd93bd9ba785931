#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace storage {
class Connection;
}

namespace records {

// One entry of a choice list: the text shown and its 32-bit key.
struct ListEntry {
    QString text;
    qint32 key = 0;
    bool operator==(const ListEntry&) const = default;
};

using ListEntries = std::vector<ListEntry>;

// The contents of the installation window's choice lists, read from the reference and
// master tables. Every key goes in as a bound value; lists "by name" follow Spanish
// alphabetical order. Throws errors::AppError.
namespace lists {

ListEntries installers(storage::Connection& c); // active ones, by name
ListEntries technicians(storage::Connection& c); // active ones
ListEntries categories(storage::Connection& c); // in the table's order
ListEntries descriptions(storage::Connection& c, qint32 category); // by description
ListEntries subTypes(storage::Connection& c, qint32 category); // by description
ListEntries uses(storage::Connection& c, qint32 category, qint32 subType);
QStringList sections(storage::Connection& c); // in the order the table holds them, "1,5"
ListEntries provinces(storage::Connection& c); // all, by name
ListEntries installationProvinces(storage::Connection& c); // Araba, Bizkaia, Gipuzkoa, by name
ListEntries municipalities(storage::Connection& c, qint32 province); // by name
ListEntries localities(storage::Connection& c, qint32 province, qint32 municipality); // by name
ListEntries streets(storage::Connection& c, qint32 province, qint32 municipality, qint32 locality); // by name
ListEntries supplyCompanies(storage::Connection& c);

// The type code of a category description: its group letter, a blank and its type
// number ("i 1"); empty when the description does not exist.
QString typeCode(storage::Connection& c, qint32 description);
// The description of a category that belongs to one of its sub-types (same type number),
// or 0 when there is none.
qint32 descriptionOfSubType(storage::Connection& c, qint32 category, qint32 subType);
// The official code of a supply company (C8_CODSUMPROV_CODSUMNUM); empty when unknown.
QString supplyCompanyCode(storage::Connection& c, qint32 company);

} // namespace lists

} // namespace records
