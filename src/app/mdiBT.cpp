#include "mdiBT.h"

#include "Demonstration.h"
#include "LinkEntries.h"
#include "MenuTree.h"
#include "common/Captions.h"
#include "errors/Guarded.h"
#include "filing/ui/DocumentsMode.h"
#include "filing/ui/FilingCommand.h"
#include "filing/ui/PrintCommands.h"
#include "frmAyuda.h"
#include "memory/ui/frmCaida.h"
#include "platform/Services.h"
#include "session/SharedState.h"
#include "update/ui/frmAviso.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace app {

mdiBT::mdiBT(QWidget* parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiBT"));
    m_workspace->setObjectName(QStringLiteral("workspace"));
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_workspace);
    m_workspace->viewport()->installEventFilter(this);
    resize(1024, 720);
    m_exit = [] { QCoreApplication::exit(0); };
    buildMenus();
    bindHandlers();
    // The folder stays the run's: whether it is the demonstration's is read once.
    m_demonstration = runningDemonstration();
    setCaption(common::captions::atLoad());
    if (m_demonstration)
        markDemonstration(*this);
    ui_common::setMainShell(this);
}

bool mdiBT::eventFilter(QObject* watched, QEvent* event)
{
    // The installation window fills the workspace, as the workspace grows or shrinks.
    if (watched == m_workspace->viewport() && event->type() == QEvent::Resize && isOpen(m_installation)) {
        QWidget* frame = m_installation->parentWidget();
        if (!frame->isMinimized() && !frame->isMaximized())
            frame->setGeometry(QRect(QPoint(0, 0), m_workspace->viewport()->size()));
    }
    return QMainWindow::eventFilter(watched, event);
}

mdiBT::~mdiBT()
{
    if (ui_common::mainShell() == this)
        ui_common::setMainShell(nullptr);
}

void mdiBT::buildMenus()
{
    m_actions = ui_common::buildMenus(menuBar(), menuTree(), [this](const QString& name) { trigger(name); });
}

void mdiBT::on(const QString& objectName, const QString& reportName, std::function<void()> run)
{
    m_handlers.insert(objectName, Handler{reportName, std::move(run)});
}

void mdiBT::bindHandlers()
{
    // Entries of windows not built yet have no handler and do nothing.
    on(QStringLiteral("mnuSalir"), QStringLiteral("mnuSalir_Click"), [this] { mnuSalir_Click(); });
    on(QStringLiteral("mnuNueva"), QStringLiteral("mnuNueva_Click"), [this] { mnuNueva_Click(); });
    on(QStringLiteral("mnuLoc"), QStringLiteral("mnuLoc_Click"), [this] { mnuLoc_Click(); });
    on(QStringLiteral("mnuModificar"), QStringLiteral("mnuModificar_Click"), [this] { mnuModificar_Click(); });
    on(QStringLiteral("mnucopiar"), QStringLiteral("mnucopiar_Click"), [this] { mnucopiar_Click(); });
    on(QStringLiteral("mnuEliminar"), QStringLiteral("mnuEliminar_Click"), [this] { mnuEliminar_Click(); });
    on(QStringLiteral("mnuEmpr"), QStringLiteral("mnuEmpr_Click"), [this] { mnuEmpr_Click(); });
    on(QStringLiteral("mnuinst"), QStringLiteral("mnuInst_Click"), [this] { showPeople(1); });
    on(QStringLiteral("mnuTecnicos"), QStringLiteral("mnuTecnicos_Click"), [this] { showPeople(2); });
    on(QStringLiteral("mnudoc"), QStringLiteral("mnudoc_Click"),
        [] { filing::VerDocsV3(session::shared().CurrentInstallationId, true); });
    on(QStringLiteral("mnuCalc"), QStringLiteral("mnuCalc_Click"), [this] {
        auto* calculator = new memory::frmCaida;
        QMdiSubWindow* sub = m_workspace->addSubWindow(calculator);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        sub->resize(calculator->sizeHint().expandedTo(QSize(640, 520)));
        sub->show();
        calculator->Form_Load();
    });
    // The entries that open something outside the program.
    for (const LinkEntry& entry : linkEntries()) {
        const QString menu = QString::fromLatin1(entry.menu);
        on(menu, QString::fromLatin1(entry.reportName), [&entry] { openLinkEntry(entry); });
    }
    on(QStringLiteral("mnuAyuBol"), QStringLiteral("mnuAyuBol_Click"), [] { mnuAyuBol_Click(); });
    on(QStringLiteral("mnuActualizacion"), QStringLiteral("mnuActualizacion_Click"),
        [this] { update::mnuActualizacion_Click(this); });
    on(QStringLiteral("mnuTramitac"), QStringLiteral("mnuTramitac_Click"),
        [] { filing::mnuTramitac_Click(session::shared().CurrentInstallationId); });
    // The documents of the open installation and the blank forms.
    for (const filing::PrintEntry& entry : filing::printEntries()) {
        const QString menu = QString::fromLatin1(entry.menu);
        on(menu, menu + QStringLiteral("_Click"), [&entry] { filing::runPrintEntry(entry); });
    }
    on(QStringLiteral("mnuinstr"), QStringLiteral("mnuinstr_Click"),
        [this] { showHelp(QStringLiteral("instrucciones.rtf"), QStringLiteral("Instrucciones de uso")); });
    on(QStringLiteral("mnuAyudaTele"), QStringLiteral("mnuAyudaTele_Click"),
        [this] { showHelp(QStringLiteral("TeleTramitacion.rtf"), QStringLiteral("Tramitación a Industria")); });
}

