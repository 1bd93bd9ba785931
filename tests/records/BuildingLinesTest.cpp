#include "records/ui/BuildingLines.h"
#include "records/DataCheck.h"
#include "records/ui/frmInstalaciones.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "ui_common/EditFilter.h"
#include "ui_common/EntryHint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace records;

namespace {

const char* const kHeading
    = "Para que la teletramitación con la Web del Departamento de Industria sea correcta, se han de cumplimentar los "
      "siguientes datos incorrectos:";

// A data check input that passes, to spoil one item at a time.
DataCheckInput complete()
{
    DataCheckInput in;
    in.holderProvince = in.holderMunicipality = in.holderLocality = true;
    in.holderPostcode = "48001";
    in.holderTelephone = "944123456";
    in.siteProvince = in.siteMunicipality = in.siteLocality = true;
    in.sitePostcode = "01001";
    in.supplyCompany = true;
    in.useChosen = true;
    return in;
}

TEST(DataCheck, EverythingMissingListsEveryProblemNumberedInOrder)
{
    DataCheckInput in;
    const DataCheckResult r = checkInstallationData(in);
    EXPECT_EQ(r.message(),
        QString::fromUtf8(kHeading)
            + "\r\n1- Seleccione el Territorio o Provincia del Titular de la Instalación"
              "\r\n2- Seleccione el Municipio del Titular de la Instalación"
              "\r\n3- Seleccione la Localidad del Titular de la Instalación"
              "\r\n4- Debe introducir el Código Postal del Titular de la Instalación"
              "\r\n5- Debe introducir el Teléfono del Titular de la Instalación"
              "\r\n6- Seleccione el Territorio o Provincia de la Instalación"
              "\r\n7- Seleccione el Municipio de la Instalación"
              "\r\n8- Seleccione la Localidad de la Instalación"
              "\r\n9- Debe introducir el Código Postal de la Instalación"
              "\r\n10- Debe seleccionar una Empresa Suministradora de la lista."
              "\r\n11- Debe introducir el uso de la instalación, en el recuadro a la derecha de la "
              "lista de usos.");
}

struct CheckCase {
    const char* what;
    std::function<void(DataCheckInput&)> spoil;
    QStringList problems;
};

TEST(DataCheck, EachProblemOnItsOwn)
{
    const QString voltage = "- Si introduce una Descripción en Instalaciones comprendidas para edificios completos "
                            "debe seleccionar una Tensión.";
    const QString use = "- Si introduce una Descripción en Instalaciones comprendidas para edificios completos debe "
                        "seleccionar un Tipo de Uso.";
    const QString grade = "- Si selecciona un Grado de Electrificación, debe completar el Número de Viviendas, la "
                          "Superficie y la Potencia Máxima.";
    const std::vector<CheckCase> cases = {
        {"nothing wrong", [](DataCheckInput&) {}, {}},
        {"site province", [](DataCheckInput& in) { in.siteProvince = false; },
            {"- Seleccione el Territorio o Provincia de la Instalación"}},
        {"voltage 23", [](DataCheckInput& in) { in.otherVoltage = "23"; }, {"- La tensión debe tener 3 dígitos."}},
        {"voltage 230", [](DataCheckInput& in) { in.otherVoltage = "230"; }, {}},
        {"line 4 power without voltage or use",
            [](DataCheckInput& in) {
                in.gridLines[0] = {true, "12,5", false, ""};
            },
            {voltage, use}},
        {"line 5 description without power",
            [](DataCheckInput& in) {
                in.gridLines[1] = {true, "", false, ""};
            },
            {}},
        {"line 6 power too long",
            [](DataCheckInput& in) {
                in.gridLines[2] = {true, "123456", true, "Vivienda"};
            },
            {"- La Potencia de la Descripción de la Instalación debe ser inferior a 99999."}},
        {"line 4 five digits and decimals",
            [](DataCheckInput& in) {
                in.gridLines[0] = {true, "12345,67", true, "Vivienda"};
            },
            {"- Lo máximo que puede introducir son cinco dígitos y una coma en la Potencia de la Descripción de la "
             "Instalación "}},
        {"line 1 description without use",
            [](DataCheckInput& in) {
                in.fieldLines[0] = {true, "", true, ""};
            },
            {use}},
        {"line 2 description",
            [](DataCheckInput& in) {
                in.fieldLines[1] = {true, "", false, "Vivienda"};
            },
            {voltage}},
        {"representative with NIF 0",
            [](DataCheckInput& in) {
                in.representative = "JUAN";
                in.representativeNif = "0";
            },
            {"- Si introduce Nombre de Representante, es obligatorio su NIF."}},
        {"first grade without its surface",
            [](DataCheckInput& in) {
                in.gradeLines[0] = {true, "4", "", "5750"};
            },
            {grade}},
        {"both grades, the second without its demand",
            [](DataCheckInput& in) {
                in.gradeLines[0] = {true, "4", "90", "5750"};
                in.gradeLines[1] = {true, "2", "170", ""};
            },
            {grade}},
        {"dwellings typed without a grade",
            [](DataCheckInput& in) {
                in.gradeLines[1] = {false, "2", "", ""};
            },
            {}},
        {"use typed instead of chosen",
            [](DataCheckInput& in) {
                in.useChosen = false;
                in.useDescription = "TALLER";
            },
            {}},
    };
    for (const auto& c : cases) {
        DataCheckInput in = complete();
        c.spoil(in);
        EXPECT_EQ(checkInstallationData(in).problems, c.problems) << c.what;
    }
    DataCheckInput nif = complete();
    nif.representative = "JUAN";
    nif.representativeNif = "0";
    EXPECT_TRUE(checkInstallationData(nif).clearRepresentativeNif);
}

class BuildingLinesTest : public testing_support::AppFolderTest {
protected:
    BuildingLinesTest()
    {
        prepareFolder();
        m_window = std::make_unique<frmInstalaciones>();
        m_window->Form_Load();
        m_window->setAllCascades(true);
    }
    BuildingLines& lines() { return *m_window->buildingLines(); }

