#include "InstallationWindowFixture.h"
#include "common/FieldRules.h"
#include "memory/ui/MemoryTabs.h"
#include "records/InstallationStore.h"
#include "records/ui/BuildingLines.h"
#include "records/ui/frmInstalaciones.h"
#include "schematic/DrawingExport.h"
#include "schematic/SchematicStore.h"
#include "schematic/ui/SchematicTab.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "ui_common/EditFilter.h"
#include "ui_common/EntryHint.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

using records::FieldPlace;
using records::frmInstalaciones;
using records::KeyFilter;
using ui_common::ChoiceList;

namespace {

using InstallationWindowTest = InstallationWindowFixture;

// A value that a field accepts, as long as its limit, with the characters that break
// careless SQL and encodings.
QString sampleFor(const records::FieldSpec& def)
{
    QString base;
    switch (def.filter) {
    case KeyFilter::Digits:
        base = "9876543210";
        break;
    case KeyFilter::DigitsAndCapitals:
        base = "X1234567L";
        break;
    case KeyFilter::DigitsAndComma:
        base = "12,5";
        break;
    case KeyFilter::Money:
        base = "1850,5";
        break;
    case KeyFilter::Any:
        base = QString::fromUtf8("o'brien \"ñú\" 50% ") + QString::number(def.index);
        break;
    }
    while (base.size() < def.limit && def.filter == KeyFilter::Any)
        base += u'x';
    return def.limit > 0 ? base.left(def.limit) : base;
}

TEST_F(InstallationWindowTest, EveryFieldOfBothTabsSurvivesASaveAndALoad)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    choose(w.cmbTerrit, "Bizkaia");
    choose(w.cmbMunicipio, "Bilbao");
    choose(w.cmbLocal, "Bilbao");
    choose(w.cmbInstalador, "ARANA ZUBIA");
    choose(w.cmbTipos, "Locales de pública concurrencia");
    choose(w.cmbSubTipos, "Locales de espectáculos y actividades recreativas");
    choose(w.cmbUsos, "Cines");
    choose(w.cmbSuministradora, "TOLARGI SL");
    choose(w.cmbLocalidad, "DONOSTI");
    w.optTension[2]->setChecked(true);
    w.txtCUPS->setText("es0021000000000001rk");
    w.txtObservaciones->setPlainText("Observación en minúsculas\ncon dos líneas");
    w.chkDocumento->setChecked(true);
    w.chkMemoria->setChecked(true);
    w.dtpfecha->setDate(QDate(2026, 2, 28));
    for (int line = 0; line < 3; ++line) { // lines with a description need a voltage and a use
        w.buildingLines()->setVoltageCode(line, line == 1 ? "2" : "1");
        w.buildingLines()->setUseTypeText(line, "Vivienda");
    }

    std::map<int, QString> typed;
    for (const auto& def : records::installationFields()) {
        if (def.place == FieldPlace::Hidden || def.index == 12 || def.index == 1)
            continue;
        typed[def.index] = sampleFor(def);
        w.field(def.index)->setText(typed[def.index]);
    }
    typed[1] = "TITULAR";
    typed[12] = "MAYOR";
    w.Command1_Click();
    ASSERT_NE(session::shared().CurrentInstallationId, 0);
    EXPECT_TRUE(messages().shown().empty()) << messages().texts().join("\n").toStdString();

    const auto back = reopened();
    for (const auto& [index, text] : typed) {
        // Stored in upper case, but the NIF as typed.
        const QString expected = index == 6 ? text : text.toUpper();
        EXPECT_EQ(back->fieldText(index), expected) << "txtDatos(" << index << ")";
    }
    EXPECT_EQ(back->lblLetraNif11->text(), "M"); // 98765432
    EXPECT_EQ(back->cmbTerrit->currentText(), "Bizkaia");
    EXPECT_EQ(back->cmbMunicipio->currentText(), "Bilbao");
    EXPECT_EQ(back->cmbLocal->currentText(), "Bilbao");
    EXPECT_EQ(back->cmbTerrit2->currentText(), "Araba/Álava");
    EXPECT_EQ(back->cmbMunicipio2->currentText(), "Vitoria-Gasteiz");
    EXPECT_EQ(back->cmbLocal2->currentText(), "Vitoria-Gasteiz");
    EXPECT_EQ(back->fieldText(45), "59");
    EXPECT_EQ(back->fieldText(46), "61");
    EXPECT_EQ(back->cmbInstalador->currentText(), "ARANA ZUBIA");
    EXPECT_EQ(back->cmbTipos->currentText(), "Locales de pública concurrencia");
    EXPECT_EQ(back->cmbSubTipos->currentText(), "Locales de espectáculos y actividades recreativas");
    EXPECT_EQ(back->cmbUsos->currentText(), "Cines");
    EXPECT_EQ(back->typeCode(), "i 1");
    EXPECT_EQ(back->cmbSuministradora->currentText(), "TOLARGI SL");
    EXPECT_EQ(back->fieldText(24), "TOLARGI SL");
    EXPECT_EQ(back->cmbLocalidad->currentText(), "DONOSTI");
    EXPECT_TRUE(back->optTension[2]->isChecked());
    EXPECT_EQ(back->txtCUPS->text(), "ES0021000000000001RK");
    EXPECT_EQ(back->txtObservaciones->toPlainText(), "Observación en minúsculas\ncon dos líneas");
    EXPECT_TRUE(back->chkDocumento->isChecked());
    EXPECT_TRUE(back->chkMemoria->isChecked());
    EXPECT_TRUE(back->memoryTabsShown());
    EXPECT_TRUE(back->chk2002->isChecked());
    EXPECT_EQ(back->dtpfecha->date(), QDate(2026, 2, 28));
    EXPECT_EQ(stored("CODSUMINISTRADORA").toString(), "R1-278");
    EXPECT_EQ(stored("dni").toString(), "98765432M");
    EXPECT_EQ(stored("Territorio").toString(), "Bizkaia");
    EXPECT_EQ(stored("CODPROVINS").toInt(), 1);
    EXPECT_EQ(stored("tension2").toString(), "2");
    EXPECT_EQ(stored("TipoUso3").toString(), "Vivienda");
    EXPECT_EQ(back->buildingLines()->voltageCode(1), "2");
    EXPECT_EQ(back->buildingLines()->useTypeText(0), "Vivienda");
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(InstallationWindowTest, StreetsChosenAreStoredByCodeAndTypedOnesAs9999)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    // The street can be chosen only after typeMinimum() has set the site to Vitoria-Gasteiz, where
    // the fixture puts it. Choosing it also writes its name into field 12, and the code is kept as
    // long as the two agree.
    choose(w.cmbCalles2, "DATO");
    ASSERT_EQ(w.fieldText(12), "DATO");
    // Field 4 is typed with no street chosen for the holder, so there is no code to store and 9999
    // stands for a street known by its text only.
    w.field(4)->setText("CALLE ESCRITA");
    w.Command1_Click();
    EXPECT_EQ(stored("IdCalle2").toInt(), 10);
    EXPECT_EQ(stored("IdCalle1").toInt(), 9999);

