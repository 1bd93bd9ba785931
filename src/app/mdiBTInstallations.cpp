// The menus Instalaciones and Acciones: new, select, modify, copy and delete.

#include "mdiBT.h"

#include "common/Captions.h"
#include "filing/ui/DocumentsMode.h"
#include "platform/Services.h"
#include "records/InstallationLifecycle.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmLista.h"
#include "schematic/ui/SchematicTab.h"
#include "session/SharedState.h"

#include "ui_common/BusyPointer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>

namespace app {

// Answers false for null before reading anything from the widget, so any other pointer must be to
// a live one. A widget whose parent is no QMdiSubWindow casts to null, which the list does not
// contain.
bool mdiBT::isOpen(const QWidget* content) const
{
    // A closed window may still wait for its deletion: it no longer counts as open.
    return content && m_workspace->subWindowList().contains(qobject_cast<QMdiSubWindow*>(content->parentWidget()));
}

// Keeps a single installation window: an open one is brought forward with its fields as they are,
// and Form_Load runs only for a form just created. Callers therefore set or load the fields
// themselves after this returns.
records::frmInstalaciones* mdiBT::showInstallationWindow()
{
    if (!isOpen(m_installation)) {
        m_installation = new records::frmInstalaciones;
        QMdiSubWindow* sub = m_workspace->addSubWindow(m_installation);
        // Closing the frame deletes it together with the form inside, so the next call builds a
        // fresh form instead of showing the old one again.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        m_installation->Form_Load();
        sub->move(0, 0);
        sub->resize(m_workspace->viewport()->size());
    }
    // addSubWindow wraps the form in a QMdiSubWindow, so the form's parent is the frame to show,
    // raise and activate.
    QWidget* frame = m_installation->parentWidget();
    frame->show();
    frame->raise();
    m_workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
    return m_installation;
}

void mdiBT::mnuNueva_Click()
{
    const ui_common::BusyPointer busy;
    session::SharedState& state = session::shared();
    // Zero stands for no stored installation; mnuEliminar_Click leaves the same value behind.
    state.CurrentInstallationId = 0;
    ui_common::setCaption(common::captions::newInstallation());
    state.RecordChanged = false;
    records::frmInstalaciones* window = showInstallationWindow();
    window->showMemoryTabs(false);
    window->storeAsNew();
    // The fields stay as they are, to be stored as a new installation; the schematic
    // belongs to the installation shown before, and stays with it.
    window->schematicTab()->clear();
    window->setAllCascades(true);
    window->field(1)->setFocus(Qt::OtherFocusReason); // ready to type the holder
}

void mdiBT::mnuLoc_Click()
{
    // The window is sized and centered only when created, so one that the user has moved stays
    // where it is.
    if (!isOpen(m_list)) {
        m_list = new records::frmLista;
        QMdiSubWindow* sub = m_workspace->addSubWindow(m_list);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        // A twip is 1/1440 of an inch: at 96 dpi, 15000 by 7000 twips come to about 1000 by 467
        // pixels.
        sub->resize(ui_common::twipsToPixels(15000, this), ui_common::twipsToPixels(7000, this));
        sub->show();
        ui_common::CenterOnMainWindow(m_list);
    }
    // Runs for a reused window too, so that the list is filled again each time the menu is chosen.
    m_list->CargaGrid();
    m_list->parentWidget()->show();
    m_workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_list->parentWidget()));
    m_list->grid()->setFocus();
}