    void typeSavable()
    {
        frmInstalaciones& w = *m_window;
        w.field(1)->setText("TITULAR");
        for (auto [list, text] : {std::pair{w.cmbTerrit, "Bizkaia"}, {w.cmbMunicipio, "Bilbao"}, {w.cmbLocal, "Bilbao"},
                 {w.cmbTerrit2, "Bizkaia"}, {w.cmbMunicipio2, "Bilbao"}, {w.cmbLocal2, "Bilbao"}})
            list->choose(list->indexOfText(QString::fromUtf8(text)));
        w.field(9)->setText("48001");
        w.field(20)->setText("48001");
        w.field(5)->setText("944123456");
        w.field(12)->setText("MAYOR");
        w.field(25)->setText("9200");
        w.cmbSuministradora->choose(0);
        w.field(21)->setText("VIVIENDAS");
    }
    std::unique_ptr<frmInstalaciones> reopened()
    {
        auto w = std::make_unique<frmInstalaciones>();
        w->Form_Load();
        w->Cargar(session::shared().CurrentInstallationId);
        return w;
    }

    std::unique_ptr<frmInstalaciones> m_window;
};

TEST_F(BuildingLinesTest, TheDataCheckStopsTheSaveAndShowsEveryProblem)
{
    typeSavable();
    m_window->cmbTerrit2->choose(-1);
    m_window->field(10)->setText("REPRESENTANTE");
    m_window->field(11)->setText("0");
    messages().clear();
    m_window->Command1_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    const auto& m = messages().shown()[0];
    EXPECT_EQ(m.title, "Errores en entrada de datos");
    EXPECT_EQ(m.icon, platform::Icon::Critical);
    EXPECT_EQ(m.text,
        QString::fromUtf8(kHeading)
            + "\r\n1- Seleccione el Territorio o Provincia de la Instalación"
              "\r\n2- Si introduce Nombre de Representante, es obligatorio su NIF.");
    EXPECT_EQ(m_window->fieldText(11), ""); // the NIF field is emptied
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    auto q = storage::conectar(session::shared().connection(), "SELECT count(*) FROM Instalaciones");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(BuildingLinesTest, TheSixLinesSurviveASaveAndALoad)
{
    typeSavable();
    m_window->field(28)->setText("Viviendas");
    m_window->field(33)->setText("12,5");
    lines().setUseTypeText(0, "Vivienda");
    lines().setVoltageCode(0, "1");
    QTableWidget* grid = lines().grid();
    grid->item(0, 0)->setText("Garaje");
    grid->item(0, 13)->setText("4,6");
    lines().setUseTypeText(3, "Garaje menor de cinco plazas");
    lines().setVoltageCode(3, "2");
    grid->item(2, 5)->setText("Trastero 3");
    lines().setUseTypeText(5, "Trasteros");
    lines().setVoltageCode(5, "1");
    m_window->Command1_Click();
    ASSERT_NE(session::shared().CurrentInstallationId, 0) << messages().texts().join("\n").toStdString();

    const auto back = reopened();
    BuildingLines& l = *back->buildingLines();
    EXPECT_EQ(back->fieldText(28), "VIVIENDAS");
    EXPECT_EQ(l.useTypeText(0), "Vivienda");
    EXPECT_EQ(l.voltageCode(0), "1");
    EXPECT_EQ(l.grid()->item(0, 0)->text(), "Garaje"); // grid cells as typed
    EXPECT_EQ(l.grid()->item(0, 13)->text(), "4,6");
    EXPECT_EQ(l.voltageCode(3), "2");
    EXPECT_EQ(l.useTypeText(3), "Garaje menor de cinco plazas");
    EXPECT_EQ(l.voltageCode(4), ""); // a line without voltage stays without one
    EXPECT_EQ(l.useTypeText(4), "");
    EXPECT_EQ(l.grid()->item(2, 5)->text(), "Trastero 3");
    EXPECT_EQ(l.voltageCode(5), "1");
    auto rows = storage::conectar(session::shared().connection(), "SELECT count(*) FROM pisos");
    rows.next();
    EXPECT_EQ(rows.value(0).toInt(), 3); // three rows always, filled or not
}

TEST_F(BuildingLinesTest, ClearingALineEmptiesItButLine1KeepsItsStoredUse)
{
    typeSavable();
    m_window->field(28)->setText("Viviendas");
    lines().setUseTypeText(0, "Vivienda");
    lines().setVoltageCode(0, "1");
    lines().grid()->item(1, 3)->setText("Local");
    lines().grid()->item(1, 13)->setText("3");
    lines().setUseTypeText(4, "Otros Usos");
    lines().setVoltageCode(4, "2");
    m_window->Command1_Click();

    m_window->findChild<QToolButton*>("Image7")->click(); // line 1
    m_window->findChild<QToolButton*>("Image11")->click(); // line 5
    EXPECT_EQ(m_window->fieldText(28), "");
    EXPECT_EQ(lines().voltageCode(0), "");
    EXPECT_EQ(lines().grid()->item(1, 3)->text(), "");
    EXPECT_EQ(lines().useTypeText(4), "");
    m_window->Command1_Click();

    const auto back = reopened();
    EXPECT_EQ(back->buildingLines()->useTypeText(0), "Vivienda"); // an empty use is not stored
    EXPECT_EQ(back->buildingLines()->grid()->item(1, 3)->text(), "");
    EXPECT_EQ(back->buildingLines()->useTypeText(4), "");
}

TEST_F(BuildingLinesTest, TheGridEditorMovesWithTheArrowsAndEnterWithinItsEdges)
{
    m_window->resize(1200, 800);
    m_window->show();
    m_window->tabs()->setCurrentIndex(1);
    QTableWidget* grid = lines().grid();
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    grid->editItem(grid->item(0, 0));
    QCoreApplication::processEvents();
    auto editor = [&] { return grid->findChild<QLineEdit*>("txtpiso"); };
    auto key = [&](Qt::Key k) {
        QWidget* e = grid->focusWidget() ? grid->focusWidget() : grid;
        QTest::keyClick(e, k);
        QCoreApplication::processEvents();
        return std::pair{grid->currentRow(), grid->currentColumn()};
    };
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), "Cuarto");
    EXPECT_EQ(grid->item(0, 0)->text(), "Cuarto"); // written at every change
    EXPECT_TRUE(session::shared().RecordChanged);
    EXPECT_EQ(key(Qt::Key_Left), std::pair(0, 0)); // no column before the first
    EXPECT_EQ(key(Qt::Key_Up), std::pair(0, 0)); // no row above the first
    EXPECT_EQ(key(Qt::Key_Right), std::pair(0, 1));
    EXPECT_EQ(key(Qt::Key_Return), std::pair(0, 2));
    EXPECT_EQ(key(Qt::Key_Down), std::pair(1, 2));
    EXPECT_EQ(key(Qt::Key_Down), std::pair(2, 2));
    EXPECT_EQ(key(Qt::Key_Down), std::pair(2, 2)); // no row below the third
    grid->setCurrentCell(2, 12);
    grid->editItem(grid->item(2, 12));
    QCoreApplication::processEvents();
    EXPECT_EQ(key(Qt::Key_Right), std::pair(2, 13)); // on to the power cell
    EXPECT_EQ(key(Qt::Key_Right), std::pair(2, 13));
}

