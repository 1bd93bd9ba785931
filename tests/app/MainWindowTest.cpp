#include "app/MenuTree.h"
#include "app/mdiBT.h"
#include "common/Captions.h"
#include "errors/ErrorReport.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "ui_common/MainShell.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

class MainWindowTest : public AppFolderTest {
protected:
    MainWindowTest() { prepareFolder(); }

    bool enabled(const char* name) const { return m_window.isMenuEnabled(QString::fromLatin1(name)); }
    QAction* action(const char* name) const { return m_window.menuAction(QString::fromLatin1(name)); }

    app::mdiBT m_window;
};

// The menu bar as a user reads it: each menu's caption and its entries in order.
QStringList visibleCaptions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

TEST_F(MainWindowTest, AFreshStartShowsTheVersionCaptionAndTheStartStates)
{
    EXPECT_EQ(m_window.windowTitle(), "Zerariredevuz OV v.3.1.0");
    EXPECT_EQ(ui_common::mainShell(), &m_window);

    for (const char* off : {"mnuacciones", "mnuImprimir", "mnudoc"})
        EXPECT_FALSE(enabled(off)) << off;
    for (const char* on : {"mnuInsta", "mnuNueva", "mnuLoc", "mnuConf", "mnuEmpr", "mnuinst", "mnuTecnicos", "mnuUtili",
             "mnuCalc", "mnudocb", "mnuAyuda", "mnuAyuBol", "mnuAyudaTele", "mnuinstr", "mnutipos", "mnureq",
             "mnuTabla", "mnuSoporte", "mnuActualizacion", "mnuActP", "mnuWeb", "mnuSalir"})
        EXPECT_TRUE(enabled(on)) << on;
    EXPECT_FALSE(action("mnuSec")->isVisible());
}

TEST_F(MainWindowTest, TheMenuBarHoldsEveryEntryWithItsCaptionInOrder)
{
    QStringList bar;
    for (const QAction* a : m_window.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar,
        (QStringList{"&Instalaciones", "&Acciones", "Im&primir", "&Configuración", "&Utilidades", "A&yuda",
            "S&oporte Técnico", "&Salir"}));

    auto menu = [&](const char* name) { return m_window.findChild<QMenu*>(QString::fromLatin1(name)); };
    EXPECT_EQ(visibleCaptions(menu("mnuInsta")), (QStringList{"&Nueva", "&Seleccionar"}));
    EXPECT_EQ(visibleCaptions(menu("mnuacciones")),
        (QStringList{"&Modificar", "&Copiar", "&Eliminar", "-", "&Tramitación a Industria"}));
    EXPECT_EQ(visibleCaptions(menu("mnuImprimir")),
        (QStringList{"&Certificado de Instalación", "&Memoria Técnica", "Certificado de &Dirección",
            "&Solicitud de puesta en Servicio"}));
    EXPECT_EQ(visibleCaptions(menu("mnuConf")),
        (QStringList{"&Datos de la Empresa", "Datos de &Instaladores", "Datos de &Técnicos Titulados"}));
    EXPECT_EQ(visibleCaptions(menu("mnuUtili")),
        (QStringList{"&Documentación a presentar", "&Cálculo de la caida de tensión", "Documentos en &blanco"}));
    EXPECT_EQ(visibleCaptions(menu("mnudocb")),
        (QStringList{"&Certificado de instalación", "&Memoria Técnica", "Certificado de &Dirección",
            "&Solicitud de Puesta en Servicio"}));
    EXPECT_EQ(visibleCaptions(menu("mnuAyuda")),
        (QStringList{"&Demo del Parvenza", "&Tramitación a Industria", "-", "&Instrucciones de uso",
            "Tipos de &locales", "&Requisitos", "-", "Tabla de Intensidades &Máximas Admisibles"}));
    EXPECT_EQ(visibleCaptions(menu("mnuSoporte")),
        (QStringList{"&Actualización de Tablas", "A&ctualización de Programa", "-", "&Web de Industria"}));
}

TEST_F(MainWindowTest, SelectionAcceptAndDeletionFollowTheEnablingRules)
{
    ui_common::enableInstallationMenus();
    for (const char* name : {"mnuacciones", "mnuImprimir", "mnudoc"})
        EXPECT_TRUE(enabled(name)) << name;

    ui_common::disableMenusAfterDeletion();
    ui_common::setCaption(common::captions::deleted());
    EXPECT_FALSE(enabled("mnuacciones"));
    EXPECT_FALSE(enabled("mnuImprimir"));
    EXPECT_TRUE(enabled("mnudoc")); // kept as it was
    EXPECT_EQ(m_window.windowTitle(), "Zerariredevuz OV");
    for (const char* always : {"mnuInsta", "mnuConf", "mnuUtili", "mnuAyuda", "mnuSoporte", "mnuSalir"})
        EXPECT_TRUE(enabled(always)) << always;
}

TEST_F(MainWindowTest, TheDocumentsDecisionChoosesThePrintEntries)
{
    ui_common::applyDocumentsMenus(true);
    EXPECT_TRUE(enabled("mnuMT"));
    EXPECT_TRUE(enabled("mnuCIBT"));
    EXPECT_FALSE(enabled("mnuCDBT"));
    EXPECT_FALSE(enabled("mnuSoli"));

    ui_common::applyDocumentsMenus(false);
    EXPECT_FALSE(enabled("mnuMT"));
    EXPECT_FALSE(enabled("mnuCIBT"));
    EXPECT_TRUE(enabled("mnuCDBT"));
    EXPECT_TRUE(enabled("mnuSoli"));
}

TEST_F(MainWindowTest, SalirEndsAtOnceWithoutAskingAnything)
{
    int exits = 0;
    m_window.setExitAction([&] { ++exits; });
    session::shared().RecordChanged = true; // an unsaved edit is not asked about
    action("mnuSalir")->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(MainWindowTest, CenterOnMainWindowCentresInTheWorkspace300TwipsHigher)
{
    m_window.resize(1000, 800);
    m_window.show();
    auto* inner = new QWidget;
    inner->resize(400, 300);
    QMdiSubWindow* sub = m_window.workspace()->addSubWindow(inner);
    sub->show();

    ui_common::CenterOnMainWindow(inner);

    const QSize area = m_window.workspace()->viewport()->size();
    const QSize size = sub->frameGeometry().size();
    const int lift = ui_common::twipsToPixels(300, inner);
    EXPECT_EQ(sub->pos(), QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2 - lift));
    EXPECT_EQ(ui_common::twipsToPixels(1440, nullptr) > 0, true);
}

} // namespace