    w.field(12)->setText("DATO 2"); // chosen, then edited by hand
    // The list still has DATO chosen, but the text no longer matches it. Storing code 10 here
    // would bring back a street the user had changed.
    w.Command1_Click();
    EXPECT_EQ(stored("IdCalle2").toInt(), 9999);

    const auto back = reopened();
    EXPECT_EQ(back->fieldText(12), "DATO 2");
    EXPECT_EQ(back->fieldText(4), "CALLE ESCRITA");
    EXPECT_EQ(rows(), 1); // saving twice keeps one row
}

TEST_F(InstallationWindowTest, AStoredStreetCodeReloadsItsStreet)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    choose(w.cmbCalles2, "ÁLAVA");
    w.Command1_Click();
    // Cleared after the save and not saved again, so the street that the second window shows can
    // come only from the database.
    w.field(12)->clear();
    const auto back = reopened();
    EXPECT_EQ(back->cmbCalles2->currentText(), "ÁLAVA");
    // Field 48 takes the code of the reloaded street: 20 is the one the fixture gives to ÁLAVA.
    EXPECT_EQ(back->fieldText(48), "20");
}

TEST_F(InstallationWindowTest, CupsEmptyIsOneBlankAndNoUseIs99)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    w.Command1_Click();
    // The save writes the blank back into the open window as well, so the window and the row
    // agree.
    EXPECT_EQ(w.txtCUPS->text(), " ");
    EXPECT_EQ(stored("CUPS").toString(), " ");
    // typeMinimum() chooses no use, and 99 is the code stored for that.
    EXPECT_EQ(stored("CodigoUso").toInt(), 99);
    EXPECT_EQ(reopened()->txtCUPS->text(), " ");
}

TEST_F(InstallationWindowTest, AnotherVoltageThenTheStandardOne)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    // Field 23 can be written only while option 2, another voltage, is on. Option 0 stands for 400
    // and option 1 for 230.
    EXPECT_TRUE(w.field(23)->isReadOnly());
    w.optTension[2]->setChecked(true);
    EXPECT_FALSE(w.field(23)->isReadOnly());
    w.field(23)->setText("125");
    w.Command1_Click();
    EXPECT_TRUE(stored("TensionOtra").toBool());
    EXPECT_FALSE(stored("Tension400").toBool());
    EXPECT_EQ(stored("Tension").toString(), "125");

    w.optTension[1]->setChecked(true);
    EXPECT_TRUE(w.field(23)->isReadOnly());
    // Going back to a standard voltage empties the field at once. Otherwise the next save would
    // store 125 beside the 230 mark.
    EXPECT_EQ(w.fieldText(23), "");
    w.Command1_Click();
    EXPECT_TRUE(stored("Tension230").toBool());
    EXPECT_FALSE(stored("TensionOtra").toBool());
    EXPECT_EQ(stored("Tension").toString(), "");
}

TEST_F(InstallationWindowTest, WithoutTheMinimumDataNothingIsStoredButTheMainWindowIsUpdated)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    w.field(1)->clear();
    w.Command1_Click();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    ASSERT_EQ(messages().shown().size(), 1u);
    const auto& m = messages().shown()[0];
    EXPECT_EQ(m.text,
        "Al menos se necesita la siguiente información para Guardar una Instalación:\r\n\r\n"
        " - Titular de la Instalación\r\n - Localidad de la Instalación\r\n - Emplazamiento\r\n"
        " - Potencia prevista");
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(m.title, "Confirme acción");
    EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
    EXPECT_TRUE(session::shared().RecordChanged) << "nothing was stored: leaving must still ask";
}

