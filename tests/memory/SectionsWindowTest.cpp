#include "common/NumberText.h"
#include "memory/ui/frmSecciones.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using memory::frmSecciones;

namespace {

class SectionsWindowTest : public testing_support::AppFolderTest {
protected:
    SectionsWindowTest()
    {
        prepareFolder();
        m_window.Form_Load();
    }
    QStringList stored()
    {
        QStringList out;
        auto q = storage::conectar(session::shared().connection(), "SELECT Seccion FROM secciones ORDER BY rowid");
        while (q.next())
            out << common::numberText(q.value(0).toDouble());
        return out;
    }
    frmSecciones m_window;
};

TEST_F(SectionsWindowTest, ListsTheSectionsInTheirOrderAndStoresThemBack)
{
    QTableWidget* grid = m_window.grid();
    ASSERT_EQ(grid->rowCount(), 17);
    EXPECT_EQ(grid->item(1, 0)->text(), "1,5");
    EXPECT_EQ(grid->item(16, 0)->text(), "300");

    m_window.cmdAnadir_Click(); // a new empty row...
    m_window.cmdAnadir_Click();
    grid->item(18, 0)->setText("400"); // ...and one with a section
    m_window.cmdGuardar_Click();
    const QStringList sections = stored();
    EXPECT_EQ(sections.size(), 18); // the empty row is not stored
    EXPECT_EQ(sections.last(), "400");
    EXPECT_EQ(sections[1], "1,5");
}

TEST_F(SectionsWindowTest, EliminarRemovesTheLastRowWhateverIsSelected)
{
    QTableWidget* grid = m_window.grid();
    grid->setCurrentCell(1, 0);
    services().messages().answerNext(platform::Answer::Yes);
    m_window.cmdEliminar_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "¿Está seguro de eliminar la última sección de la base de datos?");
    EXPECT_EQ(messages().shown()[0].defaultAnswer, platform::Answer::No);
    EXPECT_EQ(grid->rowCount(), 16);
    EXPECT_EQ(grid->item(1, 0)->text(), "1,5");
    EXPECT_EQ(grid->item(15, 0)->text(), "240");

    m_window.cmdEliminar_Click(); // No, the default
    EXPECT_EQ(grid->rowCount(), 16);
}

TEST_F(SectionsWindowTest, TheEditorTakesDigitsAndCommasAtTheEnd)
{
    m_window.show();
    QTableWidget* grid = m_window.grid();
    m_window.cmdAnadir_Click();
    QCoreApplication::processEvents();
    auto* editor = grid->findChild<QLineEdit*>("txtSeccion");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "4a0,5");
    QTest::keyClick(editor, Qt::Key_Backspace); // refused as well
    EXPECT_EQ(editor->text(), "40,5");
    EXPECT_FALSE(editor->acceptDrops()); // nor is anything else dropped
    m_window.cmdGuardar_Click();
    EXPECT_EQ(stored().last(), "40,5");
}

TEST_F(SectionsWindowTest, ClosingUnsavedAsksAndNoKeepsItOpen)
{
    m_window.show();
    m_window.close(); // No, the default
    EXPECT_TRUE(m_window.isVisible());
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Confirme cerrar");
    services().messages().answerNext(platform::Answer::Yes);
    m_window.close();
    EXPECT_FALSE(m_window.isVisible());
}

// A save that fails stores nothing and is no save: closing still asks.
TEST_F(SectionsWindowTest, ClosingAfterAFailedSaveStillAsks)
{
    storage::conectar(session::shared().connection(),
        "CREATE TRIGGER refuse BEFORE INSERT ON secciones BEGIN SELECT RAISE(ABORT, 'refused'); END");
    m_window.grid()->item(0, 0)->setText("1,2");
    m_window.cmdGuardar_Click();
    EXPECT_EQ(stored().value(0), "1"); // as it was
    EXPECT_FALSE(m_window.saved());
    messages().clear();
    m_window.close(); // No, the default
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, "Confirme cerrar");
}

} // namespace
