#include "records/MasterData.h"
#include "records/ui/PersonDialog.h"
#include "records/ui/frmEmpresa.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmInstaladores.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "ui_common/EditFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace records;

namespace {

class MasterDataTest : public testing_support::AppFolderTest {
protected:
    MasterDataTest() { prepareFolder(); }
    static storage::Connection& db() { return session::shared().connection(); }

    // Gives the first column of the first row. With no row the QVariant is invalid, which reads as
    // "" or 0, so a missing row looks the same as an empty value; a test that cares also counts
    // rows.
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        auto q = storage::conectar(db(), sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    static QStringList names(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The name must match exactly one entry, in the upper case the list shows. ASSERT_EQ leaves
    // only this helper when it fails: the calling test goes on with the selection it had.
    static void select(QListWidget* list, const QString& name)
    {
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items[0]);
    }

    // Types an employee into the window the list opens and accepts it.
    void addEmployee(frmInstaladores& list, const char* name, const char* card, const char* phone, const char* nif)
    {
        // The hook has to be in place before cmdAnadir_Click, which opens the dialog and hands it
        // over here. The cast is unchecked, so the list must open a PersonDialog. Texts go through
        // fromUtf8 because the names carry letters such as ñ.
        list.setEditorHook([&](QDialog& dialog) {
            auto& employee = static_cast<PersonDialog&>(dialog);
            employee.field(1)->setText(QString::fromUtf8(name));
            employee.field(2)->setText(QString::fromUtf8(card));
            employee.field(3)->setText(QString::fromUtf8(phone));
            employee.field(4)->setText("correo@empresa.eus");
            employee.field(6)->setText(QString::fromUtf8(nif));
            employee.Command1_Click();
        });
        list.cmdAnadir_Click();
    }
};

TEST_F(MasterDataTest, TheCompanyIsStoredInTheDatabaseAndTheSettingsAndReadBack)
{
    frmEmpresa company;
    company.Form_Load();
    EXPECT_EQ(company.field(0)->text(), "");
    company.field(0)->setText("Instalaciones Eléctricas Uribe");
    company.field(1)->setText("Uribe");
    company.field(2)->setText("Zubia");
    company.field(3)->setText("48/EIBT/1234");
    company.Command1_Click();
    EXPECT_TRUE(messages().shown().empty());

    // The row is stored in upper case while the settings keep the text as typed. Joining the
    // columns with a bar checks all four in one comparison.
    EXPECT_EQ(
        scalar("SELECT Nombre || '|' || Apellido1 || '|' || Apellido2 || '|' || NumeroEmpresa FROM Empresa").toString(),
        "INSTALACIONES ELÉCTRICAS URIBE|URIBE|ZUBIA|48/EIBT/1234");
    EXPECT_EQ(services().settings().read("CorvaliaV3", "Registro", "Empresa"), "Instalaciones Eléctricas Uribe");
    EXPECT_EQ(services().settings().read("CorvaliaV3", "Registro", "NumeroEmpresa"), "48/EIBT/1234");

    // A second window proves the values come from storage. The mixed case of field 0 shows that
    // the name is taken from the settings, since the table holds it in capitals.
    frmEmpresa again;
    again.Form_Load();
    EXPECT_EQ(again.field(0)->text(), "Instalaciones Eléctricas Uribe");
    EXPECT_EQ(again.field(2)->text(), "Zubia");
    frmEmpresa limits;
    // insert() obeys the field's length limit as typing does: 14 characters go in and the first 12
    // stay.
    limits.field(3)->insert("48/EIBT/123456");
    EXPECT_EQ(limits.field(3)->text(), "48/EIBT/1234");
}

TEST_F(MasterDataTest, ACompanyTableWithoutItsRowStoresNothingNotEvenTheSettings)
{
    // Saving the company needs its row to exist already; without it the save fails instead of
    // adding one.
    storage::conectar(db(), "DELETE FROM Empresa");
    frmEmpresa company;
    company.Form_Load();
    company.field(0)->setText("NUEVA");
    company.Command1_Click();
    // One error message names the form and the procedure. The settings stay empty as well, so a
    // failed save does not leave them holding a company that the database lacks.
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.contains("Formulario: frmEmpresa\r\nProcedimiento: Command1_Click"));
    EXPECT_EQ(services().settings().read("CorvaliaV3", "Registro", "Empresa"), "");
}

TEST_F(MasterDataTest, AWithdrawnInstallerLeavesEveryListButInstallationsKeepItsKey)
{
    frmInstaladores list;
    list.cargarlista(1);
    EXPECT_EQ(list.windowTitle(), "Instaladores");
    addEmployee(list, "Zuriñe Arana", "48/CCBT/1234", "944123456", "12345678");
    addEmployee(list, "Ander Uribe", "48/CCBT/5678", "943123456", "87654321");
    // Ander was added second but comes first: the list is sorted by name, not by order of entry.
    // Later lines rely on this when they take row 0 as his.
    EXPECT_EQ(names(list.list()), (QStringList{"ANDER URIBE", "ZURIÑE ARANA"}));
    // Each entry carries its database key in Qt::UserRole. The NIF gets its letter from the number
    // modulo 23: 87654321 leaves 10, which is X.
    const qint32 ander = list.list()->item(0)->data(Qt::UserRole).toInt();
    EXPECT_EQ(scalar("SELECT Nif FROM Empleados WHERE idempleado = ?", {ander}).toString(), "87654321X");

    // An installation that refers to Ander is needed before he is withdrawn, to show that the
    // reference outlives him.
    storage::conectar(db(), "INSERT INTO Instalaciones (NombreTitular, Instalador) VALUES ('T', ?)", {ander});
    select(list.list(), "ANDER URIBE");
    // The answer is queued first because cmdEliminar_Click asks its question inside the call. Two
    // messages follow, the question and then the confirmation of the result.
    services().messages().answerNext(platform::Answer::Yes);
    list.cmdEliminar_Click();
    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_EQ(messages().shown()[0].text, "¿Seguro que quiere borrar de la base de datos al instalador  ANDER URIBE?");
    EXPECT_EQ(messages().shown()[0].title, "Confirmar acción");
    EXPECT_EQ(messages().shown()[1].text, "Se ha realizado la operación correctamente");
    EXPECT_EQ(messages().shown()[1].title, "Información");
    EXPECT_EQ(names(list.list()), (QStringList{"ZURIÑE ARANA"}));

    // The installer list of a new window is filled from the active employees only. Withdrawing
    // clears Activo and keeps the row, so the key stored in the installation still leads to a
    // person.
    frmInstalaciones window;
    window.Form_Load();
    ASSERT_EQ(window.cmbInstalador->entries().size(), 1u);
    EXPECT_EQ(window.cmbInstalador->entries()[0].text, "ZURIÑE ARANA");
    EXPECT_EQ(scalar("SELECT Instalador FROM Instalaciones").toInt(), ander);
    EXPECT_FALSE(scalar("SELECT Activo FROM Empleados WHERE idempleado = ?", {ander}).toBool());
}

TEST_F(MasterDataTest, ModifyingAnEmployeeLeavesEmptiedFieldsAsStored)
{
    frmInstaladores list;
    list.cargarlista(1);
    addEmployee(list, "Zuriñe Arana", "48/CCBT/1234", "944123456", "12345678");
    // Nine digits leave no room for a letter, so the dialog must cut the number to eight and work
    // out the letter: 12345678 modulo 23 is 14, which is Z.
    storage::conectar(db(), "UPDATE Empleados SET Nif = '123456789'"); // nine characters stored
    select(list.list(), "ZURIÑE ARANA");
    list.setEditorHook([&](QDialog& dialog) {
        auto& employee = static_cast<PersonDialog&>(dialog);
        EXPECT_EQ(employee.field(4)->text(), "CORREO@EMPRESA.EUS");
        EXPECT_EQ(employee.field(6)->text(), "12345678"); // the first eight
        EXPECT_EQ(employee.letter()->text(), "Z"); // and the letter worked out again
        EXPECT_TRUE(employee.basic()->isChecked());
        // An emptied field is not written: the address survives the save. The category does
        // change, and ticking the specialist button unticks the basic one, so both columns are
        // checked below.
        employee.field(4)->clear();
        employee.specialist()->setChecked(true);
        employee.Command1_Click();
    });
    list.cmdModificar_Click();
    EXPECT_EQ(scalar("SELECT email FROM Empleados").toString(), "CORREO@EMPRESA.EUS");
    EXPECT_TRUE(scalar("SELECT CatEspec FROM Empleados").toBool());
    EXPECT_FALSE(scalar("SELECT CatBasica FROM Empleados").toBool());
    // The corrected NIF replaces the nine digits although nobody touched that field, and the count
    // of one shows that the row was updated, not added again.
    EXPECT_EQ(scalar("SELECT Nif FROM Empleados").toString(), "12345678Z");
    EXPECT_EQ(scalar("SELECT count(*) FROM Empleados").toInt(), 1);
}

TEST_F(MasterDataTest, ComprobarRunsEveryCheckAndAShortCardIsRefused)
{
    // Key 0 loads a new, empty person. Comprobar does not stop at the first fault: the name, card
    // and telephone each give their own message, in that order.
    PersonDialog employee(PersonKind::Installer);
    employee.load(0);
    EXPECT_FALSE(employee.Comprobar());
    EXPECT_EQ(messages().texts(),
        (QStringList{"No puede dejar el Nombre del trabajador en Blanco. Rellénelo",
            "No puede dejar el Número de Carnet del trabajador en blanco o con un formato distinto a "
            "48/CCBT/1234. Rellénelo correctamente.",
            "No puede dejar el teléfono en blanco o conmenos de 9 dígitos. Rellénelo correctamente."}));
    for (const auto& m : messages().shown()) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, platform::Icon::Warning);
    }

    messages().clear();
    employee.field(1)->setText("ANA");
    employee.field(2)->setText("48/CCBT/123"); // eleven characters
    employee.field(3)->setText("944123456");
    // Name and telephone are now valid, which leaves the card as the one cause of refusal: it
    // needs twelve characters and has eleven. Accepting runs the same checks and adds no row.
    employee.Command1_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.startsWith("No puede dejar el Número de Carnet"));
    EXPECT_EQ(scalar("SELECT count(*) FROM Empleados").toInt(), 0);
}