TEST_F(InstallationWindowTest, AFailingSaveLeavesTheDatabaseAsItWas)
{
    storage::conectar(db(),
        "CREATE TRIGGER falla BEFORE UPDATE ON Instalaciones "
        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    w.Command1_Click();
    EXPECT_EQ(rows(), 0); // not even a row with only its key
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    EXPECT_EQ(w.lblIdInstal(), "0");
    ASSERT_FALSE(messages().shown().empty());
    EXPECT_TRUE(messages().shown().back().text.contains("Procedimiento: Guardar - A VALE:\r\n"));
    EXPECT_TRUE(messages().shown().back().text.contains("disco lleno"));
}

const char* const kNotANumber = "El valor introducido no es un número: use dígitos y, como mucho, una coma decimal. "
                                "Corrija el valor antes de seguir.";

struct CheckCase {
    int field;
    const char* text;
    const char* hint; // empty: passes
    const char* after; // the field's text after the check
    bool focusBack = true; // when it fails: the field takes the focus back
};

// A failing check says so beside the field, never in a message box that would take the
// keys typed after leaving it; the length and number checks put the focus back.
TEST_F(InstallationWindowTest, FieldChecksOnLeaving)
{
    const char* const wrongLetter = "El NIF/CIF tiene mal la letra: con esos dígitos es «Z».";
    const CheckCase cases[] = {
        {5, "94412345", "El teléfono debe tener nueve dígitos. Corrija el error antes de seguir", "94412345"},
        {5, "944123456", "", "944123456"},
        {9, "4800", "El código postal debe tener cinco dígitos. Corrija el error antes de seguir", "4800"},
        {20, "01001", "", "01001"},
        {6, "1234567", "Introduzca 8 dígitos para el NIF. La letra se calcula automáticamente.", "1234567"},
        {11, "12345678", "", "12345678"},
        {36, "12345", "", "12345"},
        {36, "123456", "El valor introducido no puede ser superior a 99999 . Corrija el valor antes de seguir.",
            "123456"},
        {36, "12,5", "", "12,5"},
        {36, "12,555", "", "12,56"},
        {33, "12345,67", "La máximo que puede introducir son cinco dígitos y una coma.", "12345,67"},
        // Decimals without their whole part or a comma without decimals are numbers still;
        // a text that is no number is not taken for another.
        {36, ",5", "", "0,5"},
        {34, "12345,", "", "12345"},
        {36, ",", kNotANumber, ","},
        {35, "1,2,3", kNotANumber, "1,2,3"},
        {33, "12,,5", kNotANumber, "12,,5"},
        {5, "", "", ""},
        // The holder's code: a wrong control is named and the user goes on.
        {6, "12345678A", wrongLetter, "12345678A", false},
        {6, "12345678", "El NIF/CIF no tiene la letra: con esos dígitos es «Z».", "12345678", false},
        {6, "12345678Z", "", "12345678Z"},
        {6, "X1234567L", "", "X1234567L"},
        {6, "B58180936", "", "B58180936"},
        {6, "B58180930", "El NIF/CIF tiene mal el carácter de control: con esos dígitos es «6».", "B58180930", false},
        {6, "1234567L", "NIF completado con ceros a la izquierda hasta 8 dígitos", "01234567L", false},
    };
    frmInstalaciones& w = *m_window;
    w.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        QLineEdit* edit = w.field(c.field);
        ui_common::clearFieldHint(edit);
        w.ValidatingField = false;
        edit->setText(QString::fromUtf8(c.text));
        w.txtDatos_LostFocus(c.field);
        EXPECT_TRUE(messages().shown().empty()) << messages().texts().join("\n").toStdString();
        const bool keepsFocus = *c.hint && c.focusBack;
        EXPECT_EQ(w.ValidatingField, keepsFocus);
        if (keepsFocus && c.field != 6 && c.field != 11)
            EXPECT_EQ(edit->selectedText(), edit->text()); // all of it selected, but for a NIF
        // Shown when the field is (the certificate's tab is not the current one).
        EXPECT_EQ(ui_common::shownFieldHint(edit), edit->isVisible() ? QString::fromUtf8(c.hint) : QString());
        EXPECT_EQ(w.fieldText(c.field), QString::fromUtf8(c.after));
    }
}

