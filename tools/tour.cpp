// Screenshot tour: starts the application in a scratch folder, opens its windows one by
// one and saves a PNG of the screen for each into the folder given (default "shots").
// Run under a virtual display: xvfb-run -a -s '-screen 0 1280x800x24' build/tools/parvenza-tour

#include "app/Startup.h"
#include "app/mdiBT.h"
#include "common/SharedState.h"
#include "platform/Services.h"
#include "records/frmInstalaciones.h"
#include "records/frmLista.h"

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
#include <QTableView>
#include <QAction>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <deque>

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
std::deque<platform::Answer> answers;  // scripted answers; else the default button

class PrintedMessages final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message) override
    {
        std::printf("message [%s]: %s\n", qPrintable(message.title), qPrintable(message.text));
        if (answers.empty())
            return message.defaultAnswer;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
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

    // An installation's life through the menus, typed in as a user would: keys into the
    // fields, the lists chosen by typing their first letters, then "Aceptar".
    auto shot = [&](const char* name) {
        shoot(out, QStringLiteral("%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(name)));
    };
    auto type = [](QWidget* widget, const char* text) {
        widget->setFocus();
        QTest::keyClicks(widget, QString::fromUtf8(text));
        settle(30);
    };
    auto menu = [&](const char* name) {
        window->menuAction(QString::fromLatin1(name))->trigger();
        settle(100);
        std::printf("%s -> caption: %s, key %d\n", name, qPrintable(window->windowTitle()),
                    common::shared().CurrentInstallationId);
    };
    menu("mnuNueva");
    records::frmInstalaciones* installation = window->installationWindow();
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
    shot("instalacion-tecleada");
    installation->cmbMunicipio2->showPopup();
    shot("instalacion-municipios");
    installation->cmbMunicipio2->hidePopup();
    QTest::mouseClick(installation->tabs()->tabBar(), Qt::LeftButton, {},
                      installation->tabs()->tabBar()->tabRect(1).center());
    settle();
    type(installation->field(25), "9200");
    type(installation->field(36), "12,5");
    type(installation->field(28), "Viviendas");
    QTest::mouseClick(installation->Command1, Qt::LeftButton);
    settle();
    std::printf("accepted -> caption: %s, key %d\n", qPrintable(window->windowTitle()),
                common::shared().CurrentInstallationId);
    shot("instalacion-certificado");
    QTest::mouseClick(installation->Command2, Qt::LeftButton);  // Salir
    settle();

    menu("mnuLoc");
    shot("listado");
    records::frmLista* list = window->listWindow();
    const QPoint cell = list->grid()->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {}, cell);
    settle();
    std::printf("selected -> caption: %s, key %d\n", qPrintable(window->windowTitle()),
                common::shared().CurrentInstallationId);
    menu("mnuModificar");
    shot("instalacion-reabierta");
    installation = window->installationWindow();
    installation->tabs()->setCurrentIndex(1);
    shot("instalacion-reabierta-certificado");
    window->workspace()->closeAllSubWindows();
    menu("mnucopiar");
    menu("mnuLoc");
    shot("listado-con-copia");
    window->listWindow()->Command2_Click();
    answers.push_back(platform::Answer::Yes);  // "Sí" to the deletion
    menu("mnuEliminar");
    menu("mnuLoc");
    shot("listado-tras-eliminar");
    window->workspace()->closeAllSubWindows();
    return 0;
}
