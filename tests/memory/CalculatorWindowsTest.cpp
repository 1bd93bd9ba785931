#include "common/SharedState.h"
#include "memory/ui/frmCaida.h"
#include "memory/ui/frmTabla.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace memory;

namespace {

class CalculatorWindowsTest : public testing_support::AppFolderTest {
protected:
    CalculatorWindowsTest()
    {
        prepareFolder();
        m_calc.Form_Load();
    }
    void type(const char* box, const char* text)
    {
        m_calc.box(QString::fromLatin1(box))->setText(QString::fromUtf8(text));
    }

    frmCaida m_calc;
};

TEST_F(CalculatorWindowsTest, DropModeGivesThePercentage)
{
    m_calc.setDropMode(true);
    EXPECT_EQ(m_calc.windowTitle(), "Cálculo de la Caída de Tensión");
    type("potencia", "10000");
    type("Tension", "400");
    type("Longitud", "50");
    type("CosenoFi", "1");
    m_calc.sections()->setCurrentIndex(m_calc.sections()->findText("6"));
    m_calc.cmdCalcular_Click();
    EXPECT_EQ(m_calc.result()->text(), "0,93");
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(CalculatorWindowsTest, SectionModeGivesTheNextStandardSection)
{
    EXPECT_EQ(m_calc.windowTitle(), "Cálculo de la Sección"); // the mode it opens in
    m_calc.singlePhase()->setChecked(true);
    type("potencia", "5750");
    type("Tension", "230");
    type("Longitud", "30");
    type("caida", "3");
    type("CosenoFi", "1");
    m_calc.cmdCalcular_Click();
    EXPECT_EQ(m_calc.result()->text(), "4");
    EXPECT_EQ(m_calc.recommended()->text(), "4");

    // A drop so small that no standard section reaches: the message, the result kept.
    type("caida", "0,01");
    m_calc.result()->setText("4");
    m_calc.cmdCalcular_Click();
    EXPECT_EQ(m_calc.result()->text(), "4");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.startsWith("La sección máxima estándar es de 300 mm².\r\n"
                                                      "Con lo datos introducidos la sección necesaria sería de "));
}

TEST_F(CalculatorWindowsTest, TheCurrentCanStandForThePower)
{
    m_calc.toggleCurrent();
    EXPECT_TRUE(m_calc.currentInUse());
    EXPECT_TRUE(m_calc.findChild<QWidget*>("intensidad")->isVisibleTo(&m_calc));
    EXPECT_FALSE(m_calc.findChild<QWidget*>("potencia")->isVisibleTo(&m_calc));
    m_calc.singlePhase()->setChecked(true);
    type("intensidad", "25"); // 25 A at 230 V: 5750 W
    type("Tension", "230");
    type("Longitud", "30");
    type("caida", "3");
    type("CosenoFi", "1");
    m_calc.cmdCalcular_Click();
    EXPECT_EQ(m_calc.result()->text(), "4");
    m_calc.toggleCurrent();
    EXPECT_FALSE(m_calc.currentInUse());
}

TEST_F(CalculatorWindowsTest, MissingDataAndTypingRules)
{
    m_calc.cmdCalcular_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
        "Complete todos los datos solicitados antes de realizar el cálculo de la caída de tensión.");
    EXPECT_EQ(messages().shown()[0].title, "Faltan datos");

    QLineEdit* power = m_calc.box("potencia");
    power->setFocus();
    QTest::keyClicks(power, "12a,5");
    power->setCursorPosition(0);
    QTest::keyClick(power, '9'); // appended at the end whatever the caret
    EXPECT_EQ(power->text(), "12,59");
    QTest::keyClick(power, Qt::Key_Backspace);
    EXPECT_EQ(power->text(), "12,5"); // backspace works as usual
}

TEST_F(CalculatorWindowsTest, TheTableGivesTheCurrentOfASectionOrTheSectionForACurrent)
{
    m_calc.setDropMode(true);
    m_calc.sections()->setCurrentIndex(m_calc.sections()->findText("2,5"));
    m_calc.setTableHook([&](frmTabla& table) {
        EXPECT_EQ(table.mode(), "caida");
        table.grdTabla_Click(0, 0); // a method name
        table.grdTabla_Click(0, 2); // A1, 3x PVC, 2,5 mm²: table row 1, column 2
        EXPECT_EQ(table.currentText(), "16");
        m_calc.takeFromTable(table);
    });
    m_calc.cmdTabla_Click();
    EXPECT_EQ(m_calc.tableResult()->text(), "16");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "Seleccione un tipo de cable válido, no una celda en blanco.");

    messages().clear();
    m_calc.setDropMode(false);
    type("potencia", "22310");
    type("Tension", "230");
    type("CosenoFi", "1");
    m_calc.singlePhase()->setChecked(true);
    m_calc.setTableHook([&](frmTabla& table) {
        EXPECT_EQ(table.currentText(), "97,00");
        table.grdTabla_Click(1, 1); // column 1 tops at 59 A: out of range
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_TRUE(messages().shown()[0].text.startsWith(
            "Para la I.M.A. y tipo de cable seleccionado, la sección obtenida está fuera de rango.\r\n"));
        table.grdTabla_Click(1, 4); // column 4 first carries 97 A with 117 A, at 50 mm²
        EXPECT_EQ(table.sectionText(), "50");
        m_calc.takeFromTable(table);
    });
    m_calc.cmdTabla_Click();
    EXPECT_EQ(m_calc.tableResult()->text(), "50");
}

TEST_F(CalculatorWindowsTest, SectionsWithoutARowInTheTableAreNotInTheRegulation)
{
    frmTabla table;
    table.setMode("caida", "", "");
    table.setSectionPosition(0); // 1 mm²
    table.grdTabla_Click(0, 2);
    EXPECT_EQ(table.currentText(), "");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
        "El tipo de cable seleccionado y la Sección elegida no están incluidos en la Normativa.");
}

} // namespace
