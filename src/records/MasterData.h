#pragma once

#include "records/PersonFields.h"
#include "storage/ReferenceLists.h"

#include <QString>

#include <optional>

namespace platform {
class SettingsStore;
}
namespace storage {
class Connection;
}

namespace records {

// The installing company: stored in the single Empresa row (upper case) and in the
// user's settings (as typed).
struct CompanyData {
    QString name, surname1, surname2, number;
};

CompanyData readCompanySettings(const platform::SettingsStore& settings);
// Stores the company in both places; the settings only once the row is stored. Throws
// errors::AppError (3021 when the Empresa table has no row), storing nothing.
void saveCompany(storage::Connection& connection, platform::SettingsStore& settings, const CompanyData& company);

// Active installers or technicians by name.
storage::ListEntries activePeople(storage::Connection& connection, PersonKind kind);
// Withdraws one: it no longer appears in any list, and installations keep its key.
void withdrawPerson(storage::Connection& connection, PersonKind kind, qint32 key);

// A person's fields as stored (see personFields), and for installers the category;
// nothing when there is no such key.
std::optional<Person> loadPerson(storage::Connection& connection, PersonKind kind, qint32 key);
// Stores a person's fields (see personFields), and for installers the category: a new one
// (key 0) as active; an empty field leaves its column as it was; texts in upper case.
// Returns the key.
qint32 savePerson(storage::Connection& connection, PersonKind kind, qint32 key, const Person& person);

} // namespace records
