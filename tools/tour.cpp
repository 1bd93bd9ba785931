// Screenshot tour: starts the application in a scratch folder, opens its windows one by
// one and saves a PNG of the screen for each into the folder given (default "shots").
// Run under a virtual display: xvfb-run -a -s '-screen 0 1280x800x24' build/tools/parvenza-tour

#include "app/Startup.h"
#include "app/mdiBT.h"
#include "common/SharedState.h"
#include "records/frmInstalaciones.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

void settle(int ms = 300)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

void shoot(const QString& folder, const QString& name)
{
    settle();
    const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    pixmap.save(path);
    std::printf("%s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);

    QTemporaryDir scratch;
    app::CommandLine commandLine;
    commandLine.folder = scratch.path() + QStringLiteral("/app");
    auto window = app::Main(commandLine);
    if (!window)
        return 1;
    // Without a window manager nothing maximises: give the window the whole screen.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    std::printf("caption: %s\n", qPrintable(window->windowTitle()));
    shoot(out, QStringLiteral("01-main"));

    int n = 2;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect at = window->menuBar()->actionGeometry(menu->menuAction());
        menu->popup(window->menuBar()->mapToGlobal(at.bottomLeft()));
        shoot(out, QStringLiteral("%1-menu-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(menu->objectName()));
        menu->hide();
        settle(100);
    }

    window->trigger(QStringLiteral("mnuinstr"));
    shoot(out, QStringLiteral("%1-ayuda-instrucciones").arg(n++, 2, 10, QLatin1Char('0')));
    window->workspace()->closeAllSubWindows();
    window->trigger(QStringLiteral("mnuAyudaTele"));
    shoot(out, QStringLiteral("%1-ayuda-tramitacion").arg(n++, 2, 10, QLatin1Char('0')));
    window->workspace()->closeAllSubWindows();

    // The installation window, with an address chosen through the cascades.
    auto* installation = new records::frmInstalaciones;
    QMdiSubWindow* sub = window->workspace()->addSubWindow(installation);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    installation->Form_Load();
    installation->setAllCascades(true);
    sub->resize(window->workspace()->size());
    sub->show();
    auto choose = [](records::ChoiceList* list, const char* text) {
        list->choose(list->indexOfText(QString::fromUtf8(text)));
    };
    choose(installation->cmbTerrit, "Bizkaia");
    choose(installation->cmbMunicipio, "Bilbao");
    choose(installation->cmbTerrit2, "Araba/Álava");
    choose(installation->cmbMunicipio2, "Vitoria-Gasteiz");
    choose(installation->cmbLocal2, "Vitoria-Gasteiz");
    choose(installation->cmbTipos, "Locales de pública concurrencia");
    shoot(out, QStringLiteral("%1-instalacion-datos-comunes").arg(n++, 2, 10, QLatin1Char('0')));
    installation->cmbMunicipio2->showPopup();
    shoot(out, QStringLiteral("%1-instalacion-municipios").arg(n++, 2, 10, QLatin1Char('0')));
    installation->cmbMunicipio2->hidePopup();
    installation->tabs()->setCurrentIndex(1);
    shoot(out, QStringLiteral("%1-instalacion-certificado").arg(n++, 2, 10, QLatin1Char('0')));
    window->workspace()->closeAllSubWindows();
    return 0;
}
