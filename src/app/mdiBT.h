#pragma once

#include "records/ui/frmEmpresa.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmInstaladores.h"
#include "records/ui/frmLista.h"
#include "session/FolderLock.h"
#include "ui_common/MainShell.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;

namespace app {

class frmAyuda;

// The main window: a workspace where the working windows open, and the menu bar from
// which every action of the user starts.
class mdiBT final : public QMainWindow, public ui_common::MainShell {
    Q_OBJECT
public:
    explicit mdiBT(QWidget* parent = nullptr);
    ~mdiBT() override;

    // MainShell
    void setCaption(const QString& caption) override;
    QString caption() const override;
    void setMenuEnabled(const QString& objectName, bool enabled) override;
    bool isMenuEnabled(const QString& objectName) const override;
    QWidget* frame() override { return this; }
    QMdiArea* workspace() override { return m_workspace; }
    void showStatus(const QString& text) override;

    QAction* menuAction(const QString& objectName) const;

    // The application folder stays this program's while the window lives: the lock goes
    // with the window, once the run's event loop has ended.
    void holdFolder(std::unique_ptr<session::FolderLock> lock) { m_folderLock = std::move(lock); }

    // What "Salir" does; ends the event loop at once unless a test puts another in place.
    void setExitAction(std::function<void()> exit) { m_exit = std::move(exit); }

    // Before the program ends, or before an installation is loaded over the one on screen:
    // when an open window holds edits not stored, asks whether to store them (Sí), drop
    // them (No) or go back (Cancelar). Whether to go on; after Sí, only when all was stored.
    bool settleUnsavedWork(const QString& question);
    // "Salir" and closing the main window: ends the program once the open windows' edits
    // are settled.
    void mnuSalir_Click();

    // Runs a menu entry as a click would.
    void trigger(const QString& objectName);

    // Opens a help document of the data folder in the help text window.
    frmAyuda* showHelp(const QString& fileName, const QString& title);

    // The installation window, when it is open.
    records::frmInstalaciones* installationWindow() const { return isOpen(m_installation) ? m_installation : nullptr; }
    records::frmLista* listWindow() const { return isOpen(m_list) ? m_list.data() : nullptr; }

    // The life of an installation, from the menus.
    void mnuNueva_Click();
    void mnuLoc_Click();
    void mnuModificar_Click();
    void mnucopiar_Click();
    void mnuEliminar_Click();

    // Configuración: the company, and the installers or technicians (kind 1 or 2).
    void mnuEmpr_Click();
    void showPeople(int kind);
    // What happens to the company window once filled; shown modally unless a test answers it.
    void setCompanyHook(std::function<void(records::frmEmpresa&)> hook) { m_companyHook = std::move(hook); }
    records::frmInstaladores* peopleWindow() const { return isOpen(m_people) ? m_people.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Handler {
        QString reportName; // the handler's name in an error report
        std::function<void()> run;
    };

    // Shows the installation window at the top left of the workspace, loading it first
    // when it was not open.
    records::frmInstalaciones* showInstallationWindow();
    bool isOpen(const QWidget* content) const;
    void buildMenus();
    void bindHandlers();
    void on(const QString& objectName, const QString& reportName, std::function<void()> run);

    QMdiArea* m_workspace;
    QHash<QString, QAction*> m_actions;
    QHash<QString, Handler> m_handlers;
    std::function<void()> m_exit;
    bool m_quitting = false; // "Salir" has settled the edits: the window may close
    bool m_demonstration = false; // the program runs the demonstration: caption and band say so
    QPointer<records::frmInstalaciones> m_installation;
    QPointer<records::frmLista> m_list;
    QPointer<records::frmInstaladores> m_people;
    std::function<void(records::frmEmpresa&)> m_companyHook;
    std::unique_ptr<session::FolderLock> m_folderLock;
};

} // namespace app
