// Installers and technicians stored and read back through their field tables, without
// windows, on a real database file.

#include "records/MasterData.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

// One field of one kind: what is typed, the column it must land in and what it holds.
struct FieldCase {
    const char* name; // of the case
    PersonKind kind;
    QString Person::*member;
    const char* column;
    const char* typed;
    const char* stored;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

const FieldCase kFieldCases[] = {
    {"InstallerName", PersonKind::Installer, &Person::name, "Nombre", "Zuriñe Arana", "ZURIÑE ARANA"},
    {"InstallerCard", PersonKind::Installer, &Person::cardNumber, "numCarne", "48/ccbt/1234", "48/CCBT/1234"},
    {"InstallerTelephone", PersonKind::Installer, &Person::telephone, "Telefono", "944123456", "944123456"},
    {"InstallerEmail", PersonKind::Installer, &Person::email, "email", "zurine@uribe.eus", "ZURINE@URIBE.EUS"},
    {"InstallerOffice", PersonKind::Installer, &Person::territorialOffice, "Delegacion", "Bizkaia", "BIZKAIA"},
    {"InstallerNif", PersonKind::Installer, &Person::nif, "Nif", "12345678z", "12345678Z"},
    {"TechnicianName", PersonKind::Technician, &Person::name, "Nombre", "Itziar Lasa", "ITZIAR LASA"},
    {"TechnicianDegree", PersonKind::Technician, &Person::degree, "Titulacion", "Ingeniera técnica",
        "INGENIERA TÉCNICA"},
    {"TechnicianNumber", PersonKind::Technician, &Person::registrationNumber, "NumColegiado", "bi-1234", "BI-1234"},
    {"TechnicianAssociation", PersonKind::Technician, &Person::association, "Colegio", "Colegio de Bizkaia",
        "COLEGIO DE BIZKAIA"},
};

QString tableOf(PersonKind kind)
{
    return kind == PersonKind::Installer ? QStringLiteral("Empleados") : QStringLiteral("Tecnicos");
}

QString keyOf(PersonKind kind)
{
    return kind == PersonKind::Installer ? QStringLiteral("idempleado") : QStringLiteral("idtecnico");
}

// Every field of a kind given, each with a text of its own.
Person everyField(PersonKind kind, const QString& text)
{
    Person p;
    for (const PersonField& f : personFields(kind))
        p.*f.member = QStringLiteral("%1 %2").arg(text).arg(f.index);
    return p;
}

int indexOf(PersonKind kind, QString Person::*member)
{
    for (const PersonField& f : personFields(kind))
        if (f.member == member)
            return f.index;
    return 0;
}

class PersonStoreTest : public testing_support::AppFolderTest {
protected:
    PersonStoreTest() { prepareFolder(); }
    static storage::Connection& db() { return session::shared().connection(); }

