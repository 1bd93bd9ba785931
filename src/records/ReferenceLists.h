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
// master tables. Every key goes in as a bound value. Throws errors::AppError.
namespace lists {

ListEntries installers(storage::Connection& c);    // active ones, by name
ListEntries technicians(storage::Connection& c);   // active ones
ListEntries categories(storage::Connection& c);    // in the table's order
ListEntries descriptions(storage::Connection& c, qint32 category);  // by description
ListEntries subTypes(storage::Connection& c, qint32 category);      // by description
ListEntries uses(storage::Connection& c, qint32 category, qint32 subType);
QStringList sections(storage::Connection& c);      // in the order the table holds them, "1,5"
ListEntries provinces(storage::Connection& c);     // all, by name
ListEntries installationProvinces(storage::Connection& c);  // Araba, Bizkaia, Gipuzkoa, by name
ListEntries municipalities(storage::Connection& c, qint32 province);
ListEntries localities(storage::Connection& c, qint32 province, qint32 municipality);
ListEntries streets(storage::Connection& c, qint32 province, qint32 municipality, qint32 locality);
ListEntries supplyCompanies(storage::Connection& c);

}  // namespace lists

}  // namespace records