TEST_F(MasterDataTest, OnlyDigitsGetIntoTheTelephoneAndNif)
{
    PersonDialog employee(PersonKind::Installer);
    // A pasted text with anything but digits is refused whole: the field keeps what it had.
    employee.field(3)->insert("94-412 34a56");
    EXPECT_EQ(employee.field(3)->text(), "");
    employee.field(3)->insert("944123456");
    EXPECT_EQ(employee.field(3)->text(), "944123456");
    employee.field(6)->insert("1234x5678Z");
    EXPECT_EQ(employee.field(6)->text(), "");
    EXPECT_EQ(employee.letter()->text(), "");
    // The letter follows the field as it changes: blank while the number is empty, and Z once the
    // cut leaves 12345678.
    employee.field(6)->insert("123456789");
    EXPECT_EQ(employee.field(6)->text(), "12345678"); // digits alone are cut at the limit
    EXPECT_EQ(employee.letter()->text(), "Z");
    EXPECT_TRUE(messages().shown().empty()); // the refused text was never read as a number
}

TEST_F(MasterDataTest, TwoFieldsLeftShortDoNotPassTheFocusToEachOtherForEver)
{
    PersonDialog employee(PersonKind::Installer);
    employee.show();
    employee.txtDatos_LostFocus(6); // the NIF left empty: its hint, the focus goes back
    employee.txtDatos_LostFocus(3); // the telephone lost the focus in that move: not checked
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(ui_common::shownFieldHint(employee.field(6)),
        "Introduzca 8 dígitos para el NIF. La letra se calcula automáticamente.");
    EXPECT_EQ(ui_common::shownFieldHint(employee.field(3)), "");
}

