// Screenshot tour: starts the application in a scratch folder, opens its windows one by
// one and saves a PNG of the screen for each into the folder given (default "shots").
// Run under a virtual display: xvfb-run -a -s '-screen 0 1280x800x24' build/tools/parvenza-tour

#include "app/Startup.h"
#include "app/mdiBT.h"
#include "memory/ui/CircuitTable.h"
#include "memory/ui/LoadGrid.h"
#include "memory/ui/MemoryTabs.h"
#include "memory/ui/PickPanel.h"
#include "memory/ui/frmCaida.h"
#include "memory/ui/frmSecciones.h"
#include "memory/ui/frmTabla.h"
#include "platform/Services.h"
#include "records/ui/BuildingLines.h"
#include "records/ui/frmInstalaciones.h"
#include "records/ui/frmLista.h"
#include "schematic/Symbols.h"
#include "schematic/ui/DrawingView.h"
#include "schematic/ui/frmAsistenteBis.h"
#include "schematic/ui/frmTexto.h"
#include "schematic/ui/frmesquema.h"
#include "session/SharedState.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include <cstdio>
#include <deque>
#include <string_view>

namespace {

// Runs the event loop for at least the given time, so that repaints, focus changes and timers due
// in that span are handled before the tour goes on. It waits for time and not for a condition:
// whatever takes longer than `ms` may still be pending on return. Timers set by `whileModal` can
// also fire in here.
void settle(int ms = 300)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The 50 is an upper limit and not a wait: the call returns at once when nothing is
        // pending. The short sleep after it keeps the loop from using a whole processor while it
        // waits.
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

// Saves one picture. The default wait of `settle` comes first, so that the last change has been
// painted. Window 0 stands for the whole screen, which is why open menus, popups and modal windows
// appear in the picture along with the main window.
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
std::deque<platform::Answer> answers; // scripted answers; else the default button

// Takes the place of the program's message boxes for the whole tour. Scripted answers are used up
// first in, first out, by whichever message comes next, so an answer has to be pushed just before
// the step that asks the question. One pushed for a question that is not asked would go to a
// later, unrelated message.
class PrintedMessages final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message) override
    {
        std::printf("message [%s]: %s\n", qPrintable(message.title), qPrintable(message.text));
        // With the queue empty the default answer is returned; calling `front()` on an empty deque
        // would be undefined.
        if (answers.empty())
            return message.defaultAnswer;
        const platform::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace

// Plays the tour as one long session in which later steps build on earlier ones: the installers
// typed in first are chosen in the installation, the installation is then reopened, printed,
// copied and deleted from the list. Moving a step changes what the following ones find. The three
// blocks at the end stand apart, as they make their own drawing, editor and wizard.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);

    // Set before `app::Main` runs, so that a message raised while the program starts is answered
    // here as well.
    platform::services().setMessages(std::make_unique<PrintedMessages>());
    // Declared before the main window and so destroyed after it: the folder is still there while
    // the window closes, and is removed with its contents afterwards. The settings and the
    // program's folder are both placed inside it.
    QTemporaryDir scratch;
    // The tour's own settings, never the user's.
    platform::services().setSettings(
        std::make_unique<platform::IniSettingsStore>(scratch.path() + QStringLiteral("/ajustes")));
    app::CommandLine commandLine;
    commandLine.folder = scratch.path() + QStringLiteral("/app");
    // A null window means the program did not start; the tour then ends with code 1 before taking
    // a picture.
    auto window = app::Main(commandLine);
    if (!window)
        return 1;
    // Without a window manager nothing maximises: give the window the whole screen.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    // Nor does anything activate it, and focus moves only happen in an active window.
    QApplication::setActiveWindow(window.get());
    std::printf("caption: %s\n", qPrintable(window->windowTitle()));
    shoot(out, QStringLiteral("01-main"));

    // The number of the next picture, starting at 2 because 01 is written out above. It is padded
    // to two digits, so 2 gives "02" and the files sort in the order taken. A picture added in the
    // middle renumbers the ones after it.
    int n = 2;
    // Direct children are the menus of the bar itself; without that option the submenus would be
    // found as well and opened under a title that is not theirs.
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect at = window->menuBar()->actionGeometry(menu->menuAction());
        // `popup` returns at once, where `exec` would wait for a choice, so the picture can be
        // taken with the menu open. The point is the lower left corner of the menu's title, turned
        // from the bar's coordinates into the screen's.
        menu->popup(window->menuBar()->mapToGlobal(at.bottomLeft()));
        shoot(out, QStringLiteral("%1-menu-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(menu->objectName()));
        // The menu is hidden and the screen given time to repaint, or it would still show in the
        // next picture.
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
        // Shares the counter `n` by reference with the pictures above. It is also called from
        // inside modal windows, so the numbers follow the order in which things really happen and
        // not the order of the lines here.
        shoot(out, QStringLiteral("%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(name)));
    };
    // Types a UTF-8 text one character at a time into a widget that is given the focus first. In
    // "Zuriñe" the "ñ" is 241, beyond the 127 of ASCII, so it takes the second way, while the
    // other five letters go through `QTest::keyClick`. The wait at the end lets the widget react
    // before the next field is touched.
    auto type = [](QWidget* widget, const char* text) {
        widget->setFocus();
        for (const QChar c : QString::fromUtf8(text)) {
            if (c.unicode() < 128) {
                QTest::keyClick(widget, char(c.unicode()));
                continue;
            }
            // Keys the test library has no name for ("ñ", "é") arrive as their text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
        settle(30);
    };
    // Triggers a menu entry by its name, then prints the caption and the current installation's
    // key, so that the output shows what the entry did to the session. An entry that opens a modal
    // window holds up `trigger()` until that window closes, so `whileModal` has to be called
    // before this.
    auto menu = [&](const char* name) {
        window->menuAction(QString::fromLatin1(name))->trigger();
        settle(100);
        std::printf("%s -> caption: %s, key %d\n", name, qPrintable(window->windowTitle()),
            session::shared().CurrentInstallationId);
    };
    // Configuración: the company, two installers and a technician, typed in their windows.
    // A modal window is worked from a timer while it waits for the user.
    auto whileModal = [&](std::function<void(QWidget*)> work) {
        // `work` is copied into the timer's function because the parameter is gone by the time the
        // timer fires. The timer fires once, after 300 ms, for whichever modal window is active
        // then; if there is none, `work` is not run. So each modal window needs its own call, made
        // just before the step that opens it, and `work` must end by closing the window or the
        // tour stays waiting in it.
        QTimer::singleShot(300, [&, work] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog)
                work(dialog);
        });
    };
    // Finds a field by its object name, with the index put in: 3 gives "txtDatos(3)". The search
    // goes down through the nested children too, and gives null when there is no such field.
    auto fieldOf = [](QWidget* dialog, int index) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("txtDatos(%1)").arg(index));
    };
    auto press = [](QWidget* dialog, const char* name) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    };
    // The calculator in both modes, with the table of admissible currents.
    menu("mnuCalc");
    // The calculator opens as a window inside the main one, so it is found among the main window's
    // descendants once the menu entry has been triggered.
    auto* calculator = window->findChild<memory::frmCaida*>();
    type(calculator->box(QStringLiteral("potencia")), "5750");
    type(calculator->box(QStringLiteral("Tension")), "230");
    type(calculator->box(QStringLiteral("Longitud")), "30");
    type(calculator->box(QStringLiteral("CosenoFi")), "1");
    QTest::mouseClick(calculator->singlePhase(), Qt::LeftButton);
    type(calculator->box(QStringLiteral("caida")), "3");
    shot("calculo-seccion");
    QTest::mouseClick(calculator->findChild<QPushButton*>(QStringLiteral("cmdCalcular")), Qt::LeftButton);
    // Prepared before the click on "cmdTabla", since that click does not return until the table is
    // closed. The cast relies on that button opening a `frmTabla`. The cell is chosen by calling
    // the click handler directly, with no mouse event.
    whileModal([&](QWidget* d) {
        auto* table = static_cast<memory::frmTabla*>(d);
        table->grdTabla_Click(2, 4);
        settle();
        shot("tabla-intensidades");
        press(d, "Command1");
    });
    QTest::mouseClick(calculator->findChild<QPushButton*>(QStringLiteral("cmdTabla")), Qt::LeftButton);
    settle();
    shot("calculo-seccion-resultado");
    // The second mode turns the question round: the section is now given and the drop is the
    // result. `findText` needs the entry's text, here "6", and gives -1 if the list lacks it.
    calculator->setDropMode(true);
    calculator->sections()->setCurrentIndex(calculator->sections()->findText(QStringLiteral("6")));
    QTest::mouseClick(calculator->findChild<QPushButton*>(QStringLiteral("cmdCalcular")), Qt::LeftButton);
    settle();
    shot("calculo-caida");
    window->workspace()->closeAllSubWindows();
    settle();
    // The standard sections (its menu entry is kept hidden).
    auto* sections = new memory::frmSecciones;
    // `addSubWindow` puts the form inside a frame that becomes its parent, so the form made with
    // `new` is not deleted here. `Form_Load` is called by hand, as the form is not opened through
    // its menu entry.
    QMdiSubWindow* sectionsFrame = window->workspace()->addSubWindow(sections);
    sectionsFrame->resize(360, 520);
    sectionsFrame->show();
    sections->Form_Load();
    shot("secciones");
    answers.push_back(platform::Answer::Yes); // close without saving
    window->workspace()->closeAllSubWindows();
    settle();

    whileModal([&](QWidget* d) {
        type(fieldOf(d, 0), "Instalaciones Eléctricas Uribe");
        type(fieldOf(d, 1), "Uribe");
        type(fieldOf(d, 2), "Zubia");
        type(fieldOf(d, 3), "48/EIBT/1234");
        shot("empresa");
        press(d, "Command1");
    });
    menu("mnuEmpr");
    menu("mnuinst");
    struct Employee {
        const char *name, *card, *phone, *email, *office, *nif;
    };
    // The window for a new person is worked through once for each employee. The employee is copied
    // into the function, so that it does not depend on the loop variable when the timer runs.
    // Field 0 is left as the window shows it.
    for (const Employee& e :
        {Employee{"Zuriñe Arana", "48/CCBT/1234", "944123456", "zurine@uribe.eus", "Bizkaia", "12345678"},
            Employee{"Ander Etxeberria", "48/CCBT/5678", "943123456", "ander@uribe.eus", "Gipuzkoa", "87654321"}}) {
        whileModal([&, e](QWidget* d) {
            type(fieldOf(d, 1), e.name);
            type(fieldOf(d, 2), e.card);
            type(fieldOf(d, 3), e.phone);
            type(fieldOf(d, 4), e.email);
            type(fieldOf(d, 5), e.office);
            type(fieldOf(d, 6), e.nif);
            shot("empleado");
            press(d, "Command1");
        });
        QTest::mouseClick(window->peopleWindow()->findChild<QPushButton*>(QStringLiteral("cmdAñadir")), Qt::LeftButton);
        settle();
    }
    shot("instaladores");
    menu("mnuTecnicos");
    whileModal([&](QWidget* d) {
        type(fieldOf(d, 1), "Itziar Lasa");
        type(fieldOf(d, 2), "Ingeniera Técnica Industrial");
        type(fieldOf(d, 3), "1234");
        type(fieldOf(d, 4), "Colegio de Ingenieros Técnicos Industriales de Bizkaia");
        shot("tecnico");
        press(d, "Command1");
    });
    QTest::mouseClick(window->peopleWindow()->findChild<QPushButton*>(QStringLiteral("cmdAñadir")), Qt::LeftButton);
    settle();
    shot("tecnicos");
    window->workspace()->closeAllSubWindows();
    settle();

    menu("mnuNueva");
    // Asked for after "mnuNueva", which is the entry that opens this window.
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
    type(installation->field(21), "Viviendas y garaje");
    type(installation->field(22), "850");
    // "12,5" pasted into the surface, a field of digits alone, would be another number:
    // refused whole, with a hint below the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("12,5"));
    // The field already holds the "850" typed above when the text is pasted, through the keyboard
    // shortcut as a user would do it.
    QTest::keyClick(installation->field(22), Qt::Key_V, Qt::ControlModifier);
    shot("instalacion-pista-pegado");
    settle(2000); // the hint goes after a moment
    QTest::mouseClick(installation->optTension[0], Qt::LeftButton);
    type(installation->cmbSuministradora, "i-DE");
    // "Zuri" are the first letters of Zuriñe Arana, one of the two installers entered earlier;
    // without that step the list would not have her.
    type(installation->cmbInstalador, "Zuri");
    shot("instalacion-tecleada");
    installation->cmbMunicipio2->showPopup();
    shot("instalacion-municipios");
    installation->cmbMunicipio2->hidePopup();
    // The page is changed with a click in the middle of its tab, as a user does it. Tabs count
    // from 0, so 1 is the second page.
    QTest::mouseClick(
        installation->tabs()->tabBar(), Qt::LeftButton, {}, installation->tabs()->tabBar()->tabRect(1).center());
    settle();
    type(installation->field(25), "9200");
    type(installation->field(36), "12,5");
    type(installation->field(28), "Viviendas");
    installation->buildingLines()->setUseTypeText(0, QStringLiteral("Vivienda"));
    QTest::mouseClick(installation->buildingLines()->opt400230(0), Qt::LeftButton);
    QTableWidget* lines = installation->buildingLines()->grid();
    lines->setCurrentCell(0, 0);
    // The cell's editor is looked up by its object name, so editing has to begin before
    // `findChild` is called. The two cells of the row have editors with different names.
    lines->editItem(lines->item(0, 0));
    settle();
    type(lines->findChild<QLineEdit*>(QStringLiteral("txtpiso")), "Garaje");
    lines->setCurrentCell(0, 13);
    lines->editItem(lines->item(0, 13));
    settle();
    type(lines->findChild<QLineEdit*>(QStringLiteral("txtDatos(999)")), "12,5");
    QTest::mouseClick(installation->Command1, Qt::LeftButton); // line 4 lacks its voltage and use
    settle();
    shot("comprobacion-datos");
    installation->buildingLines()->setUseTypeText(3, QStringLiteral("Garaje menor de cinco plazas"));
    QTest::mouseClick(installation->buildingLines()->opt230(3), Qt::LeftButton);
    QTest::mouseClick(installation->Command1, Qt::LeftButton);
    settle();
    std::printf("accepted -> caption: %s, key %d\n", qPrintable(window->windowTitle()),
        session::shared().CurrentInstallationId);
    shot("instalacion-certificado");

    // The technical memory of the building: 20 dwellings in two grades, the general
    // services and the shops, typed and picked as a user would.
    QApplication::setActiveWindow(window.get()); // the modal windows closed have taken it
    QTest::mouseClick(installation->chkMemoria, Qt::LeftButton);
    memory::MemoryTabs* memoryTabs = installation->memoryTabs();
    auto tab = [&](int index) {
        QTest::mouseClick(installation->tabs()->tabBar(), Qt::LeftButton, {},
            installation->tabs()->tabBar()->tabRect(index).center());
        settle();
    };
    // Clicks the button whose whole text equals `value` and stops there; if none matches, nothing
    // is clicked. The calls below first put the focus on a field, so that the value picked has a
    // field to go to.
    auto pick = [&](memory::PickPanel* panel, const char* value) {
        for (auto* button : panel->findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(value)) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        settle(30);
    };
    tab(2);
    type(memoryTabs->cmbMemoria, "NU");
    type(memoryTabs->cmbPunto, "RBT");
    type(memoryTabs->cmbTipo, "SUB");
    type(memoryTabs->field(6), "95");
    type(memoryTabs->CMBmATERIAL, "AL");
    type(memoryTabs->field(8), "cgp-7-160");
    type(memoryTabs->field(9), "160");
    type(memoryTabs->field(10), "125");
    type(memoryTabs->cmbTipo2, "SUB");
    type(memoryTabs->field(12), "50");
    type(memoryTabs->cmbMaterial2, "CU");
    type(memoryTabs->field(14), "centralizado");
    // The situation from the keyboard: F4 opens its values, the arrows move, Enter chooses.
    auto keys = [](QWidget* widget, std::initializer_list<Qt::Key> pressed) {
        for (Qt::Key key : pressed)
            QTest::keyClick(widget, key);
        settle(30);
    };
    memoryTabs->field(15)->setFocus();
    keys(memoryTabs->field(15), {Qt::Key_F4, Qt::Key_Down});
    shot("memoria-I-situacion");
    // Enter is sent apart from F4 and the arrow because choosing closes the list, and the picture
    // has to show it open.
    keys(memoryTabs->field(15), {Qt::Key_Return});
    type(memoryTabs->field(16), "40");
    type(memoryTabs->field(17), "6");
    type(memoryTabs->field(18), "40");
    type(memoryTabs->field(19), "30");
    type(memoryTabs->cmbTipo3, "O");
    type(memoryTabs->field(86), "anillo");
    type(memoryTabs->field(21), "4");
    type(memoryTabs->field(22), "35");
    type(memoryTabs->field(23), "16");
    shot("memoria-I");
    tab(3);
    QTest::mouseClick(memoryTabs->optCargas[1], Qt::LeftButton);
    type(memoryTabs->cmbGrado1, "B");
    type(memoryTabs->field(26), "12");
    type(memoryTabs->field(27), "90");
    memoryTabs->field(28)->setFocus();
    settle();
    shot("memoria-II-demanda");
    pick(memoryTabs->frmbasico, "5750");
    // The second grade has 8 dwellings, which with the 12 of the first make the 20 that the
    // description typed below speaks of.
    type(memoryTabs->cmbGrado2, "E");
    type(memoryTabs->field(29), "8");
    type(memoryTabs->field(30), "170");
    memoryTabs->field(31)->setFocus();
    keys(memoryTabs->field(31), {Qt::Key_F4, Qt::Key_Down});
    shot("memoria-II-demanda-teclado");
    // Up takes back the Down that was pressed for the picture, before Enter chooses.
    keys(memoryTabs->field(31), {Qt::Key_Up, Qt::Key_Return}); // 9200
    memoryTabs->field(33)->setFocus();
    // `pickLabels` is looked up with the number of the field that the panel serves, the same
    // number given to `field` on the line before.
    pick(memoryTabs->pickLabels.at(33), "7500");
    memoryTabs->field(34)->setFocus();
    pick(memoryTabs->pickLabels.at(34), "1000");
    type(memoryTabs->field(37), "120");
    memoryTabs->field(38)->setFocus();
    pick(memoryTabs->pickLabels.at(38), "100");
    type(memoryTabs->field(53), "21");
    type(memoryTabs->field(25), "95000");
    type(memoryTabs->txtMemDescriptiva, "Edificio de 20 viviendas con garaje y dos locales comerciales.");
    shot("memoria-II");
    // None of the four fields printed was typed above: they show what the memory worked out from
    // the others.
    std::printf("forecast -> dwellings %s, services %s, shops %s, building %s\n", qPrintable(memoryTabs->fieldText(32)),
        qPrintable(memoryTabs->fieldText(36)), qPrintable(memoryTabs->fieldText(39)),
        qPrintable(memoryTabs->fieldText(40)));
    QTest::mouseClick(memoryTabs->optCargas[0], Qt::LeftButton);
    memoryTabs->grdCarga->editCell(0, 0);
    settle();
    // Name and load in turn, for two rows. Enter is relied on to open the next cell, which is why
    // the focused widget is asked for again before each text and each key: the editor may be
    // another one by then.
    for (const char* cell : {"Alumbrado garaje", "2500", "Ventilación garaje", "4400"}) {
        type(QApplication::focusWidget(), cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle(30);
    }
    shot("memoria-II-cargas");
    tab(4);
    // The power factors, the acometida and the feeder line, then circuits in the tables.
    memoryTabs->field(77)->setFocus();
    pick(memoryTabs->pickLabels.at(77), "0,85");
    memoryTabs->field(78)->setFocus();
    pick(memoryTabs->pickLabels.at(78), "0,90");
    type(memoryTabs->field(79), "1");
    type(memoryTabs->field(80), "0,85");
    type(memoryTabs->Combo1, "T");
    type(memoryTabs->field(56), "3x95+50");
    memoryTabs->cmbSeccion1->choose(memoryTabs->cmbSeccion1->indexOfText("95"));
    memoryTabs->field(60)->setFocus();
    settle();
    shot("memoria-III-aislamiento");
    pick(memoryTabs->frmAisla, "1000");
    memoryTabs->field(62)->setFocus();
    keys(memoryTabs->field(62), {Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    shot("memoria-III-metodo-teclado"); // on the editable description E
    pick(memoryTabs->frmtipos, "C   Canalización prefabricada");
    type(memoryTabs->field(66), "160");
    type(memoryTabs->field(68), "25");
    type(memoryTabs->Combo2, "T");
    type(memoryTabs->field(57), "3x50+25");
    memoryTabs->cmbSeccion2->choose(memoryTabs->cmbSeccion2->indexOfText("50"));
    type(memoryTabs->field(67), "125");
    type(memoryTabs->field(69), "18");
    // Takes the focus away from the last field typed, as a user leaving it would, before the
    // tables are worked.
    memoryTabs->field(56)->setFocus();
    settle(50);
    // Fills cells of one row from pairs of column and text. Each cell is opened, its editor taken
    // from the focus, and the value committed before the next one. Columns 5 and 10 are not typed
    // in any of the tables below.
    auto circuit = [&](memory::CircuitTable* grid, int row, std::initializer_list<std::pair<int, const char*>> cells) {
        for (const auto& [column, text] : cells) {
            grid->setFocus();
            grid->editCell(row, column);
            settle(30);
            QWidget* editor = QApplication::focusWidget();
            // A cell with a list is set by index. Qt does not emit `activated` when the index is
            // changed from code, only when a user chooses, so the signal is emitted by hand for
            // the table to learn of the choice.
            if (auto* list = qobject_cast<QComboBox*>(editor)) {
                list->setCurrentIndex(list->findText(QString::fromUtf8(text)));
                Q_EMIT list->activated(list->currentIndex());
            } else if (editor) {
                type(editor, text);
            }
            grid->commitEditor();
            settle(30);
        }
    };
    // The values stay valid as long as this variable does, so the list can be handed to `circuit`
    // later on.
    const std::initializer_list<std::pair<int, const char*>> lighting = {{1, "ALUMBRADO"}, {2, "MONOFÁSICA"},
        {3, "2300"}, {4, "230"}, {6, "2"}, {7, "2,5"}, {8, "750"}, {9, "A"}, {11, "16"}, {12, "20"}};
    circuit(memoryTabs->grdInstalaciones, 0, lighting);
    circuit(memoryTabs->grdInstalaciones, 1,
        {{1, "FUERZA"}, {2, "TRIFÁSICA"}, {3, "9200"}, {4, "400"}, {6, "4"}, {7, "4"}, {8, "750"}, {9, "B"}, {11, "20"},
            {12, "35"}});
    shot("memoria-III-instalaciones");
    QTest::mouseClick(memoryTabs->SSTab2->tabBar(), Qt::LeftButton, {},
        memoryTabs->SSTab2->tabBar()->tabRect(1).center()); // saves, with its checks
    settle();
    circuit(memoryTabs->grdDer, 0,
        {{2, "MONOFÁSICA"}, {3, "5750"}, {4, "230"}, {6, "2"}, {7, "10"}, {8, "750"}, {9, "A"}, {11, "25"},
            {12, "15"}});
    shot("memoria-III-derivaciones");
    QTest::mouseClick(
        memoryTabs->SSTab2->tabBar(), Qt::LeftButton, {}, memoryTabs->SSTab2->tabBar()->tabRect(2).center());
    settle();
    circuit(memoryTabs->grdviv, 0,
        {{0, "C1 Iluminación"}, {1, "ALUMBRADO"}, {2, "MONOFÁSICA"}, {3, "2300"}, {4, "230"}, {6, "2"}, {7, "1,5"},
            {8, "750"}, {9, "A"}, {11, "10"}, {12, "18"}});
    QTest::mouseClick(
        memoryTabs->SSTab2->tabBar(), Qt::LeftButton, {}, memoryTabs->SSTab2->tabBar()->tabRect(3).center());
    settle();
    circuit(memoryTabs->grdSer, 0,
        {{2, "MONOFÁSICA"}, {3, "1500"}, {4, "230"}, {6, "2"}, {7, "1,5"}, {8, "750"}, {9, "A"}, {11, "10"},
            {12, "40"}});
    shot("memoria-III");
    std::printf("accept the memory\n");
    // No answer is pushed for this warning, so it gets its default button.
    QTest::mouseClick(installation->Command1, Qt::LeftButton); // the forecast exceeds the power: a warning
    settle();
    std::printf("leave\n");
    QTest::mouseClick(installation->Command2, Qt::LeftButton); // Salir
    settle();

    menu("mnuLoc");
    shot("listado");
    records::frmLista* list = window->listWindow();
    // `visualRect` gives coordinates of the viewport, and the table takes its mouse events there
    // too, so the clicks go to the viewport and not to the table itself.
    const QPoint cell = list->grid()->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {}, cell);
    settle();
    std::printf("selected -> caption: %s, key %d\n", qPrintable(window->windowTitle()),
        session::shared().CurrentInstallationId);
    menu("mnuModificar");
    shot("instalacion-reabierta");
    // Fetched again, as the earlier pointer belongs to the window left with "Salir". For the same
    // reason the memory is reached below through the new window and not through `memoryTabs`.
    installation = window->installationWindow();
    installation->tabs()->setCurrentIndex(1);
    shot("instalacion-reabierta-certificado");
    installation->tabs()->setCurrentIndex(2);
    shot("memoria-I-reabierta");
    installation->tabs()->setCurrentIndex(3);
    QTest::mouseClick(installation->memoryTabs()->optCargas[1], Qt::LeftButton);
    shot("memoria-II-reabierta");
    // The memory and the blank certificate in the print preview.
    for (const char* entry : {"mnuMT", "mnuCer"}) {
        // `entry` is copied for the timer's function. Its comparison goes through `string_view` to
        // compare the letters; two plain pointers would compare addresses. Closing the dialog is
        // what lets `menu(entry)` return.
        whileModal([&, entry](QWidget* dialog) {
            shot(entry == std::string_view("mnuMT") ? "vista-preliminar-memoria"
                                                    : "vista-preliminar-certificado-blanco");
            dialog->close();
        });
        menu(entry);
    }
    window->workspace()->closeAllSubWindows();
    menu("mnucopiar");
    menu("mnuLoc");
    shot("listado-con-copia");
    window->listWindow()->Command2_Click();
    // Pushed before the entry is triggered, because the question is asked while `menu` is still
    // running.
    answers.push_back(platform::Answer::Yes); // "Sí" to the deletion
    menu("mnuEliminar");
    menu("mnuLoc");
    shot("listado-tras-eliminar");
    // The list narrowed by the box and sorted by a heading.
    list = window->listWindow();
    type(list->filterBox(), "dato");
    QHeaderView* heading = list->grid()->horizontalHeader();
    // The click lands 20 pixels inside the holder's heading and halfway down, away from the edge,
    // where a press could start resizing the column instead of sorting.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
        QPoint(heading->sectionViewportPosition(records::kListHolder) + 20, heading->height() / 2));
    settle();
    shot("listado-filtrado");
    window->workspace()->closeAllSubWindows();

    // The drawing view at 200 %, with the eighteen symbols, a dot, a text, a selected
    // symbol and the grid shown.
    {
        schematic::Drawing drawing;
        schematic::FontTable fonts;
        fonts.registerOn(drawing);
        schematic::SymbolContext symbols{drawing, fonts};
        drawing.SetGrid(5, qRgb(0, 0, 255));
        drawing.SetGridVisible(true);
        drawing.SetGridMode(2);
        for (int e = 1; e <= schematic::kElementCount; ++e) {
            // The elements go in pairs, an odd and an even number for each device: 1 and 2 give 0,
            // 17 and 18 give 8.
            const int device = (e - 1) / 2;
            // Even elements stand in one row at 62, 11 apart: element 2 at 52, element 18 at 52 +
            // 8 * 11 = 140. Odd ones are 21 apart in rows of five: element 9 is device 4, at 136
            // in the row at 95; element 11 is device 5 and starts the row at 115, back at 52.
            if (e % 2 == 0)
                schematic::drawElement(symbols, e, 52 + device * 11, 62);
            else
                schematic::drawElement(symbols, e, 52 + (device % 5) * 21, device < 5 ? 95 : 115);
        }
        schematic::PuntoConexion(drawing, 60, 140);
        const int text = schematic::Texto(symbols, 100, 140);
        drawing.SetShapeText(text, QStringLiteral("Esquema de prueba"));
        drawing.SelectShape(drawing.shapeNumbers(true).first(), false);
        drawing.ZoomBy(0.8);
        // Declared after the drawing it points to, so it is destroyed before it.
        schematic::DrawingView view(&drawing);
        view.setWindowTitle(QStringLiteral("Vista del dibujo"));
        view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        view.show();
        shot("dibujo-simbolos");
        drawing.setLinksShown(true);
        shot("dibujo-simbolos-enlaces");
    }

    // The schematic editor with a small schematic, then its help panel.
    {
        schematic::frmesquema editor;
        schematic::SymbolContext ctx{editor.surface(), editor.fonts()};
        schematic::MagnetoV(ctx, 50, 20);
        schematic::DiferencialV(ctx, 50, 60);
        // Five symbols in a row, 20 apart, from 20 to 100.
        for (int i = 0; i < 5; ++i)
            schematic::MagnetoV(ctx, 20 + 20 * i, 110);
        editor.surface().SetShapeText(schematic::Texto(ctx, 60, 25), QStringLiteral("IGA 25 A"));
        editor.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        editor.show();
        shot("editor-esquemas");
        editor.elementButton(16)->click();
        QTest::mouseClick(editor.elementButton(19), Qt::LeftButton);
        shot("editor-esquemas-ayuda");
        editor.action(QStringLiteral("mnuZoom150"))->trigger();
        QMenuBar* bar = editor.findChild<QMenuBar*>();
        // Opens the menu from code, with no mouse. The entry inside it is then made active too, so
        // that the picture shows it highlighted.
        bar->setActiveAction(editor.action(QStringLiteral("mnuVistas")));
        settle();
        if (QMenu* vistas = editor.findChild<QMenu*>(QStringLiteral("mnuVistas")))
            vistas->setActiveAction(editor.action(QStringLiteral("mnuRejilla")));
        shot("editor-esquemas-menu-vistas");
        // Closes the menu again, so that it does not stay over the pictures that follow.
        bar->setActiveAction(nullptr);
        editor.hide();
    }

    // The schematic wizard over the editor with a dwelling's board, its text dialog and the
    // preview.
    {
        schematic::frmesquema editor;
        editor.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        editor.show();
        settle();
        schematic::frmAsistenteBis wizard(editor);
        schematic::WizardModel& m = wizard.model();
        const schematic::ElementPath iga = m.PonNiv1(schematic::kBreakerElement).path;
        m.acceptTexts(iga, {QStringLiteral("40 A"), QStringLiteral("10"), QStringLiteral("32"), QString()}, true);
        // The new element is selected before the next level is added, so that the next one hangs
        // from it.
        m.select(iga);
        const schematic::ElementPath rcd = m.PonNivel2(schematic::kResidualCurrentElement).path;
        m.acceptTexts(rcd, {QStringLiteral("40 A 30 mA"), QStringLiteral("10"), QStringLiteral("32"), QString()}, true);
        const char* circuits[][4] = {{"10 A", "1,5", "16", "Alumbrado"}, {"16 A", "2,5", "20", "Tomas corriente"},
            {"25 A", "6", "25", "Cocina y horno"}, {"20 A", "4", "20", "Lavadora"},
            {"16 A", "2,5", "20", "Baño y cocina"}};
        // Keeps the path of the circuit added last, "Baño y cocina", for the text dialog shown
        // further down.
        schematic::ElementPath last;
        for (const auto& c : circuits) {
            // Selected again on each turn, so that the five circuits hang side by side from the
            // same element, whatever adding the previous one left selected.
            m.select(rcd);
            last = m.PonNivel3(schematic::kBreakerElement).path;
            m.acceptTexts(last,
                {QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), QString::fromUtf8(c[3])},
                true);
        }
        m.select(rcd);
        m.setSurgeSymbol(true);
        m.setSurgeCurrent(QStringLiteral("15 kA"));
        // The board was built straight on the model and not through the wizard's controls, so the
        // wizard is told to show it.
        wizard.showModel();
        wizard.show();
        shot("asistente-esquemas");
        {
            // Shown with `show`, which does not wait, so no `whileModal` is needed. The inner
            // block destroys the dialog before the preview is pictured.
            schematic::frmTexto texts(m, last, &wizard);
            texts.show();
            shot("asistente-texto");
        }
        wizard.VistaPrevia();
        shot("asistente-vista-previa");
        wizard.Volver();
        wizard.hide();
        editor.hide();
    }
    return 0;
}
