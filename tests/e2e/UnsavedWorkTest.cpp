// Edits on screen are stored only when the user says so, and are never dropped without
// asking: quitting the program, closing its window or loading another installation over
// them asks first; changing tabs stores nothing and asks nothing.

#include "app/mdiBT.h"
#include "filing/PrintedInstallation.h"
#include "records/InstallationStore.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmLista.h"
#include "session/SharedState.h"
#include "support/TempAppFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using platform::Answer;
using records::frmInstalaciones;

namespace {

class UnsavedWorkTest : public testing_support::AppFolderTest {
protected:
    UnsavedWorkTest()
    {
        prepareFolder();
        m_main.setExitAction([this] { ++m_exits; });
        m_main.resize(1366, 768);
        m_main.show();
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
    }

    static storage::Connection& db() { return session::shared().connection(); }

    // A complete installation, as the filing needs it, under that holder's name.
    static qint32 addInstallation(const QString& holder)
    {
        records::Installation record = testing_support::printedInstallation(db());
        record.holder.name = holder;
        return records::saveInstallation(db(), record);
    }

    // The holders stored, in key order.
    static QStringList storedHolders()
    {
        QStringList out;
        auto q = storage::conectar(db(), "SELECT NombreTitular FROM Instalaciones ORDER BY idInstalacion");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A stored installation, open in its window with the holder's name retyped.
    frmInstalaciones* openWithAnEdit()
    {
        const qint32 key = addInstallation("ANA");
        session::shared().CurrentInstallationId = key;
        m_main.trigger("mnuModificar");
        messages().clear();
        frmInstalaciones* w = m_main.installationWindow();
        EXPECT_NE(w, nullptr);
        // What the reference lists of a new folder lack of the stored record, chosen again.
        if (!w->cmbLocal2->hasCurrent())
            w->cmbLocal2->choose(0);
        if (!w->cmbSuministradora->hasCurrent())
            w->cmbSuministradora->choose(0);
        w->field(1)->setFocus();
        w->field(1)->selectAll();
        QTest::keyClicks(w->field(1), "BEÑAT");
        return w;
    }

    QStringList titles() const
    {
        QStringList out;
        for (const auto& m : const_cast<UnsavedWorkTest*>(this)->messages().shown())
            out << m.title;
        return out;
    }

    app::mdiBT m_main;
    int m_exits = 0;
};

TEST_F(UnsavedWorkTest, QuittingAsksWhatToDoWithTheEditsOnScreen)
{
    struct Case {
        const char* how;
        Answer answer;
        int exits;
        QStringList stored;
        bool windowOpen;
    };
    const Case cases[] = {
        {"Cancelar: back to work, nothing stored", Answer::Cancel, 0, {"ANA"}, true},
        {"No: the program ends, the edit dropped", Answer::No, 1, {"ANA"}, true},
        {"Sí: stored, then the program ends", Answer::Yes, 1, {"BEÑAT"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        storage::runQuery(db(), "DELETE FROM Instalaciones");
        m_exits = 0;
        frmInstalaciones* w = openWithAnEdit();
        messages().answerNext(c.answer);
        m_main.trigger("mnuSalir");
        ASSERT_EQ(titles(), QStringList{"Confirme acción"}) << messages().texts().join("|").toStdString();
        EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNoCancel);
        EXPECT_EQ(m_exits, c.exits);
        EXPECT_EQ(storedHolders(), c.stored);
        EXPECT_EQ(w->fieldText(1), "BEÑAT");
        messages().clear();
        session::shared().RecordChanged = false;
    }
}

TEST_F(UnsavedWorkTest, AltLIsTheWindowsSalirAndAltSTheProgramsAndBothAsk)
{
    frmInstalaciones* w = openWithAnEdit();
    messages().answerNext(Answer::Cancel);
    QTest::keyClick(w->field(1), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(titles(), QStringList{"Confirme acción"});
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(m_exits, 0);
    EXPECT_EQ(w->fieldText(1), "BEÑAT");
    EXPECT_EQ(storedHolders(), QStringList{"ANA"});

    // The window's own "Salir": its question, and "No" closes it unsaved.
    messages().clear();
    messages().answerNext(Answer::No);
    QTest::keyClick(w->field(1), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(messages().shown().size(), 1u, 1000); // a mnemonic clicks after a moment
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.startsWith("Antes de salir, es conveniente almacenar"));
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(m_exits, 0);
    EXPECT_EQ(storedHolders(), QStringList{"ANA"});
}

TEST_F(UnsavedWorkTest, ClosingTheMainWindowIsSalir)
{
    frmInstalaciones* w = openWithAnEdit();
    messages().answerNext(Answer::Cancel);
    EXPECT_FALSE(m_main.close());
    EXPECT_TRUE(m_main.isVisible());
    EXPECT_EQ(titles(), QStringList{"Confirme acción"});
    EXPECT_EQ(m_exits, 0);

    // Stored with "Aceptar": nothing left to ask about.
    messages().clear();
    w->Command1->click();
    EXPECT_EQ(storedHolders(), QStringList{"BEÑAT"});
    EXPECT_TRUE(m_main.statusBar()->currentMessage().startsWith("Instalación "));
    EXPECT_TRUE(m_main.statusBar()->currentMessage().contains(" guardada a las "));
    messages().clear();
    m_main.trigger("mnuSalir");
    EXPECT_TRUE(messages().shown().empty()) << titles().join(", ").toStdString();
    EXPECT_EQ(m_exits, 1);
}

TEST_F(UnsavedWorkTest, AStoreThatTheDataCheckRefusesKeepsTheProgramOpen)
{
    // A new installation with a holder only: "Sí" tries to store it, the data check refuses.
    m_main.trigger("mnuNueva");
    frmInstalaciones* w = m_main.installationWindow();
    w->field(1)->setFocus();
    QTest::keyClicks(w->field(1), "ANA");
    messages().answerNext(Answer::Yes);
    m_main.trigger("mnuSalir");
    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_TRUE(messages().shown()[1].text.startsWith("Al menos se necesita la siguiente información"));
    EXPECT_EQ(m_exits, 0);
    EXPECT_EQ(w->fieldText(1), "ANA");
}

TEST_F(UnsavedWorkTest, OpeningAnotherInstallationOverEditsAsksFirst)
{
    frmInstalaciones* w = openWithAnEdit();
    const qint32 other = addInstallation("KOLDO");
    session::shared().CurrentInstallationId = other;
    messages().answerNext(Answer::Cancel);
    m_main.trigger("mnuModificar");
    EXPECT_EQ(titles(), QStringList{"Confirme acción"});
    EXPECT_EQ(w->fieldText(1), "BEÑAT"); // still on screen

    messages().clear();
    messages().answerNext(Answer::Yes);
    m_main.trigger("mnuModificar");
    EXPECT_EQ(storedHolders(), (QStringList{"BEÑAT", "KOLDO"}));
    EXPECT_EQ(w->fieldText(1), "KOLDO");
}

TEST_F(UnsavedWorkTest, AcceptStoresTheInstallationOnScreenWhateverTheListHasChosenSince)
{
    frmInstalaciones* w = openWithAnEdit();
    const qint32 other = addInstallation("KOLDO");
    session::shared().CurrentInstallationId = other; // chosen in the list, not opened
    w->Command1->click();
    EXPECT_EQ(storedHolders(), (QStringList{"BEÑAT", "KOLDO"}));
}

TEST_F(UnsavedWorkTest, ChangingTabsStoresNothingAndSalirNoDiscards)
{
    frmInstalaciones* w = openWithAnEdit();
    w->chkMemoria->click();
    for (int tab : {1, 2, 3, 4, 5, 0})
        w->tabs()->setCurrentIndex(tab);
    EXPECT_TRUE(messages().shown().empty()) << titles().join(", ").toStdString();
    EXPECT_EQ(storedHolders(), QStringList{"ANA"});
    messages().answerNext(Answer::No);
    w->Command2->click();
    EXPECT_EQ(storedHolders(), QStringList{"ANA"});
    EXPECT_EQ(m_main.installationWindow(), nullptr);
}

} // namespace