// What the user types after leaving a field short goes on into the window: the finding is
// a hint beside the field, which takes the focus back; a zero typed first has no letter,
// said the same way; seven digits are stored with their leading zero.
TEST_F(MasterDataTest, TheInstallersChecksWhileTypingOpenNoMessageBox)
{
    PersonDialog employee(PersonKind::Installer);
    employee.show();
    employee.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&employee));
    QLineEdit* phone = employee.field(3);
    phone->setFocus();
    QTest::keyClicks(phone, "9441");
    QTest::keyClick(phone, Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_TRUE(phone->hasFocus());
    EXPECT_EQ(ui_common::shownFieldHint(phone), "Introduzca 9 dígitos para el teléfono.");
    QTest::keyClicks(phone, "23456");
    EXPECT_EQ(phone->text(), "944123456"); // the keys went on into the field
    EXPECT_EQ(ui_common::shownFieldHint(phone), "");

    QLineEdit* nif = employee.field(6);
    nif->setFocus();
    QTest::keyClick(nif, Qt::Key_0);
    EXPECT_EQ(ui_common::shownFieldHint(nif), "No se puede calcular la letra con un DNI incorrecto");
    QTest::keyClicks(nif, "1234567");
    EXPECT_EQ(employee.letter()->text(), "L");
    EXPECT_TRUE(messages().shown().empty());

    nif->setText("1234567"); // seven digits: the same number
    employee.field(1)->setText("Ander Goikoetxea");
    employee.field(2)->setText("48/CCBT/1234");
    employee.Command1_Click();
    EXPECT_EQ(scalar("SELECT Nif FROM Empleados").toString(), "01234567L");
}

