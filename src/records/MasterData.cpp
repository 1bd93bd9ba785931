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
    int fields; // text fields stored by position, from ordinal 1
};

KindTable tableOf(PersonKind kind)
{
    return kind == PersonKind::Installer ? KindTable{QStringLiteral("Empleados"), QStringLiteral("idempleado"), 5}
                                         : KindTable{QStringLiteral("Tecnicos"), QStringLiteral("idtecnico"), 4};
}

// The names of the columns a kind's fields are stored in, ordinals 1 to n.
QStringList fieldColumns(const KindTable& t)
{
    const storage::Table* table = storage::findTable(t.table);
    QStringList names;
    for (int i = 1; i <= t.fields; ++i)
        names << table->columns[std::size_t(i)].name;
    return names;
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
        QStringLiteral("UPDATE Empresa SET \"%1\" = ?, \"%2\" = ?, \"%3\" = ?, \"%4\" = ? "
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
    QSqlQuery q
        = storage::runQuery(connection, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, t.key), {key});
    if (!q.next())
        return std::nullopt;
    Person p;
    for (int i = 1; i <= t.fields; ++i)
        p.fields << q.value(i).toString();
    if (kind == PersonKind::Installer) {
        p.nif = q.value(QStringLiteral("Nif")).toString();
        p.specialist = q.value(QStringLiteral("CatEspec")).toBool();
    }
    return p;
}

qint32 savePerson(storage::Connection& connection, PersonKind kind, qint32 key, const Person& person)
{
    const KindTable t = tableOf(kind);
    storage::Transaction transaction(connection);
    if (key == 0) {
        QSqlQuery insert
            = storage::runQuery(connection, QStringLiteral("INSERT INTO %1 (Activo) VALUES (1)").arg(t.table));
        key = insert.lastInsertId().toInt();
    }
    QStringList assignments;
    QVariantList values;
    const QStringList columns = fieldColumns(t);
    for (int i = 0; i < t.fields && i < person.fields.size(); ++i) {
        if (person.fields[i].isEmpty())
            continue; // an empty field leaves the stored value
        assignments << QStringLiteral("\"%1\" = ?").arg(columns[i]);
        values << person.fields[i].toUpper();
    }
    if (kind == PersonKind::Installer) {
        assignments << QStringLiteral("CatBasica = ?") << QStringLiteral("CatEspec = ?");
        values << !person.specialist << person.specialist;
        if (!person.nif.isEmpty()) {
            assignments << QStringLiteral("Nif = ?");
            values << person.nif;
        }
    }
    if (!assignments.isEmpty()) {
        values << key;
        storage::runQuery(connection,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, assignments.join(u','), t.key), values);
    }
    transaction.commit();
    return key;
}

QStringList employeeProblems(const QString& name, const QString& card, const QString& telephone)
{
    QStringList problems;
    if (name.isEmpty())
        problems << QStringLiteral("No puede dejar el Nombre del trabajador en Blanco. Rellénelo");
    if (card.size() < 12)
        problems << QStringLiteral("No puede dejar el Número de Carnet del trabajador en blanco o con un formato "
                                   "distinto a 48/CCBT/1234. Rellénelo correctamente.");
    if (telephone.size() < 9)
        problems << QStringLiteral(
            "No puede dejar el teléfono en blanco o conmenos de 9 dígitos. Rellénelo correctamente.");
    return problems;
}

} // namespace records
