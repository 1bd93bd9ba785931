#include "MasterData.h"

#include "common/SpanishOrder.h"
#include "errors/AppError.h"
#include "platform/Settings.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <QSqlQuery>

namespace records {

namespace {

const QString kApplication = QStringLiteral("CorvaliaV3");
const QString kSection = QStringLiteral("Registro");

struct KindTable {
    QString table, key;
};

KindTable tableOf(PersonKind kind)
{
    return kind == PersonKind::Installer ? KindTable{QStringLiteral("Empleados"), QStringLiteral("idempleado")}
                                         : KindTable{QStringLiteral("Tecnicos"), QStringLiteral("idtecnico")};
}

// The name of the column a field is stored in.
QString columnOf(const KindTable& t, const PersonField& field)
{
    return storage::findTable(t.table)->columns.at(std::size_t(field.column)).name;
}

} // namespace

CompanyData readCompanySettings(const platform::SettingsStore& settings)
{
    return {settings.read(kApplication, kSection, QStringLiteral("Empresa")),
        settings.read(kApplication, kSection, QStringLiteral("Apellido1")),
        settings.read(kApplication, kSection, QStringLiteral("Apellido2")),
        settings.read(kApplication, kSection, QStringLiteral("NumeroEmpresa"))};
}

void saveCompany(storage::Connection& connection, platform::SettingsStore& settings, const CompanyData& company)
{
    const QStringList columns = [] {
        const storage::Table* table = storage::findTable(QStringLiteral("Empresa"));
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << table->columns[std::size_t(i)].name;
        return names;
    }();
    QSqlQuery update = storage::runQuery(connection,
        QStringLiteral("UPDATE Empresa SET %1 = ?, %2 = ?, %3 = ?, %4 = ? "
                       "WHERE rowid = (SELECT min(rowid) FROM Empresa)")
            .arg(columns[0], columns[1], columns[2], columns[3]),
        {company.name.toUpper(), company.surname1.toUpper(), company.surname2.toUpper(), company.number.toUpper()});
    if (update.numRowsAffected() < 1)
        throw errors::AppError(3021, QStringLiteral("No hay ningún registro actual."));
    settings.write(kApplication, kSection, QStringLiteral("Empresa"), company.name);
    settings.write(kApplication, kSection, QStringLiteral("Apellido1"), company.surname1);
    settings.write(kApplication, kSection, QStringLiteral("Apellido2"), company.surname2);
    settings.write(kApplication, kSection, QStringLiteral("NumeroEmpresa"), company.number);
}

storage::ListEntries activePeople(storage::Connection& connection, PersonKind kind)
{
    const KindTable t = tableOf(kind);
    storage::ListEntries out;
    QSqlQuery q = storage::runQuery(
        connection, QStringLiteral("SELECT Nombre, %1 FROM %2 WHERE Activo = 1").arg(t.key, t.table));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toInt()});
    std::stable_sort(out.begin(), out.end(),
        [](const storage::ListEntry& a, const storage::ListEntry& b) { return common::spanishLess(a.text, b.text); });
    return out;
}

void withdrawPerson(storage::Connection& connection, PersonKind kind, qint32 key)
{
    const KindTable t = tableOf(kind);
    storage::runQuery(connection, QStringLiteral("UPDATE %1 SET Activo = 0 WHERE %2 = ?").arg(t.table, t.key), {key});
}

std::optional<Person> loadPerson(storage::Connection& connection, PersonKind kind, qint32 key)
{
    const KindTable t = tableOf(kind);
    const std::vector<PersonField>& fields = personFields(kind);
    QStringList columns;
    for (const PersonField& f : fields)
        columns << columnOf(t, f);
    if (kind == PersonKind::Installer)
        columns << QStringLiteral("CatEspec");
    QSqlQuery q = storage::runQuery(
        connection, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(u','), t.table, t.key), {key});
    if (!q.next())
        return std::nullopt;
    Person p;
    for (std::size_t i = 0; i < fields.size(); ++i)
        p.*fields[i].member = q.value(int(i)).toString();
    if (kind == PersonKind::Installer)
        p.specialist = q.value(int(fields.size())).toBool();
    return p;
}

qint32 savePerson(storage::Connection& connection, PersonKind kind, qint32 key, const Person& person)
{
    const KindTable t = tableOf(kind);
    storage::Transaction transaction(connection);
    if (key == 0) {
        key = storage::insertRow(connection, QStringLiteral("INSERT INTO %1 (Activo) VALUES (1)").arg(t.table), {},
            storage::keyColumn(*storage::findTable(t.table)));
    }
    QStringList assignments;
    QVariantList values;
    for (const PersonField& f : personFields(kind)) {
        const QString& value = person.*f.member;
        if (value.isEmpty())
            continue; // an empty field leaves the stored value
        assignments << columnOf(t, f) + QStringLiteral(" = ?");
        values << value.toUpper();
    }
    if (kind == PersonKind::Installer) {
        assignments << QStringLiteral("CatBasica = ?") << QStringLiteral("CatEspec = ?");
        values << !person.specialist << person.specialist;
    }
    if (!assignments.isEmpty()) {
        values << key;
        storage::runQuery(connection,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, assignments.join(u','), t.key), values);
    }
    transaction.commit();
    return key;
}

} // namespace records