TEST_F(MasterDataTest, TechniciansAreAddedModifiedAndWithdrawnTheSameWay)
{
    frmInstaladores list;
    // The argument chooses the people listed: 1 for installers, 2 for technicians, with the title
    // to match.
    list.cargarlista(2);
    EXPECT_EQ(list.windowTitle(), "Técnicos Titulados");
    list.setEditorHook([&](QDialog& dialog) {
        auto& technician = static_cast<PersonDialog&>(dialog);
        // The refused accept leaves the dialog usable, so the same hook can fill it and accept
        // again. That first attempt accounts for the one message expected after the click.
        technician.Command1_Click(); // no name
        technician.field(1)->setText("Itziar Lasa");
        technician.field(2)->setText("Ingeniera Técnica Industrial");
        technician.field(3)->setText("1234");
        technician.field(4)->setText("Colegio de Ingenieros Técnicos de Bizkaia");
        technician.Command1_Click();
    });
    list.cmdAnadir_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "No puede dejar elnombre del Técnico en blanco. Rellénelo");
    EXPECT_EQ(names(list.list()), (QStringList{"ITZIAR LASA"}));
    EXPECT_EQ(scalar("SELECT Titulacion FROM Tecnicos").toString(), "INGENIERA TÉCNICA INDUSTRIAL");

    messages().clear();
    // Adding a technician leaves no entry selected. Both buttons then stop at their own message,
    // without opening the editor or asking for confirmation.
    list.cmdModificar_Click(); // nothing selected
    list.cmdEliminar_Click();
    EXPECT_EQ(messages().texts(),
        (QStringList{"Seleccione un empleado antes de modificar sus datos.",
            "Seleccione un registro antes de eliminar de la Base de Datos sus datos."}));

    messages().clear();
    select(list.list(), "ITZIAR LASA");
    services().messages().answerNext(platform::Answer::Yes);
    list.cmdEliminar_Click();
    EXPECT_EQ(messages().shown()[0].text, "¿Seguro que quiere borrar de la base de datos al Técnico  ITZIAR LASA?");
    EXPECT_EQ(list.list()->count(), 0);
}

} // namespace
