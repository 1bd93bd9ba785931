#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace storage {

class Connection;

// One entry of a choice list: the text shown and its 32-bit key.
struct ListEntry {
    QString text;
    qint32 key = 0;
    bool operator==(const ListEntry&) const = default;
};

using ListEntries = std::vector<ListEntry>;

// Entries in the order a Spanish reader expects their texts ("Álava" among the A's, "Ñ"
// after "N"), which the database's own ordering does not give.
ListEntries byName(ListEntries entries);

// The contents of the installation window's choice lists, read from the reference and
// master tables. Every key goes in as a bound value; lists "by name" follow Spanish
// alphabetical order. Throws errors::AppError.
namespace lists {

ListEntries installers(Connection& c); // active ones, by name
ListEntries technicians(Connection& c); // active ones
ListEntries categories(Connection& c); // in the table's order
ListEntries descriptions(Connection& c, qint32 category); // by description
ListEntries subTypes(Connection& c, qint32 category); // by description
ListEntries uses(Connection& c, qint32 category, qint32 subType);
QStringList sections(Connection& c); // in the order the table holds them, "1,5"
// The standard sections as numbers (mm²): in the table's order, or ascending. Failures are
// reported as the database's connection failure, then thrown.
std::vector<double> sectionValues(Connection& c);
std::vector<double> sectionsAscending(Connection& c);
// Replaces the standard sections, in one transaction.
void replaceSections(Connection& c, const std::vector<double>& sections);
ListEntries provinces(Connection& c); // all, by name
ListEntries installationProvinces(Connection& c); // Araba, Bizkaia, Gipuzkoa, by name
ListEntries municipalities(Connection& c, qint32 province); // by name
ListEntries localities(Connection& c, qint32 province, qint32 municipality); // by name
ListEntries streets(Connection& c, qint32 province, qint32 municipality, qint32 locality); // by name
ListEntries supplyCompanies(Connection& c);

// The type code of a category description: its group letter, a blank and its type
// number ("i 1"); empty when the description does not exist.
QString typeCode(Connection& c, qint32 description);
// The description of a category that belongs to one of its sub-types (same type number),
// or 0 when there is none.
qint32 descriptionOfSubType(Connection& c, qint32 category, qint32 subType);
// The official code of a supply company (C8_CODSUMPROV_CODSUMNUM); empty when unknown.
QString supplyCompanyCode(Connection& c, qint32 company);

} // namespace lists

} // namespace storage