TEST_F(InstallationWindowTest, NoCheckRunsWhileAFailedOneIsPuttingTheFocusBack)
{
    // Three digits would be refused as a telephone, so the silence below is due to the flag alone.
    m_window->field(5)->setText("944");
    m_window->ValidatingField = true;
    m_window->txtDatos_LostFocus(5);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(InstallationWindowTest, TypingAndPastingKeepToTheFiltersAndLimits)
{
    // A pasted text with a refused character is refused whole, so that no other number
    // appears silently; one that fits the filter is cut at the limit. The hint says why.
    struct Case {
        int field;
        const char* pasted;
        const char* kept;
        const char* hint; // empty: none shown
    };
    const Case cases[] = {
        {5, "94-412 34a567890", "", "Sólo dígitos"},
        {25, "60.000,5", "", "Sólo dígitos"},
        {22, "12,5", "", "Sólo dígitos"},
        {25, "-3", "", "No se admiten números negativos"},
        {6, "x1234567l-Z", "", "Sólo dígitos y letras mayúsculas"},
        {36, "1.5,25 Ω", "", "Sólo dígitos y la coma decimal"},
        {36, "12.5", "", "Use la coma decimal"},
        {1, "Juan\nPérez", "", "No se admiten saltos de línea"},
        {21, "Viviendas\x01", "", "No se admiten caracteres de control"},
        {5, "9441234567890", "944123456", "Máximo 9 caracteres"},
        {6, "X1234567L", "X1234567L", ""},
        {36, "12,5", "12,5", ""},
    };
    m_window->show();
    for (const Case& c : cases) {
        QLineEdit* edit = m_window->field(c.field);
        edit->clear();
        edit->insert(QString::fromUtf8(c.pasted)); // as a paste or a drop inserts it
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept)) << c.field << " " << c.pasted;
        // Shown when the field is (the certificate's tab is not the current one).
        const auto* hint = ui_common::entryHintLabel(edit);
        if (*c.hint) {
            ASSERT_NE(hint, nullptr) << c.field << " " << c.pasted;
            EXPECT_EQ(hint->text(), QString::fromUtf8(c.hint)) << c.field << " " << c.pasted;
            EXPECT_EQ(hint->isVisible(), edit->isVisible()) << c.field << " " << c.pasted;
        } else {
            EXPECT_TRUE(!hint || !hint->isVisible()) << c.field << " " << c.pasted;
        }
    }

    // A longer value from the database shows whole; typing more adds nothing.
    QLineEdit* portal = m_window->field(13);
    portal->setText("123456");
    EXPECT_EQ(portal->text(), "123456");
    portal->end(false);
    portal->insert("7");
    EXPECT_EQ(portal->text(), "123456");
    const auto* portalHint = ui_common::entryHintLabel(portal);
    ASSERT_NE(portalHint, nullptr);
    EXPECT_EQ(portalHint->text(), QString::fromUtf8("Máximo 4 caracteres"));
    portal->backspace();
    EXPECT_EQ(portal->text(), "12345");
}

TEST_F(InstallationWindowTest, TheCupsAndTheRemarksTakeNoControlCharacters)
{
    frmInstalaciones& w = *m_window;
    w.show();
    auto shownHint = [](const QWidget* field) {
        const auto* hint = ui_common::entryHintLabel(field);
        return hint ? hint->text() : QString();
    };
    w.txtCUPS->insert("ES00\t21");
    EXPECT_EQ(w.txtCUPS->text(), "");
    EXPECT_EQ(shownHint(w.txtCUPS), "No se admiten tabuladores");
    w.txtCUPS->insert("ES0021000000000001ABCD");
    EXPECT_EQ(w.txtCUPS->text(), "ES0021000000000001AB");
    EXPECT_EQ(shownHint(w.txtCUPS), QString::fromUtf8("Máximo 20 caracteres"));

    QGuiApplication::clipboard()->setText("Revisado\x1b[1m");
    w.txtObservaciones->paste();
    EXPECT_EQ(w.txtObservaciones->toPlainText(), "");
    EXPECT_EQ(shownHint(w.txtObservaciones), "No se admiten caracteres de control");
    QGuiApplication::clipboard()->setText("Revisado\r\nsin defectos");
    w.txtObservaciones->paste();
    EXPECT_EQ(w.txtObservaciones->toPlainText(), "Revisado\nsin defectos");
}

TEST_F(InstallationWindowTest, TheRepresentativesNifLetterFollowsItsDigits)
{
    m_window->field(11)->setText("12345678");
    // 12345678 modulo 23 leaves 14, which stands for Z.
    EXPECT_EQ(m_window->lblLetraNif11->text(), "Z");
    m_window->field(11)->clear();
    EXPECT_EQ(m_window->lblLetraNif11->text(), "");

    typeMinimum(*m_window);
    // The leading zero must survive, so the number is handled as text. 1234567 modulo 23 leaves
    // 19, which gives L, and on loading the letter is separated from the digits again.
    m_window->field(11)->setText("01234567");
    m_window->Command1_Click();
    EXPECT_EQ(stored("dni").toString(), "01234567L");
    EXPECT_EQ(reopened()->fieldText(11), "01234567");
}

TEST_F(InstallationWindowTest, AddModality)
{
    m_window->Command3_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
        "Seleccione antes una modalidad de la lista desplegable, y luego ejecute este comando.");
    EXPECT_EQ(messages().shown()[0].title, "Error");
    // The entry at index 2 adds a 3 to field 39. Running the command twice gives 3,3: repeats are
    // kept and joined with a comma.
    m_window->cmbModalidad->choose(2);
    m_window->Command3_Click();
    m_window->Command3_Click();
    EXPECT_EQ(m_window->fieldText(39), "3,3");
    EXPECT_EQ(m_window->cmbModalidad->entries().size(), 9u);
}

TEST_F(InstallationWindowTest, ProjectHidesTheMemoryTabsAndMemoryShowsThem)
{
    EXPECT_FALSE(m_window->memoryTabsShown());
    m_window->chkMemoria->setChecked(true);
    EXPECT_TRUE(m_window->memoryTabsShown());
    m_window->chkProyecto->setChecked(true);
    // Ticking the project hides the tabs even though the memory had been ticked just before.
    EXPECT_FALSE(m_window->memoryTabsShown());
}

