#include "app/mdiBT.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmLista.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/TempAppFolder.h"

#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

const char* const kMemoryEntries[] = {"mnuMT", "mnuCIBT"};
const char* const kProjectEntries[] = {"mnuCDBT", "mnuSoli"};

class DocumentsWindowsTest : public testing_support::AppFolderTest {
protected:
    DocumentsWindowsTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }

    // A stored installation of a category, sub-type and forecast power (W).
    static qint32 insert(qint32 category, const QString& type, qint32 subType, const QString& power)
    {
        QSqlQuery q = storage::runQuery(db(),
            "INSERT INTO Instalaciones (NombreTitular, Emplazamiento, Fecha, numerotipo, tipo, NumeroSubTipo, "
            "CodigoUso, SumNormal, ForzarMemoria) VALUES ('TITULAR', 'CALLE MAYOR', '2026-03-01', ?, ?, ?, 99, ?, 0)",
            {category, type, subType, power});
        return q.lastInsertId().toInt();
    }
    // Special voltages always need a project; single-family homes a memory up to 50 kW.
    static qint32 project() { return insert(10, "j 3", 3, "1000"); }
    static qint32 memory() { return insert(6, "f 1", 1, "5750"); }

    bool enabled(const char* name) const { return m_window.isMenuEnabled(QString::fromLatin1(name)); }
    void expectPrintEntries(bool memoryMode)
    {
        for (const char* entry : kMemoryEntries)
            EXPECT_EQ(enabled(entry), memoryMode) << entry;
        for (const char* entry : kProjectEntries)
            EXPECT_EQ(enabled(entry), !memoryMode) << entry;
        EXPECT_EQ(session::shared().MemoryRequired, memoryMode);
    }
    static void expectWindowMode(const records::frmInstalaciones& w, bool memoryMode)
    {
        for (int tab = 2; tab <= 5; ++tab)
            EXPECT_EQ(w.tabs()->isTabVisible(tab), memoryMode) << tab;
        EXPECT_EQ(w.chkMemoria->isChecked(), memoryMode);
        EXPECT_EQ(w.chkProyecto->isChecked(), !memoryMode);
    }
    std::vector<platform::Message> documentMessages() const
    {
        std::vector<platform::Message> found;
        for (const platform::Message& m : const_cast<DocumentsWindowsTest*>(this)->messages().shown())
            if (m.title == "Documentación preceptiva")
                found.push_back(m);
        return found;
    }
    void select(qint32 key)
    {
        m_window.trigger("mnuLoc");
        records::frmLista* list = m_window.listWindow();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->rowAt(row)->key == key)
                list->grid()->setCurrentIndex(list->model()->index(row, 1));
        list->cmdModificar_Click();
        ASSERT_EQ(session::shared().CurrentInstallationId, key);
    }

    app::mdiBT m_window;
};

TEST_F(DocumentsWindowsTest, ModifyingAProjectHidesTheMemoryAndAMemoryWishedCountsFromAccept)
{
    session::shared().CurrentInstallationId = project();
    messages().answerNext(platform::Answer::Yes);
    m_window.trigger("mnuModificar");
    records::frmInstalaciones* w = m_window.installationWindow();
    ASSERT_NE(w, nullptr);
    const auto asked = documentMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(asked[0].text.contains("\t- Proyecto\r\n\t- Certificado de Instalación (Boletín)\r\n"));
    // The wish is stored, but this evaluation still opens the window in project mode.
    expectWindowMode(*w, false);
    expectPrintEntries(false);
    EXPECT_FALSE(session::shared().LoadingRecord);

    w->Command1_Click(); // the next evaluation: a memory, as wished, and no question
    expectWindowMode(*w, true);
    expectPrintEntries(true);
    EXPECT_EQ(documentMessages().size(), 1u);
}

TEST_F(DocumentsWindowsTest, ModifyingAMemoryShowsTheMemoryTabsAndTellsTheDocuments)
{
    m_window.trigger("mnuNueva"); // an open window with its memory tabs hidden
    session::shared().CurrentInstallationId = memory();
    m_window.trigger("mnuModificar");
    records::frmInstalaciones* w = m_window.installationWindow();
    ASSERT_NE(w, nullptr);
    expectWindowMode(*w, true);
    expectPrintEntries(true);
    const auto told = documentMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(told[0].icon, platform::Icon::Information);
}

TEST_F(DocumentsWindowsTest, AcceptingAfterTheOptionWasChangedByHandSetsItBack)
{
    session::shared().CurrentInstallationId = project();
    messages().answerNext(platform::Answer::No);
    m_window.trigger("mnuModificar");
    records::frmInstalaciones* w = m_window.installationWindow();
    w->chkMemoria->click(); // the user's choice shows the memory tabs ...
    EXPECT_TRUE(w->memoryTabsShown());
    w->tabs()->setCurrentIndex(3);
    w->Command1_Click(); // ... until the decision on accepting sets the project again
    expectWindowMode(*w, false);
    EXPECT_LT(w->tabs()->currentIndex(), 2);
    expectPrintEntries(false);
}

TEST_F(DocumentsWindowsTest, SelectingAndTheDocumentsMenuLeaveTheWindowAlone)
{
    const qint32 key = memory();
    m_window.trigger("mnuNueva");
    records::frmInstalaciones* w = m_window.installationWindow();
    select(key);
    expectPrintEntries(true);
    EXPECT_FALSE(w->memoryTabsShown()); // the window is not adjusted
    EXPECT_TRUE(messages().shown().empty());
    // Choosing a type decides again on the stored installation, as quietly.
    session::shared().MemoryRequired = false;
    w->cmbTipos->choose(w->cmbTipos->indexOfKey(10));
    EXPECT_TRUE(session::shared().MemoryRequired);
    EXPECT_FALSE(w->memoryTabsShown());
    EXPECT_TRUE(messages().shown().empty());

    m_window.trigger("mnudoc");
    const auto told = documentMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.startsWith("Los documentos que tiene que presentar para la instalación seleccionada ["
        + m_window.caption().section(" -", 1).trimmed()
        + "] son los siguientes:\r\n\r\n\t- Memoria Técnica de Diseño\r\n"));
    EXPECT_FALSE(w->memoryTabsShown());
    expectPrintEntries(true);
}

TEST_F(DocumentsWindowsTest, WithoutAForecastPowerNothingChangesNorIsShown)
{
    select(memory());
    select(insert(10, "j 3", 3, "0"));
    expectPrintEntries(true); // as the installation selected before left them
    m_window.trigger("mnudoc");
    m_window.trigger("mnuModificar");
    expectPrintEntries(true);
    EXPECT_TRUE(documentMessages().empty());
}

} // namespace