void mdiBT::mnuModificar_Click()
{
    // The installation on screen is replaced by the one chosen; storing it first makes it
    // the current one for a moment.
    const qint32 chosen = session::shared().CurrentInstallationId;
    // A false answer ends the operation before this method has changed the current id, the flags
    // or the window.
    if (!settleUnsavedWork(QStringLiteral("La instalación abierta tiene cambios que no se han guardado. ¿Desea "
                                          "guardarlos antes de abrir la instalación seleccionada?\r\n\r\nSi responde "
                                          "No, se perderán.")))
        return;
    const ui_common::BusyPointer busy;
    session::SharedState& state = session::shared();
    state.CurrentInstallationId = chosen;
    state.RecordChanged = false;
    // Raised before the window is shown, so that Form_Load, Cargar and the reading of the
    // documents all run with the flag set.
    state.LoadingRecord = true;
    struct Loaded { // LoadingRecord ends with the operation, whatever happens
        ~Loaded() { session::shared().LoadingRecord = false; }
    } loaded;
    records::frmInstalaciones* window = showInstallationWindow();
    window->Cargar(state.CurrentInstallationId);
    // Delivers the events that are waiting, such as painting the form just filled, before the
    // documents are read. Handlers that run here still find LoadingRecord true.
    QCoreApplication::processEvents();
    filing::VerDocsV3(state.CurrentInstallationId, true, window);
}

void mdiBT::mnucopiar_Click()
{
    const auto answer = platform::showMessage(
        QStringLiteral("Al realizar una copia se crea una nueva instalación, con los mismos datos que la "
                       "instalación seleccionada. ¿Desea realizar la copia?"),
        platform::Icon::Question, QStringLiteral("Confirmar acción"), platform::Buttons::YesNo, platform::Answer::Yes);
    if (answer != platform::Answer::Yes)
        return;
    session::SharedState& state = session::shared();
    const records::CopiedInstallation copy
        = records::copyInstallation(state.connection(), state.applicationFolder, state.CurrentInstallationId);
    // From here on the copy is the current installation, and later menu actions work on it, not on
    // the one it was made from. If copyInstallation throws, this line is not reached and the id
    // and caption stay as they were.
    state.CurrentInstallationId = copy.key;
    ui_common::setCaption(common::captions::copied(copy.site));
    platform::showMessage(QStringLiteral("Se ha efectuado la copia de los datos correctamente."),
        platform::Icon::Information, QStringLiteral("Acción realizada"));
}

void mdiBT::mnuEliminar_Click()
{
    const auto answer = platform::showMessage(
        QStringLiteral("¿Está seguro de eliminar permantemente la información de la Instalación seleccionada?"),
        platform::Icon::Critical, QStringLiteral("Confirmar acción"), platform::Buttons::YesNo, platform::Answer::No);
    if (answer != platform::Answer::Yes)
        return;
    session::SharedState& state = session::shared();
    // The steps after this rely on it having returned: an exception leaves the id, the menus and
    // the caption unchanged, and no message of success appears.
    records::deleteInstallation(state.connection(), state.applicationFolder, state.CurrentInstallationId);
    platform::showMessage(QStringLiteral("Se ha borrado toda la información de la Instalación seleccionada."),
        platform::Icon::Information, QStringLiteral("Acción realizada"));
    state.CurrentInstallationId = 0;
    ui_common::disableMenusAfterDeletion();
    ui_common::setCaption(common::captions::deleted());
}

void mdiBT::mnuEmpr_Click()
{
    // The dialog lives only for this call, so a hook must not keep the reference it receives.
    records::frmEmpresa company(this);
    company.Form_Load();
    // With a hook set, the dialog is handed over already loaded and exec() is not called here;
    // without one, the call blocks until the user closes the dialog.
    if (m_companyHook)
        m_companyHook(company);
    else
        company.exec();
}

// One window serves every kind: asking for another kind while it is open replaces the list in it
// rather than opening a second window. Unlike the list of installations, it is centered again at
// each call.
void mdiBT::showPeople(int kind)
{
    if (!isOpen(m_people)) {
        m_people = new records::frmInstaladores;
        QMdiSubWindow* sub = m_workspace->addSubWindow(m_people);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        sub->resize(ui_common::twipsToPixels(7500, this), ui_common::twipsToPixels(5000, this));
        sub->show();
    }
    m_people->cargarlista(kind);
    ui_common::CenterOnMainWindow(m_people);
    m_workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(m_people->parentWidget()));
}

} // namespace app