// The "Esquema" tab shows the schematic of the installation the window shows: none for a
// new one, the stored picture of a loaded one, and again on every load.
TEST_F(InstallationWindowTest, TheSchematicTabFollowsTheInstallationShown)
{
    schematic::SchematicTab* tab = m_window->schematicTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(m_window->tabs()->widget(5), tab);
    EXPECT_EQ(m_window->tabs()->tabText(5), "Esquema");
    EXPECT_FALSE(m_window->tabs()->isTabVisible(5));
    m_window->chkMemoria->setChecked(true);
    EXPECT_TRUE(m_window->tabs()->isTabVisible(5));
    EXPECT_EQ(tab->installationKey(), 0);

    typeMinimum(*m_window);
    m_window->Command1_Click();
    const qint32 key = session::shared().CurrentInstallationId;
    ASSERT_GT(key, 0);
    EXPECT_EQ(tab->installationKey(), key) << "stored, the installation can have a schematic";
    EXPECT_TRUE(tab->cmdCrear->isEnabled());

    schematic::Drawing drawing;
    drawing.AddLine(10, 10, 190, 190);
    schematic::ExportBitmap(drawing, folder() + "/picture.bmp");
    schematic::storeSchematicPictures(
        db(), key, schematic::Foto::PutImageInField(folder() + "/picture.bmp"), QByteArray("GIF8"), false);
    auto w = reopened();
    EXPECT_TRUE(w->tabs()->isTabVisible(5));
    EXPECT_EQ(w->schematicTab()->installationKey(), key);
    EXPECT_FALSE(w->schematicTab()->picture().isNull());
    EXPECT_TRUE(w->schematicTab()->cmdEditar->isEnabled());
    EXPECT_FALSE(w->schematicTab()->cmdCrear->isEnabled());

    schematic::removeSchematicPicture(db(), key);
    w->Cargar(key);
    EXPECT_TRUE(w->schematicTab()->picture().isNull());
    EXPECT_TRUE(w->schematicTab()->cmdCrear->isEnabled());
    EXPECT_FALSE(w->schematicTab()->cmdEditar->isEnabled());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(InstallationWindowTest, LeavingAnInstallationJustOpenedAsksWhetherToSave)
{
    typeMinimum(*m_window);
    m_window->Command1_Click();
    session::shared().RecordChanged = false;
    auto back = newWindow();
    back->Cargar(session::shared().CurrentInstallationId);
    EXPECT_TRUE(session::shared().RecordChanged);

    services().messages().answerNext(platform::Answer::No);
    back->Command2_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
        "Antes de salir, es conveniente almacenar los cambios realizados. "
        "¿Desea guardar los datos de la instalación?");
    EXPECT_EQ(messages().shown()[0].title, "Confirme acción");
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNo);
}

TEST_F(InstallationWindowTest, NothingIsStoredWhileAnInstallationLoads)
{
    typeMinimum(*m_window);
    session::shared().LoadingRecord = true;
    m_window->Command1_Click();
    m_window->Guardar();
    session::shared().LoadingRecord = false;
    EXPECT_EQ(rows(), 0);
}

TEST_F(InstallationWindowTest, ChangingTabStoresNothingAsksNothingAndEscapeOffersToStore)
{
    typeMinimum(*m_window);
    m_window->showMemoryTabs(true);
    for (int tab : {1, 2, 3, 4, 5, 0}) // as clicks on the tabs do
        m_window->tabs()->setCurrentIndex(tab);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(messages().shown().empty()) << messages().texts().join(" | ").toStdString();
    EXPECT_TRUE(session::shared().RecordChanged);

    // Leaving asks, and "No" drops the edits: nothing was stored on the way.
    m_window->show();
    messages().answerNext(platform::Answer::No);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Confirme acción");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(rows(), 0);
}