    QVariant column(PersonKind kind, qint32 key, const QString& name)
    {
        auto q = storage::conectar(
            db(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(name, tableOf(kind), keyOf(kind)), {key});
        return q.next() ? q.value(0) : QVariant();
    }
};

class PersonFieldStoreTest : public PersonStoreTest, public ::testing::WithParamInterface<FieldCase> { };

TEST_P(PersonFieldStoreTest, ANewPersonStoresTheFieldInItsColumnUpperCaseAndReadsItBack)
{
    const FieldCase& c = GetParam();
    Person typed;
    typed.*c.member = QString::fromUtf8(c.typed);
    const qint32 key = savePerson(db(), c.kind, 0, typed);
    ASSERT_GT(key, 0);

    EXPECT_EQ(column(c.kind, key, c.column).toString(), QString::fromUtf8(c.stored));
    EXPECT_TRUE(column(c.kind, key, "Activo").toBool());
    const std::optional<Person> loaded = loadPerson(db(), c.kind, key);
    ASSERT_TRUE(loaded);
    for (const PersonField& f : personFields(c.kind))
        EXPECT_EQ((*loaded).*f.member, f.member == c.member ? QString::fromUtf8(c.stored) : QString())
            << "txtDatos(" << f.index << ")";
}

TEST_P(PersonFieldStoreTest, ModifyingWithTheFieldEmptyLeavesItsColumnAndStoresTheOthers)
{
    const FieldCase& c = GetParam();
    const qint32 key = savePerson(db(), c.kind, 0, everyField(c.kind, "antes"));
    Person changed = everyField(c.kind, "después");
    changed.*c.member = QString();
    EXPECT_EQ(savePerson(db(), c.kind, key, changed), key);

    const std::optional<Person> loaded = loadPerson(db(), c.kind, key);
    ASSERT_TRUE(loaded);
    for (const PersonField& f : personFields(c.kind)) {
        const QString expected = QStringLiteral("%1 %2").arg(f.member == c.member ? "ANTES" : "DESPUÉS").arg(f.index);
        EXPECT_EQ((*loaded).*f.member, expected) << "txtDatos(" << f.index << ")";
    }
    EXPECT_EQ(column(c.kind, key, c.column).toString(), QStringLiteral("ANTES %1").arg(indexOf(c.kind, c.member)));
}

INSTANTIATE_TEST_SUITE_P(EveryField, PersonFieldStoreTest, ::testing::ValuesIn(kFieldCases),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(PersonStoreTest, AnInstallersCategoryIsStoredInBothColumnsAndReadBack)
{
    const qint32 key = savePerson(db(), PersonKind::Installer, 0, everyField(PersonKind::Installer, "a"));
    EXPECT_TRUE(column(PersonKind::Installer, key, "CatBasica").toBool()); // "Básica" unless told
    EXPECT_FALSE(column(PersonKind::Installer, key, "CatEspec").toBool());
    for (const bool specialist : {true, false}) {
        Person p; // no text fields: only the category changes
        p.specialist = specialist;
        savePerson(db(), PersonKind::Installer, key, p);
        EXPECT_EQ(column(PersonKind::Installer, key, "CatEspec").toBool(), specialist);
        EXPECT_EQ(column(PersonKind::Installer, key, "CatBasica").toBool(), !specialist);
        EXPECT_EQ(loadPerson(db(), PersonKind::Installer, key)->specialist, specialist);
        EXPECT_EQ(loadPerson(db(), PersonKind::Installer, key)->name, "A 1");
    }
}

TEST_F(PersonStoreTest, AnUnknownKeyLoadsNothingAndEachKindKeepsToItsTable)
{
    const qint32 installer = savePerson(db(), PersonKind::Installer, 0, everyField(PersonKind::Installer, "i"));
    EXPECT_FALSE(loadPerson(db(), PersonKind::Installer, installer + 1));
    EXPECT_FALSE(loadPerson(db(), PersonKind::Technician, installer));
    const qint32 technician = savePerson(db(), PersonKind::Technician, 0, everyField(PersonKind::Technician, "t"));
    EXPECT_EQ(loadPerson(db(), PersonKind::Technician, technician)->name, "T 1");
    EXPECT_EQ(loadPerson(db(), PersonKind::Installer, installer)->name, "I 1");
}

// The checks of Aceptar and of leaving a field, at the lengths where they turn.
struct CheckCase {
    PersonCheck check;
    const char* text;
    const char* onAccept; // the start of the message, or "" when it passes
    const char* onLeaving;
};

// A problem is expected when `start` is not empty: a message that begins with it.
void expectProblem(const QString& problem, const char* start)
{
    if (*start)
        EXPECT_TRUE(problem.startsWith(QString::fromUtf8(start))) << problem.toStdString();
    else
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

TEST(PersonChecks, EachCheckTurnsAtItsLength)
{
    const CheckCase cases[] = {
        {PersonCheck::EmployeeName, "", "No puede dejar el Nombre del trabajador", ""},
        {PersonCheck::EmployeeName, "A", "", ""},
        {PersonCheck::TechnicianName, "", "No puede dejar elnombre del Técnico", ""},
        {PersonCheck::TechnicianName, "A", "", ""},
        {PersonCheck::CardNumber, "48/CCBT/123", "No puede dejar el Número de Carnet", ""},
        {PersonCheck::CardNumber, "xxxxxxxxxxxx", "", ""}, // only the length counts
        {PersonCheck::Telephone, "", "No puede dejar el teléfono", "Introduzca 9 dígitos para el teléfono."},
        {PersonCheck::Telephone, "94412345", "No puede dejar el teléfono", "Introduzca 9 dígitos para el teléfono."},
        {PersonCheck::Telephone, "944123456", "", ""},
        {PersonCheck::Nif, "", "", "Introduzca 8 dígitos para el NIF."},
        {PersonCheck::Nif, "1234567", "", "Introduzca 8 dígitos para el NIF."},
        {PersonCheck::Nif, "12345678", "", ""},
        {PersonCheck::None, "", "", ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "check " << int(c.check) << " '" << c.text << "'");
        expectProblem(acceptProblem(c.check, QString::fromUtf8(c.text)), c.onAccept);
        const QString leave = leaveProblem(c.check, QString::fromUtf8(c.text));
        expectProblem(leave, c.onLeaving);
        if (!leave.isEmpty()) {
            EXPECT_TRUE(checkedOnLeaving(c.check));
        }
    }
}

TEST(PersonChecks, AcceptingRunsTheChecksOfTheKindInTheOrderOfItsFields)
{
    const QStringList installer = personProblems(PersonKind::Installer, Person{});
    ASSERT_EQ(installer.size(), 3);
    EXPECT_TRUE(installer[0].contains("Nombre del trabajador"));
    EXPECT_TRUE(installer[1].contains("Número de Carnet"));
    EXPECT_TRUE(installer[2].contains("teléfono"));
    EXPECT_EQ(personProblems(PersonKind::Technician, Person{}),
        QStringList{"No puede dejar elnombre del Técnico en blanco. Rellénelo"});
    Person technician;
    technician.name = "ITZIAR LASA"; // an installer's card and telephone are no business of a technician
    EXPECT_TRUE(personProblems(PersonKind::Technician, technician).isEmpty());
}

} // namespace