void mdiBT::trigger(const QString& objectName)
{
    const auto it = m_handlers.constFind(objectName);
    if (it == m_handlers.constEnd())
        return;
    const Handler handler = it.value();
    errors::guarded({QStringLiteral("mdiBT"), handler.reportName}, [&](errors::Step& step) {
        step = 10;
        handler.run();
    });
}

frmAyuda* mdiBT::showHelp(const QString& fileName, const QString& title)
{
    auto* help = new frmAyuda;
    help->setWindowTitle(title);
    QMdiSubWindow* sub = m_workspace->addSubWindow(help);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    help->loadDocument(session::shared().DataFolder + u'/' + fileName);
    return help;
}

void mdiBT::showStatus(const QString& text)
{
    statusBar()->showMessage(text, 10000);
}

bool mdiBT::settleUnsavedWork(const QString& question)
{
    std::vector<ui_common::UnsavedWork*> pending;
    for (QMdiSubWindow* sub : m_workspace->subWindowList())
        if (auto* work = dynamic_cast<ui_common::UnsavedWork*>(sub->widget()); work && work->hasUnsavedWork())
            pending.push_back(work);
    if (pending.empty())
        return true;
    const platform::Answer answer = platform::showMessage(question, platform::Icon::Question,
        QStringLiteral("Confirme acción"), platform::Buttons::YesNoCancel, platform::Answer::Yes);
    if (answer == platform::Answer::No)
        return true;
    if (answer != platform::Answer::Yes)
        return false;
    bool stored = true;
    for (ui_common::UnsavedWork* work : pending)
        stored = work->storeUnsavedWork() && stored;
    return stored;
}

void mdiBT::mnuSalir_Click()
{
    if (!settleUnsavedWork(QStringLiteral("Hay cambios de la instalación que no se han guardado. ¿Desea guardarlos "
                                          "antes de salir del programa?\r\n\r\nSi responde No, se perderán.")))
        return;
    m_quitting = true;
    m_exit();
}

void mdiBT::closeEvent(QCloseEvent* event)
{
    // Closing the window is "Salir": the program ends with it.
    if (m_quitting) {
        event->accept();
        return;
    }
    event->ignore();
    trigger(QStringLiteral("mnuSalir"));
}

void mdiBT::setCaption(const QString& caption)
{
    setWindowTitle(shownCaption(caption, m_demonstration));
}

QString mdiBT::caption() const
{
    return windowTitle();
}

QAction* mdiBT::menuAction(const QString& objectName) const
{
    return m_actions.value(objectName);
}

void mdiBT::setMenuEnabled(const QString& objectName, bool enabled)
{
    if (QAction* action = m_actions.value(objectName))
        action->setEnabled(enabled);
}

bool mdiBT::isMenuEnabled(const QString& objectName) const
{
    const QAction* action = m_actions.value(objectName);
    return action && action->isEnabled();
}

} // namespace app