TEST_F(BuildingLinesTest, TheGridsEditingBoxesRefuseWhatTheCellsCannotHold)
{
    m_window->resize(1200, 800);
    m_window->show();
    m_window->tabs()->setCurrentIndex(1);
    QTableWidget* grid = lines().grid();
    auto open = [&](int column, const char* name) {
        grid->setFocus();
        grid->setCurrentCell(0, column);
        grid->editItem(grid->item(0, column));
        QCoreApplication::processEvents();
        return grid->findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    auto hintOf = [](const QLineEdit* box) {
        const auto* hint = ui_common::entryHintLabel(box);
        return hint && hint->isVisible() ? hint->text() : QString();
    };

    // A description: no control character, and still no ª or º.
    QLineEdit* description = open(0, "txtpiso");
    ASSERT_NE(description, nullptr);
    description->insert(QString::fromUtf8("1ª planta\x01")); // as a paste inserts it
    EXPECT_EQ(description->text(), "");
    EXPECT_EQ(hintOf(description), "No se admiten caracteres de control");
    description->insert(QString::fromUtf8("1ª planta"));
    EXPECT_EQ(description->text(), "1 planta");
    EXPECT_EQ(grid->item(0, 0)->text(), "1 planta");

    // The power: a text that is no number is not taken for one, and the box comes back.
    QLineEdit* power = open(13, "txtDatos(999)");
    ASSERT_NE(power, nullptr);
    QTest::keyClicks(power, ",,");
    messages().clear();
    QTest::keyClick(power, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages().shown().empty()); // said beside the box, which comes back
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->indexWidget(grid->model()->index(0, 13)) != nullptr; }, 1000));
    const auto* again = static_cast<const QLineEdit*>(grid->indexWidget(grid->model()->index(0, 13)));
    EXPECT_EQ(ui_common::shownFieldHint(again),
        QString::fromUtf8("El valor introducido no es un número: use dígitos y, como mucho, una coma decimal. "
                          "Corrija el valor antes de seguir."));
}

} // namespace
