// Every Alt+letter of the program does what its caption says: no two captions of the main
// window and the working window in front share a letter, nor two entries of one menu, nor
// two captions of a dialog.

#include "support/Mnemonics.h"
#include "app/frmAyuda.h"
#include "app/mdiBT.h"
#include "memory/ui/frmCaida.h"
#include "records/PersonFields.h"
#include "records/ui/PersonDialog.h"
#include "records/ui/frmEmpresa.h"
#include "records/ui/frmInstalaciones.h"
#include "schematic/ui/frmAsistenteBis.h"
#include "schematic/ui/frmesquema.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "update/ui/frmAviso.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class MnemonicsTest : public AppFolderTest {
protected:
    MnemonicsTest()
    {
        prepareFolder();
        m_main.resize(1366, 768);
        m_main.show();
    }

    // The clashes of the main window with the working window in front.
    QStringList clashesWithFront()
    {
        MnemonicUse use = menuBarMnemonics(m_main.menuBar());
        QMdiSubWindow* front = m_main.workspace()->activeSubWindow();
        EXPECT_NE(front, nullptr);
        if (front)
            addWidgetMnemonics(use, front->widget());
        return clashes(use);
    }

    app::mdiBT m_main;
};

TEST_F(MnemonicsTest, TheMainMenusShareNoLetter)
{
    EXPECT_EQ(clashes(menuBarMnemonics(m_main.menuBar())), QStringList{});
    EXPECT_EQ(menuClashes(m_main.menuBar()), QStringList{});
}

TEST_F(MnemonicsTest, TheInstallationWindowOnEveryTabSharesNoLetterWithTheMainMenus)
{
    m_main.trigger("mnuNueva");
    records::frmInstalaciones* w = m_main.installationWindow();
    ASSERT_NE(w, nullptr);
    w->showMemoryTabs(true);
    for (int tab = 0; tab < w->tabs()->count(); ++tab) {
        w->tabs()->setCurrentIndex(tab);
        EXPECT_EQ(clashesWithFront(), QStringList{}) << w->tabs()->tabText(tab).toStdString();
    }
}

TEST_F(MnemonicsTest, TheOtherWorkingWindowsShareNoLetterWithTheMainMenus)
{
    for (const char* entry : {"mnuLoc", "mnuinst", "mnuTecnicos", "mnuCalc"}) {
        m_main.trigger(entry);
        EXPECT_EQ(clashesWithFront(), QStringList{}) << entry;
    }
    m_main.showHelp("instrucciones.rtf", "Instrucciones de uso");
    EXPECT_EQ(clashesWithFront(), QStringList{}) << "help";
}

TEST_F(MnemonicsTest, DialogsShareNoLetterWithinThemselves)
{
    auto check = [](QWidget& dialog, const char* name) {
        dialog.show();
        MnemonicUse use;
        addWidgetMnemonics(use, &dialog);
        EXPECT_EQ(clashes(use), QStringList{}) << name;
        dialog.hide();
    };
    records::frmEmpresa company;
    check(company, "frmEmpresa");
    for (records::PersonKind kind : {records::PersonKind::Installer, records::PersonKind::Technician}) {
        records::PersonDialog person(kind);
        check(person, "PersonDialog");
    }
    update::frmAviso notice;
    check(notice, "frmAviso");

    schematic::frmesquema editor;
    check(editor, "frmesquema");
    const auto* bar = editor.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(clashes(menuBarMnemonics(bar)), QStringList{});
    EXPECT_EQ(menuClashes(bar), QStringList{});
    schematic::frmAsistenteBis wizard(editor);
    check(wizard, "frmAsistenteBis");
}

} // namespace
