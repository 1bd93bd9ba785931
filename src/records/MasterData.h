#pragma once

#include "storage/ReferenceLists.h"

#include <QString>
#include <QStringList>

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

// The two kinds of people the list window shows.
enum class PersonKind { Installer = 1, Technician = 2 };

// Active installers or technicians by name.
storage::ListEntries activePeople(storage::Connection& connection, PersonKind kind);
// Withdraws one: it no longer appears in any list, and installations keep its key.
void withdrawPerson(storage::Connection& connection, PersonKind kind, qint32 key);

// The fields of an employee (installer) or technician window, by position: employees
// 1 to 5 (name, card number, telephone, email, territorial office), technicians 1 to 4
// (name, degree, registration number, association).
struct Person {
    QStringList fields; // fields[0] is field 1
    QString nif; // employees: the NIF as stored (digits and letter)
    bool specialist = false; // employees: "Especialista" rather than "Básica"
};

std::optional<Person> loadPerson(storage::Connection& connection, PersonKind kind, qint32 key);
// Stores a person: a new one (key 0) as active; an empty field leaves its column as it
// was; texts in upper case. For employees, the NIF and category too (the NIF only when
// given). Returns the key.
qint32 savePerson(storage::Connection& connection, PersonKind kind, qint32 key, const Person& person);

// The checks of an employee before it is stored: every failing one's message, in order.
QStringList employeeProblems(const QString& name, const QString& card, const QString& telephone);

} // namespace records
