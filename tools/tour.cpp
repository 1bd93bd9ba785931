// Screenshot tour: starts the application in a scratch folder, opens its windows one by
// one and saves a PNG of the screen for each into the folder given (default "shots").
// Run under a virtual display: xvfb-run -a -s '-screen 0 1280x800x24' build/tools/parvenza-tour

#include "app/Startup.h"
#include "app/mdiBT.h"
#include "common/SharedState.h"
#include "platform/Services.h"
#include "records/frmInstalaciones.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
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

// Message boxes of the tour are printed and answered with their default button, so that
// the tour never waits for a hand on the keyboard.
class PrintedMessages final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message) override
    {
        std::printf("message [%s]: %s\n", qPrintable(message.title), qPrintable(message.text));
        return message.defaultAnswer;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);

    platform::services().setMessages(std::make_unique<PrintedMessages>());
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

    // The installation window, typed in as a user would: keys into the fields, the
    // lists chosen by typing their first letters, then "Aceptar".
    auto open = [&]() {
        auto* w = new records::frmInstalaciones;
        QMdiSubWindow* sub = window->workspace()->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        w->Form_Load();
        sub->resize(window->workspace()->size());
        sub->show();
        settle(100);
        return w;
    };
    auto type = [](QWidget* widget, const char* text) {
        widget->setFocus();
        QTest::keyClicks(widget, QString::fromUtf8(text));
        settle(30);
    };
    records::frmInstalaciones* installation = open();
    installation->setAllCascades(true);  // as a new installation has them
    type(installation->field(1), "Comunidad de Propietarios Mayor 12");
    type(installation->cmbTerrit, "Bizkaia");
    type(installation->cmbMunicipio, "Bilbao");
    type(installation->cmbLocal, "Bilbao");
    type(installation->field(4), "Calle Mayor");
    type(installation->field(40), "12");
    type(installation->field(5), "944123456");
    type(installation->field(9), "48001");
    type(installation->field(6), "H48123456");
    type(installation->cmbTerrit2, "Araba");
    type(installation->cmbMunicipio2, "Vitoria");
    type(installation->cmbLocal2, "Vitoria");
    type(installation->field(20), "01001");
    type(installation->field(12), "Calle Dato");
    type(installation->field(13), "7");
    type(installation->cmbTipos, "Edificios");
    type(installation->field(22), "850");
    QTest::mouseClick(installation->optTension[0], Qt::LeftButton);
    type(installation->cmbSuministradora, "i-DE");
    shoot(out, QStringLiteral("%1-instalacion-tecleada").arg(n++, 2, 10, QLatin1Char('0')));
    installation->cmbMunicipio2->showPopup();
    shoot(out, QStringLiteral("%1-instalacion-municipios").arg(n++, 2, 10, QLatin1Char('0')));
    installation->cmbMunicipio2->hidePopup();
    QTest::mouseClick(installation->tabs()->tabBar(), Qt::LeftButton, {},
                      installation->tabs()->tabBar()->tabRect(1).center());
    settle();
    type(installation->field(25), "9200");
    type(installation->field(36), "12,5");
    type(installation->field(28), "Viviendas");
    QTest::mouseClick(installation->Command1, Qt::LeftButton);
    std::printf("saved: key %d, caption: %s\n", common::shared().CurrentInstallationId,
                qPrintable(window->windowTitle()));
    shoot(out, QStringLiteral("%1-instalacion-certificado").arg(n++, 2, 10, QLatin1Char('0')));
    const qint32 key = common::shared().CurrentInstallationId;
    window->workspace()->closeAllSubWindows();
    settle(100);

    // Reopened from the database.
    records::frmInstalaciones* reopened = open();
    common::shared().LoadingRecord = true;
    reopened->Cargar(key);
    common::shared().LoadingRecord = false;
    shoot(out, QStringLiteral("%1-instalacion-reabierta").arg(n++, 2, 10, QLatin1Char('0')));
    reopened->tabs()->setCurrentIndex(1);
    shoot(out, QStringLiteral("%1-instalacion-reabierta-certificado").arg(n++, 2, 10, QLatin1Char('0')));
    window->workspace()->closeAllSubWindows();
    return 0;
}