// The keys typed after leaving a field that fails its check go into the window, not into
// a message box: the finding shows beside the field, which has the focus back.
TEST_F(InstallationWindowTest, LeavingAFieldForAnotherChecksItAndPutsTheFocusBack)
{
    frmInstalaciones& w = *m_window;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* phone = w.field(5);
    phone->setFocus();
    QTest::keyClicks(phone, "944");
    w.field(9)->setFocus(); // the user moves on to the postcode
    QTest::qWait(20);
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(
        ui_common::shownFieldHint(phone), "El teléfono debe tener nueve dígitos. Corrija el error antes de seguir");
    EXPECT_TRUE(phone->hasFocus());
    EXPECT_EQ(phone->selectedText(), "944");
    EXPECT_FALSE(w.ValidatingField); // cleared as the field got the focus back
    // The postcode, left empty on the way, was not checked.
    EXPECT_EQ(ui_common::shownFieldHint(w.field(9)), "");

    // The user corrects it; the hint goes with the first key, and the field is left.
    QTest::keyClicks(phone, "944123456");
    EXPECT_EQ(phone->text(), "944123456");
    EXPECT_EQ(ui_common::shownFieldHint(phone), "");
    w.field(9)->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(w.field(9)->hasFocus());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(InstallationWindowTest, TheMemoryIsStoredWithTheInstallationAndTakesItsVoltageAndPower)
{
    typeMinimum(*m_window);
    m_window->optTension[1]->setChecked(true);
    choose(m_window->cmbLocalidad, "BILBAO");
    m_window->Command1_Click();
    const qint32 key = session::shared().CurrentInstallationId;
    auto q = storage::conectar(db(),
        "SELECT Tension, potencia, LocalidadEntrega, FechaMemoria, Mate, RealInstal "
        "FROM Memoria WHERE idInstalacion = ?",
        {key});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "230");
    EXPECT_EQ(q.value(1).toString(), "5750");
    EXPECT_EQ(q.value(2).toString(), "BILBAO");
    EXPECT_EQ(q.value(3).toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_TRUE(q.value(5).toBool());
    auto loads = storage::conectar(db(), "SELECT count(*) FROM Cargas WHERE idinstalacion = ?", {key});
    loads.next();
    EXPECT_EQ(loads.value(0).toInt(), 1);
    EXPECT_EQ(reopened()->memoryTabs()->fieldText(1), "230");
}

// A window kept open and reused for another installation (Modify after Modify) shows only
// that installation: nothing of the one shown before survives, and so nothing of it is
// stored into the second by the next save.
TEST_F(InstallationWindowTest, AReusedWindowShowsNothingOfTheInstallationBefore)
{
    // The first installation: a telephone, a representative, a voltage and three lines in the grid.
    typeMinimum(*m_window);
    m_window->field(10)->setText("REPRESENTANTE");
    m_window->field(11)->setText("12345678");
    m_window->optTension[0]->setChecked(true);
    records::BuildingLines* lines = m_window->buildingLines();
    for (int line = 0; line < 3; ++line) {
        lines->grid()->item(line, 0)->setText(QStringLiteral("LINEA %1").arg(line + 4));
        lines->grid()->item(line, 13)->setText("12");
        lines->setUseTypeText(3 + line, "Trasteros");
        lines->setVoltageCode(3 + line, "1");
    }
    m_window->Command1_Click();
    ASSERT_GT(session::shared().CurrentInstallationId, 0)
        << (messages().shown().empty() ? std::string() : messages().shown().back().text.toStdString());

    // The second, as an older version or an import left it: the holder and site only,
    // no telephone, no voltage, one line of the grid.
    storage::conectar(db(),
        "INSERT INTO Instalaciones (NombreTitular, Emplazamiento, LocalidadInstalacion, SumNormal) "
        "VALUES ('OTRO', 'CALLE', 'VITORIA-GASTEIZ', '3450')");
    auto key = storage::conectar(db(), "SELECT max(idInstalacion) FROM Instalaciones");
    key.next();
    const qint32 second = key.value(0).toInt();
    storage::conectar(db(),
        "INSERT INTO pisos (idInstalacion, Idfila, Celda1, Potencia, TipoUso, Tension) "
        "VALUES (?, 1, 'SOLO', '7', 'Vivienda', '2')",
        {second});

    m_window->Cargar(second);
    EXPECT_EQ(m_window->fieldText(1), "OTRO");
    EXPECT_EQ(m_window->fieldText(5), "") << "the first one's telephone";
    EXPECT_EQ(m_window->fieldText(10), "") << "the first one's representative";
    EXPECT_FALSE(m_window->optTension[0]->isChecked());
    EXPECT_FALSE(m_window->cmbTerrit->hasCurrent());
    EXPECT_EQ(lines->grid()->item(0, 0)->text(), "SOLO");
    for (int line = 1; line < 3; ++line) {
        for (int c = 0; c < 14; ++c)
            EXPECT_EQ(lines->grid()->item(line, c)->text(), "") << "line " << line + 4 << " cell " << c;
        EXPECT_EQ(lines->useTypeText(3 + line), "") << "line " << line + 4;
        EXPECT_EQ(lines->voltageCode(3 + line), "") << "line " << line + 4;
    }

    // Stored again (the data check left aside), it keeps its own empty values.
    session::shared().CurrentInstallationId = second;
    records::Installation shown = m_window->readRecord();
    EXPECT_EQ(shown.key, second);
    EXPECT_EQ(shown.holder.telephone, "");
    EXPECT_FALSE(shown.voltage.has_value());
    records::saveInstallation(db(), shown);
    auto piso = storage::conectar(
        db(), "SELECT count(*) FROM pisos WHERE idInstalacion = ? AND (Celda1 <> '' OR TipoUso IS NOT NULL)", {second});
    piso.next();
    EXPECT_EQ(piso.value(0).toInt(), 1);
    EXPECT_TRUE(stored("Telefono").toString().isEmpty());
    EXPECT_FALSE(stored("Tension400").toBool());
}

// The memory's copies of the certificate's voltage and forecast power follow the
// certificate, also for an installation whose memory was never stored, so that the
// acometida is calculated from them.
TEST_F(InstallationWindowTest, ANewMemoryTakesTheCertificatesVoltageAndPower)
{
    typeMinimum(*m_window);
    m_window->field(25)->setText("69000");
    m_window->optTension[0]->setChecked(true);
    m_window->Command1_Click();
    const qint32 key = session::shared().CurrentInstallationId;
    storage::conectar(db(), "DELETE FROM Memoria WHERE idInstalacion = ?", {key});

    auto w = reopened();
    memory::MemoryTabs* m = w->memoryTabs();
    EXPECT_EQ(m->fieldText(1), "400/230");
    EXPECT_EQ(m->fieldText(2), "69000");
    m->field(77)->setText("0,85");
    choose(m->Combo1, "TRIFÁSICO");
    EXPECT_EQ(m->fieldText(54), "117,168"); // 69000 W / (400 V · √3 · 0,85)

    // Changing the certificate moves the copies with it, "Otra" included.
    w->optTension[2]->setChecked(true);
    EXPECT_EQ(m->fieldText(1), "");
    w->field(23)->setText("125");
    EXPECT_EQ(m->fieldText(1), "125");
    w->optTension[1]->setChecked(true);
    EXPECT_EQ(m->fieldText(1), "230");
}

// Every edit of the installation marks the record changed, the remarks, the CUPS, the
// dates, lists and options and the building lines included; a new window is unchanged.
TEST_F(InstallationWindowTest, EveryEditOfTheInstallationMarksTheRecordChanged)
{
    EXPECT_FALSE(session::shared().RecordChanged);
    frmInstalaciones& w = *m_window;
    records::BuildingLines* lines = w.buildingLines();
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"a field", [&] { QTest::keyClicks(w.field(1), "A"); }},
        {"the remarks", [&] { QTest::keyClicks(w.txtObservaciones, "Revisado"); }},
        {"the CUPS", [&] { QTest::keyClicks(w.txtCUPS, "ES00"); }},
        {"the certificate's date", [&] { w.dtpfecha->setDate(QDate(2026, 2, 3)); }},
        {"a list", [&] { QTest::keyClick(w.cmbTerrit, Qt::Key_Down); }},
        {"the delivery locality", [&] { QTest::keyClick(w.cmbLocalidad, Qt::Key_Down); }},
        {"a voltage", [&] { w.optTension[1]->click(); }},
        {"the other documentation", [&] { w.chkMemoria->click(); }},
        {"the attached document", [&] { w.chkDocumento->click(); }},
        {"a line's use type", [&] { QTest::keyClick(lines->useType(4), Qt::Key_Down); }},
        {"a line's voltage", [&] { lines->opt230(1)->click(); }},
        {"a line's clear button", [&] { lines->findChild<QToolButton*>("Image12")->click(); }},
    };
    for (const auto& [what, edit] : edits) {
        session::shared().RecordChanged = false;
        edit();
        EXPECT_TRUE(session::shared().RecordChanged) << what;
    }
}

