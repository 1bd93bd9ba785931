// Screenshot tour: starts the application in a scratch folder, opens its windows one by
// one and saves a PNG of the screen for each into the folder given (default "shots").
// Run under a virtual display: xvfb-run -a -s '-screen 0 1280x800x24' build/tools/parvenza-tour

#include "app/Startup.h"
#include "app/mdiBT.h"
#include "common/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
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
    return 0;
}