TEST(SaveRules, StreetCodesDniAndCups)
{
    using namespace records::rules;
    // The pair is the street chosen in the list, name and code. The code counts only while the
    // typed text still matches the name; a different text, or no choice at all, gives 9999.
    const auto dato = std::make_optional(std::make_pair(QString("DATO"), 10));
    EXPECT_EQ(holderStreetCode(" DATO ", dato), 10);
    EXPECT_EQ(holderStreetCode("", dato), 9999);
    EXPECT_EQ(holderStreetCode("DATO", std::nullopt), 9999);
    EXPECT_EQ(siteStreetCode("DATO", dato), 10);
    // The holder's rule ignores blanks around the name and the site's does not, so one trailing
    // blank is enough to lose the code here.
    EXPECT_EQ(siteStreetCode("DATO ", dato), 9999);
    EXPECT_EQ(dniDigits("12345678Z"), "12345678");
    // Eight zeros with their letter count as no number and give an empty text, just as an empty
    // value does.
    EXPECT_EQ(dniDigits("00000000T"), "");
    EXPECT_EQ(dniDigits(""), "");
    EXPECT_EQ(storedCups(""), " ");
    EXPECT_EQ(storedCups("es12"), "ES12");
}

} // namespace

namespace {

// Another workstation stores the installation while it is open here: the save here is
// refused with the offer to load what is stored now.
class ChangedElsewhereTest : public InstallationWindowTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ChangedElsewhereTest, TheSaveIsRefusedAndTheUserChoosesToReloadOrKeepTheEdits)
{
    const bool reload = GetParam();
    typeMinimum(*m_window);
    m_window->Command1_Click();
    const qint32 key = session::shared().CurrentInstallationId;
    ASSERT_GT(key, 0);
    auto w = reopened();

    storage::Connection other(db().location());
    records::Installation there = *records::loadInstallation(other, key);
    there.holder.name = "DESDE OTRO PUESTO";
    records::saveInstallation(other, there);

    w->field(1)->setText("DESDE AQUÍ");
    messages().clear();
    messages().answerNext(reload ? platform::Answer::Yes : platform::Answer::No);
    w->Command1_Click();

    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& m = messages().shown().front();
    EXPECT_TRUE(m.text.startsWith(records::changedElsewhereText() + "\r\n\r\n¿Quiere volver a cargarla"))
        << m.text.toStdString();
    EXPECT_EQ(m.title, "Instalación guardada en otro puesto");
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(stored("NombreTitular").toString(), "DESDE OTRO PUESTO");
    EXPECT_EQ(w->fieldText(1), reload ? "DESDE OTRO PUESTO" : "DESDE AQUÍ");

    // Reloaded, the next save goes through; kept, it is refused again.
    w->field(1)->setText("OTRA VEZ");
    messages().clear();
    messages().answerNext(platform::Answer::No);
    w->Command1_Click();
    EXPECT_EQ(stored("NombreTitular").toString(), reload ? "OTRA VEZ" : "DESDE OTRO PUESTO");
    EXPECT_EQ(messages().shown().size(), reload ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedElsewhereTest, ::testing::Values(true, false),
    [](const auto& info) { return info.param ? "Reload" : "Keep"; });

} // namespace

namespace {

// Wrong controls never keep an installation from being stored: Aceptar warns, and the
// installation is stored as typed.
TEST_F(InstallationWindowTest, AcceptWarnsOfWrongIdentityCodesAndStoresAllTheSame)
{
    frmInstalaciones& w = *m_window;
    typeMinimum(w);
    w.field(6)->setText("12345678A");
    w.txtCUPS->setText("ES0021000000000001AB");
    w.Command1_Click();
    ASSERT_NE(session::shared().CurrentInstallationId, 0);
    EXPECT_EQ(stored("Nif").toString(), "12345678A");
    EXPECT_EQ(stored("CUPS").toString(), "ES0021000000000001AB");
    EXPECT_FALSE(session::shared().RecordChanged);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(messages().shown()[0].title, "Revise los datos");
    EXPECT_EQ(messages().shown()[0].text,
        "La tramitación con la Web del Departamento de Industria no admitirá estos datos:\r\n"
        "- El NIF/CIF del titular tiene mal la letra: con esos dígitos es «Z».\r\n"
        "- El CUPS tiene mal las letras de control: con esos dígitos son «RK».\r\n\r\n"
        "La instalación se ha guardado; corríjalos antes de tramitarla.");

    // Right ones: no warning.
    messages().clear();
    w.field(6)->setText("12345678Z");
    w.txtCUPS->setText("ES0021000000000001RK");
    w.Command1_Click();
    EXPECT_TRUE(messages().shown().empty()) << messages().texts().join("\n").toStdString();

    // A representative with seven digits is stored with the leading zero.
    w.field(10)->setText("ANE URIARTE");
    w.field(11)->setText("1234567");
    w.Command1_Click();
    EXPECT_EQ(stored("dni").toString(), "01234567L");
}

// Keys for characters QTest::keyClicks cannot name ("º"), as a keyboard sends them.
void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Typed with real keys: what the fields of the installation and of its memory say while
// the user types.
TEST_F(InstallationWindowTest, TypingShowsTheLimitTheCharactersAndTheCodesBesideTheField)
{
    frmInstalaciones& w = *m_window;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Filling a field up to its limit says so, and nothing more goes in.
    QLineEdit* portal = w.field(13);
    portal->setFocus();
    QTest::keyClicks(portal, "12B");
    EXPECT_EQ(ui_common::shownFieldHint(portal), "");
    QTest::keyClicks(portal, "ISBN");
    EXPECT_EQ(portal->text(), "12BI");
    EXPECT_EQ(ui_common::shownFieldHint(portal), "Máximo 4 caracteres");

    // What the department cannot read is said at once.
    QLineEdit* site = w.field(12);
    site->setFocus();
    QTest::keyClicks(site, "MAYOR 3");
    typeKeys(site, "º");
    EXPECT_EQ(site->text(), "MAYOR 3");
    EXPECT_EQ(ui_common::shownFieldHint(site), "Caracteres que Industria no admite: «º» quitado");

    // A zero typed first into the representative's NIF has no letter: a hint, no box.
    QLineEdit* representative = w.field(11);
    representative->setFocus();
    QTest::keyClick(representative, Qt::Key_0);
    EXPECT_EQ(ui_common::shownFieldHint(representative), "No se puede calcular la letra con un DNI incorrecto");
    QTest::keyClicks(representative, "1234567");
    EXPECT_EQ(w.lblLetraNif11->text(), "L");
    EXPECT_EQ(representative->text(), "01234567");

    // The CUPS' control letters, on leaving it; the user goes on.
    w.txtCUPS->setFocus();
    QTest::keyClicks(w.txtCUPS, "ES0021000000000001AB");
    w.field(1)->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(w.field(1)->hasFocus());
    EXPECT_EQ(
        ui_common::shownFieldHint(w.txtCUPS), "El CUPS tiene mal las letras de control: con esos dígitos son «RK».");
    EXPECT_TRUE(messages().shown().empty()) << messages().texts().join("\n").toStdString();
}

TEST_F(InstallationWindowTest, TheBudgetOfTheMemoryTakesItsCents)
{
    frmInstalaciones& w = *m_window;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.chkMemoria->click();
    w.tabs()->setCurrentIndex(3);
    QLineEdit* budget = w.memoryTabs()->field(memory::MemoryField::Budget);
    budget->setFocus();
    QTest::keyClicks(budget, "1850,5");
    EXPECT_EQ(budget->text(), "1850,5");
    EXPECT_EQ(ui_common::shownFieldHint(budget), "");

    // A memory field typed full shows its limit.
    w.tabs()->setCurrentIndex(2);
    QLineEdit* metering = w.memoryTabs()->field(14);
    metering->setFocus();
    QTest::keyClicks(metering, "MODULO DE CONTADORES EN FACHADA");
    EXPECT_EQ(metering->text(), "MODULO DE CONTADORES EN F");
    EXPECT_EQ(ui_common::shownFieldHint(metering), "Máximo 25 caracteres");
}

} // namespace
