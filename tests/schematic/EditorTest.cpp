// The schematic editor window driven as the user drives it: its menu entries by
// objectName, its palette buttons clicked, the mouse and the keys on the drawing, in an
// application folder of its own with a real database and scripted messages, prompts and
// file dialogs.

#include "schematic/ui/Connectors.h"
#include "schematic/ui/frmesquema.h"

#include "records/InstallationStore.h"
#include "records/MasterData.h"
#include "schematic/DrawingFile.h"
#include "schematic/SchematicStore.h"
#include "schematic/TemplateName.h"
#include "schematic/ui/DrawingView.h"
#include "schematic/ui/EditorMenus.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace schematic;

// The fixture builds and shows the window for each test, and its helpers fall into two groups:
// those that act through the window as a user does (trigger, clickElement, clickTool, clickAt) and
// those that write straight to the drawing (marker, text).
class EditorTest : public testing_support::AppFolderTest {
protected:
    EditorTest()
    {
        // prepareFolder comes first so that the window is built with the test's own application
        // folder already in place. Swapping the two lines would construct the window before that
        // folder is set up.
        prepareFolder();
        editor = std::make_unique<frmesquema>();
        editor->show();
    }

    // This check sits in SetUp because googletest's fatal assertions cannot be used in a
    // constructor. If the window never gets exposed, the failure here keeps the test body from
    // running.
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get())); }

    Drawing& drawing() { return editor->surface(); }
    DrawingView& view() { return *editor->FlpCAD1(); }
    // Looks a menu entry up by objectName. An unknown name records a failure without ending the
    // test, and the caller gets a stand-alone action instead of a null reference, so chains such
    // as entry(x).isChecked() go on and later checks still run.
    QAction& entry(const char* name)
    {
        QAction* a = editor->action(QString::fromLatin1(name));
        if (!a)
            ADD_FAILURE() << "no menu entry " << name;
        // A local static is built on the first call, when the fixture has already created the
        // window, and so after the QApplication that Qt needs. It is shared by all calls, so a
        // state set on it would stay.
        static QAction none;
        return a ? *a : none;
    }
    // Goes through QAction::trigger, which does nothing on a disabled action. A test that wants to
    // reach the code behind a disabled entry has to call the window's method directly.
    void trigger(const char* name) { entry(name).trigger(); }
    // Palette numbers start at 1: the element palette runs to 19 and the tool palette to 16. Past
    // the end the window hands back a null button, which this helper does not check.
    void clickElement(int n) { QTest::mouseClick(editor->elementButton(n), Qt::LeftButton); }
    void clickTool(int n) { QTest::mouseClick(editor->toolButton(n), Qt::LeftButton); }

    // A click on the drawing at a world point.
    void clickAt(double x, double y)
    {
        // The widget position keeps its fractions. The events are built by hand because
        // QTest::mouseClick takes whole pixels; rounding would move the world point, and the
        // placement tests compare coordinates to within 1e-9.
        const QPointF at = view().toWidget({x, y});
        const QPointF global = view().mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&view(), &press);
        // On a release the button that changed is still the left one, but the set of buttons held
        // down is empty, as Qt reports it for a real mouse.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&view(), &release);
    }

    // Gives a reference to the drawing's own layer. A test that needs the state before a step must
    // copy it into a Layer by value, as `const Layer before = layer1()` does; a kept reference
    // would follow the change.
    const Layer& layer1() { return drawing().content().layers.at(kDrawingLayer); }

    // The top-level shapes added since `before` (a LastShapeNumber).
    QList<int> addedSince(int before)
    {
        QList<int> added;
        for (int n : drawing().shapeNumbers(true))
            if (n > before)
                added << n;
        return added;
    }

    // A blue marker circle as the connectors leave them.
    int marker(double x, double y)
    {
        const int m = drawing().AddEllipse(x, y, 1.5, 1.5);
        drawing().SetLineColour(m, qRgb(0, 0, 255));
        return m;
    }

    // Adds the text directly, without the text button, so neither the window's placement mode nor
    // its font index is touched. The caller gets the shape number for later checks.
    int text(double x, double y, const QString& content)
    {
        const int t = drawing().AddShape(kText);
        drawing().SetPoint(t, 0, x, y);
        drawing().SetShapeText(t, content);
        return t;
    }

    // The connection of the shared session. Rows a test saves here are the ones the window finds
    // through CurrentInstallationId.
    static storage::Connection& db() { return session::shared().connection(); }

    // As a member of the derived fixture this is destroyed before the base class, so the window
    // goes while the base's folder and scripted services still exist.
    std::unique_ptr<frmesquema> editor;
};

// The menu bar as it shows: each entry's objectName and caption, indented by its depth.
void walk(const QList<QAction*>& actions, int depth, QStringList& out)
{
    for (QAction* a : actions) {
        // Separators have neither a name nor a caption worth comparing. They are left out of the
        // list, so moving one does not change the result.
        if (a->isSeparator())
            continue;
        // Two spaces per level: mnuRejilla5 lies under Vistas, Rejilla and Tamaño Rejilla, so its
        // depth is 3 and its line begins with six spaces.
        out << QString(depth * 2, u' ') + a->objectName() + u' ' + a->text();
        if (a->menu())
            walk(a->menu()->actions(), depth + 1, out);
    }
}

TEST_F(EditorTest, StartsWithTheInitialWindowTheBlueGridAndEveryMenuEntry)
{
    EXPECT_EQ(editor->windowTitle(), "Diseñador de Esquemas");
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint) << "only Salir closes it";
    EXPECT_TRUE(editor->isModal());
    EXPECT_EQ(drawing().window(), (Window{0, 0, 200, 200}));
    EXPECT_EQ(drawing().grid(), (Grid{5, qRgb(0, 0, 255), true, 2}));
    EXPECT_FALSE(drawing().linksShown());
    EXPECT_EQ(editor->editMode(), EditMode::Nada);
    EXPECT_EQ(view().Tool(), kToolSelect);
    // Layer 0 means that no undo copy exists. The tests compare against it both before the first
    // copy and after an undo.
    EXPECT_EQ(editor->UndoLayer(), 0);
    EXPECT_FALSE(editor->helpPanel()->isVisible());

    // The eleven text fonts, and the entry a new text gets.
    for (int i = 0; i < FontTable::kCount; ++i)
        EXPECT_EQ(drawing().font(editor->fonts().handle(i)), (FontSpec{"Arial", double(i + 1), "N"})) << i;
    // Entry i has size i + 1, so the starting index 3 is Arial at size 4.
    EXPECT_EQ(editor->fonts().currentIndex(), 3);

    EXPECT_TRUE(entry("mnuZoomNormal").isChecked());
    for (const char* other : {"mnuZoom50", "mnuZoom75", "mnuZoom125", "mnuZoom150", "mnuZoom200"})
        EXPECT_FALSE(entry(other).isChecked()) << other;
    EXPECT_FALSE(entry("mnuDeshacer").isEnabled());
    EXPECT_FALSE(entry("mnuVerEnlaces").isChecked());
    EXPECT_FALSE(entry("mnuAjustarRejilla").isChecked());

    QStringList menus;
    walk(editor->findChild<QMenuBar*>()->actions(), 0, menus);
    // The comparison is by position, so it pins the order of the entries as well as their names
    // and captions. A submenu's entries come right after the entry that opens it. The number in
    // brackets is the element number: odd for horizontal symbols, even for vertical ones.
    const QStringList expected{
        "mnuEsquemas &Esquemas",
        "  mnuGuardarEsquema &Guardar",
        "  mnuImprimirEsquema &Imprimir",
        "  mnuPlantillas &Plantillas",
        "    mnuAbrirPlantilla &Abrir Plantilla",
        "    mnuGuardarPlantilla &Guardar como Plantilla",
        "  mnuSalirEsquema &Salir",
        "mnuHorizontales Elementos &Horizontales",
        "  mnuHorizontal(1) &Bobina",
        "  mnuHorizontal(3) &Contador",
        "  mnuHorizontal(5) Caja de &Fusibles",
        "  mnuHorizontal(7) &Reloj",
        "  mnuHorizontal(9) C&onmutador",
        "  mnuHorizontal(11) &Diferencial",
        "  mnuHorizontal(13) &Interruptor",
        "  mnuHorizontal(15) &Magnetotérmico",
        "mnuVerticales Elementos &Verticales",
        "  mnuVertical(2) &Bobina",
        "  mnuVertical(4) &Contador",
        "  mnuVertical(6) Caja de &Fusibles",
        "  mnuVertical(8) &Reloj",
        "  mnuVertical(10) C&onmutador",
        "  mnuVertical(12) &Diferencial",
        "  mnuVertical(14) &Interruptor",
        "  mnuVertical(16) &Magnetotérmico",
        "mnuConexiones &Conexiones",
        "  mnuConexionRecta Conexión &Recta",
        "  mnuConexionAngulo Conexión en &Ángulo",
        "  mnuPuntoConexion &Punto de Conexión",
        "mnuZoom &Zoom",
        "  mnuZoom50 50%",
        "  mnuZoom75 75%",
        "  mnuZoomNormal &Vista Normal",
        "  mnuZoom125 125%",
        "  mnuZoom150 150%",
        "  mnuZoom200 200%",
        "mnuHerramientas Herramien&tas",
        "  mnuAsistente &Asistente de Circuitos",
        "  mnuHerramientaZoom Herramienta &Zoom",
        "  mnuHerramientaDesplazamiento Herramienta &Desplazamiento",
        "  mnuSeleccionNormal &Selección Normal",
        "  mnuSeleccionMultiple Selección &Múltiple",
        "  mnuDeshacer Des&hacer última acción",
        "mnuVistas V&istas",
        "  mnuLimpiar &Limpiar Pantalla",
        "  mnuVerEnlaces &Ver Enlaces",
        "  mnuRejilla &Rejilla",
        "    mnuMostrarRejilla &Ocultar Rejilla",
        "    mnuAjustarRejilla &Ajustar a Rejilla",
        "    mnuTamanoRejilla &Tamaño Rejilla",
        "      mnuRejilla5 5",
        "      mnuRejilla10 10",
        "      mnuRejilla15 15",
        "      mnuRejilla20 20",
    };
    EXPECT_EQ(menus, expected);
}

TEST_F(EditorTest, ThePalettesCarryTheirTooltips)
{
    const QStringList elements{"Bobina Horizontal", "Bobina Vertical", "Contador horizontal", "Contador Vertical",
        "Caja de Fusibles Horizontal", "Caja de Fusibles Vertical", "Reloj Horizontal", "Reloj Vertical",
        "Conmutadro Horizontal", "Conmutador Vertical", "Diferencial Horizontal", "Diferencial Vertical",
        "Interruptor Horizontal", "Interruptor Vertical", "Magnetotérmico Horizontal", "Magnetotérmico Vertical",
        "Tierra Horizontal", "Tierra Vertical", "Ayuda"};
    const QStringList tools{"Conector Recto", "Conector en ángulo", "Punto de Conexión", "Insertar Texto",
        "Aumentar el tamaño de la fuente", "Diminuir el tamaño de la fuente", "Girar el texto", "Línea recta",
        "Alineación Vertical", "Alineación Horizontal", "Selección simple", "Selección Múltiple",
        "Activar/Desactivar marco", "Igualar espacio horizontal", "Igualar espacio vertical", "Escapar cable"};
    for (int n = 1; n <= 19; ++n) {
        // Fatal on purpose: the next line dereferences the button, and a missing one would crash
        // the run instead of failing the test.
        ASSERT_NE(editor->elementButton(n), nullptr) << n;
        EXPECT_EQ(editor->elementButton(n)->toolTip(), elements[n - 1]) << n;
    }
    // One past the last number must give null, which also shows that the loop above covered the
    // whole palette.
    EXPECT_EQ(editor->elementButton(20), nullptr);
    for (int n = 1; n <= 16; ++n) {
        ASSERT_NE(editor->toolButton(n), nullptr) << n;
        EXPECT_EQ(editor->toolButton(n)->toolTip(), tools[n - 1]) << n;
    }
    EXPECT_EQ(editor->toolButton(17), nullptr);
}

// --- Zoom

struct ZoomCase {
    const char* entry;
    double half; // half the side of the square window shown about (100, 100)
};

TEST_F(EditorTest, EachZoomStartsFromTheInitialWindowAndTicksOnlyItself)
{
    // The initial window is 200 wide about (100, 100), so its half side is 100, and a zoom divides
    // that half by its factor: 100 / 0.5 gives 200, 100 / 0.75 about 133.33, and 100 / 1.25 gives
    // 80, so mnuZoom125 shows 20 to 180.
    const ZoomCase cases[] = {
        {"mnuZoom50", 200},
        {"mnuZoom75", 100 / 0.75},
        {"mnuZoomNormal", 100},
        {"mnuZoom125", 80},
        {"mnuZoom150", 100 / 1.5},
        {"mnuZoom200", 100 / 1.8},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // The window set here is neither square nor centred on (100, 100). A zoom worked out from
        // the current view instead of the initial one would miss all four edges.
        drawing().SetWindow(400, 400, 500, 450); // wherever the user had panned and zoomed
        trigger(c.entry);
        EXPECT_NEAR(drawing().WindowX1(), 100 - c.half, 1e-9);
        EXPECT_NEAR(drawing().WindowY1(), 100 - c.half, 1e-9);
        EXPECT_NEAR(drawing().WindowX2(), 100 + c.half, 1e-9);
        EXPECT_NEAR(drawing().WindowY2(), 100 + c.half, 1e-9);
        // Both loops run over the same array by reference, so comparing addresses tells whether it
        // is the same row. With copies in either loop the addresses would never match.
        for (const ZoomCase& other : cases)
            EXPECT_EQ(entry(other.entry).isChecked(), &other == &c) << other.entry;

        // The same entry again: the same view, still ticked.
        const Window once = drawing().window();
        // Guards against two mistakes a repeated choice could bring: a zoom that adds up with each
        // call, and a checkable action that unticks itself on the second trigger.
        trigger(c.entry);
        EXPECT_EQ(drawing().window(), once);
        EXPECT_TRUE(entry(c.entry).isChecked());
    }
}

// --- Placing

struct ElementCase {
    int number;
    const char* name;
};
// Kept in number order without gaps, so that element n is at index n - 1; the menu test computes
// its index from this. Odd numbers are horizontal, even ones vertical. Numbers 17 and 18 have a
// palette button but no menu entry, and 19 is left out because it opens the help and draws no
// symbol.
const ElementCase kElements[] = {{1, "BobinaH"}, {2, "BobinaV"}, {3, "ContadorH"}, {4, "ContadorV"}, {5, "FusiblesH"},
    {6, "FusiblesV"}, {7, "RelojH"}, {8, "RelojV"}, {9, "ConmutadorH"}, {10, "ConmutadorV"}, {11, "DiferencialH"},
    {12, "DiferencialV"}, {13, "InterruptorH"}, {14, "InterruptorV"}, {15, "MagnetoH"}, {16, "MagnetoV"},
    {17, "TierraH"}, {18, "TierraV"}};

TEST_F(EditorTest, AnElementButtonThenAClickDrawsThatSymbolUpAndLeftOfTheClickAfterAnUndoCopy)
{
    for (const ElementCase& c : kElements) {
        SCOPED_TRACE(c.name);
        clickElement(c.number);
        EXPECT_EQ(editor->editMode(), EditMode::Elemento);
        EXPECT_EQ(editor->ElementNumber(), c.number);
        // The palette acts as one exclusive group, with the help button included: only the button
        // just clicked may be down, and the one from the previous round must have come up.
        for (int n = 1; n <= 19; ++n)
            EXPECT_EQ(editor->elementButton(n)->isChecked(), n == c.number) << "button " << n;

        // Copied by value before the click, because the undo layer is compared with it afterwards.
        const Layer before = layer1();
        const int last = drawing().LastShapeNumber();
        // Each symbol gets a place of its own inside the initial 200 by 200 window, from (29, 37)
        // for number 1 to (182, 156) for number 18.
        const double x = 20 + 9 * c.number, y = 30 + 7 * c.number;
        clickAt(x, y);
        const QList<int> added = addedSince(last);
        ASSERT_EQ(added.size(), 1);
        const int group = added.first();
        EXPECT_EQ(drawing().ShapeKind(group), kGroup);
        EXPECT_EQ(drawing().ShapeName(group), c.name);
        // The first member of a symbol's group is its frame, and the frame's point 0 is the corner
        // the symbol is drawn from. For number 1, clicked at (29, 37), that corner is at (24, 32).
        const int frame = drawing().GroupMembers(group).first();
        EXPECT_NEAR(drawing().PointX(frame, 0), x - 5, 1e-9);
        EXPECT_NEAR(drawing().PointY(frame, 0), y - 5, 1e-9);

        // Must be fatal: with no copy the number is 0, and the lookup on the next line would ask
        // for a layer that is not the copy.
        ASSERT_NE(editor->UndoLayer(), 0);
        EXPECT_EQ(drawing().content().layers.at(editor->UndoLayer()).shapes, before.shapes)
            << "the copy is of the drawing before the click";
        // Flags 0 leave the copy neither shown nor editable, unlike the drawing layer with its
        // kLayerShownAndEditable.
        EXPECT_EQ(drawing().LayerFlags(editor->UndoLayer()), 0);
        EXPECT_TRUE(entry("mnuDeshacer").isEnabled());
    }
    // After eighteen placements there are still two layers, the drawing and its latest copy, so
    // each new copy replaces the one before and undo goes back one step only.
    EXPECT_EQ(drawing().content().layers.size(), 2u) << "one undo copy only";
}

TEST_F(EditorTest, TheElementMenusPlaceTheHorizontalAndTheVerticalVariants)
{
    const QStringList captions{"&Bobina", "&Contador", "Caja de &Fusibles", "&Reloj", "C&onmutador", "&Diferencial",
        "&Interruptor", "&Magnetotérmico"};
    // The offset picks the variant: 1 starts at the horizontal symbols, 2 at the vertical ones,
    // and the step of 2 in the loop stays within that variant.
    for (const auto& [menu, offset] : {std::pair{"mnuHorizontales", 1}, std::pair{"mnuVerticales", 2}}) {
        QList<QAction*> actions = editor->findChild<QMenu*>(QString::fromLatin1(menu))->actions();
        ASSERT_EQ(actions.size(), 8) << menu;
        for (int i = 0; i < 8; ++i) {
            // For the third vertical entry, i is 2 and the offset 2, so the index is 2 * 2 + 2 - 1
            // = 5, which holds number 6, FusiblesV.
            const ElementCase& c = kElements[2 * i + offset - 1];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(actions[i]->text(), captions[i]);
            actions[i]->trigger();
            EXPECT_EQ(editor->editMode(), EditMode::Elemento);
            EXPECT_EQ(editor->ElementNumber(), c.number);
            const int last = drawing().LastShapeNumber();
            editor->CopiaPaTras(); // a copy that the click replaces
            clickAt(100, 60);
            const QList<int> added = addedSince(last);
            ASSERT_EQ(added.size(), 1);
            EXPECT_EQ(drawing().ShapeName(added.first()), c.name);
            EXPECT_NEAR(drawing().PointX(drawing().GroupMembers(added.first()).first(), 0), 95, 1e-9);
            // The copy made by hand above and the one the click made leave a single undo layer, so
            // the second replaced the first.
            EXPECT_EQ(drawing().content().layers.size(), 2u);
        }
    }
}

TEST_F(EditorTest, TheDotAndTextButtonsPlaceAtTheClickAndTheTextIsTypedIntoAtOnce)
{
    // The dot: from the tool palette and from the "Conexiones" menu.
    for (const bool fromMenu : {false, true}) {
        if (fromMenu)
            trigger("mnuPuntoConexion");
        else
            clickTool(3);
        EXPECT_EQ(editor->editMode(), EditMode::Conexion);
        EXPECT_EQ(editor->ElementNumber(), 3);
        const int last = drawing().LastShapeNumber();
        // The flag counts as 0 or 1, so the palette's dot lands at y = 50 and the menu's at y =
        // 60, and the two do not fall on one another.
        clickAt(40, 50 + 10 * fromMenu);
        const QList<int> added = addedSince(last);
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(drawing().ShapeKind(added.first()), kDot);
        EXPECT_EQ(drawing().ShapeName(added.first()), "PuntoC");
        EXPECT_NEAR(drawing().PointX(added.first(), 0), 40, 1e-9);
        EXPECT_NEAR(drawing().PointY(added.first(), 0), 50 + 10 * fromMenu, 1e-9);
        EXPECT_TRUE(entry("mnuDeshacer").isEnabled());
    }

    // Another text is selected and the font index moved to 7 beforehand. Otherwise the checks
    // below could not tell that placing a text replaces the selection and puts the index back to
    // 3.
    const int other = text(10, 10, "Otro");
    drawing().SelectShape(other, false);
    editor->fonts().setCurrentIndex(7);
    clickTool(4);
    EXPECT_EQ(editor->editMode(), EditMode::Conexion);
    EXPECT_EQ(editor->ElementNumber(), 4);
    const int last = drawing().LastShapeNumber();
    clickAt(120, 80);
    const QList<int> added = addedSince(last);
    ASSERT_EQ(added.size(), 1);
    const int t = added.first();
    EXPECT_EQ(drawing().ShapeKind(t), kText);
    EXPECT_NEAR(drawing().PointX(t, 0), 120, 1e-9);
    EXPECT_NEAR(drawing().PointY(t, 0), 80, 1e-9);
    EXPECT_EQ(drawing().Selection(), QList<int>{t}) << "the new text alone";
    EXPECT_EQ(drawing().TextFont(t), editor->fonts().handle(3));
    EXPECT_EQ(editor->fonts().currentIndex(), 3);

    // The keys go to the drawing with no further click, so the new text has to be the one being
    // typed into. Backspace takes off the final "o", and the text placed first must not receive
    // any of it.
    QTest::keyClicks(&view(), "C1 Alumbrado");
    QTest::keyClick(&view(), Qt::Key_Backspace);
    EXPECT_EQ(drawing().ShapeText(t), "C1 Alumbrad");
    EXPECT_EQ(drawing().ShapeText(other), "Otro");
}

TEST_F(EditorTest, TheHelpButtonShowsTheHelpPanelAndItsCrossHidesIt)
{
    // Number 19 sits in the element palette and sets ElementNumber like the others, but its click
    // opens a panel.
    clickElement(19);
    EXPECT_TRUE(editor->helpPanel()->isVisible());
    EXPECT_EQ(editor->ElementNumber(), 19);

    QStringList paragraphs;
    // The labels hold HTML. Reducing them to plain text keeps the comparison to the wording, so a
    // change of markup alone does not fail the test.
    for (QLabel* label : editor->helpPanel()->findChildren<QLabel*>())
        paragraphs << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    const QStringList expected{
        "Ajustar a rejilla: si se desea ajustar el cursor a un punto de la rejilla, basta con hacer clic con el botón "
        "derecho en el área de diseño y el cursor se posicionará en el punto de la rejilla que el programa detecte "
        "como el más cercano al punto sobre el que se ha hecho clic.",
        "Copiar elementos: primero seleccione el elemento que desea copiar (haciendo clic en él o empleando la "
        "herramienta de selección simple). A continuación pulse la tecla Control (<Ctrl>). Verá que el cursor cambia "
        "de apariencia. Manteniendo esta tecla pulsada, hay que hacer clic en el elemento y, mateniendo el botón "
        "izquierdo del ratón presionado, se arrastrará el elemento hasta la posición deseada. Se podrá observar "
        "como, desde el elemento origen, se crea un nuevo elemento igual a él. Para finalizar la operación, basta con "
        "dejar de pulsar el botón izquierdo del ratón.",
    };
    EXPECT_EQ(paragraphs, expected);

    // A click on the drawing with the help button pressed starts a polyline.
    clickAt(50, 50);
    EXPECT_EQ(view().Tool(), kToolPolyline);
    // The click only chose the tool: no shape has been added, and on a drawing that never had one
    // the last number is 0.
    EXPECT_EQ(drawing().LastShapeNumber(), 0);

    auto* cross = editor->helpPanel()->findChild<QToolButton*>("cmdCerrarAyuda");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->text(), "X");
    EXPECT_EQ(cross->toolTip(), "Cerrar ayuda");
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_FALSE(editor->helpPanel()->isVisible());
}

// --- Undo

TEST_F(EditorTest, ClearingTheScreenIsUndoneWholeAndOnlyOnce)
{
    clickElement(16);
    clickAt(50, 50);
    clickAt(80, 50);
    text(50, 80, "C1");
    clickTool(13); // the title block, which clearing releases
    ASSERT_TRUE(editor->frameButtonPressed());
    // A whole Layer by value, so the later comparison covers shape numbers and layer data as well
    // as the geometry.
    const Layer drawn = layer1();

    trigger("mnuLimpiar");
    // Clearing also starts the numbering over. Undo must therefore bring the old numbers back, or
    // numbers held elsewhere would point at the wrong shapes.
    EXPECT_EQ(drawing().LastShapeNumber(), 0);
    EXPECT_FALSE(editor->frameButtonPressed());
    ASSERT_TRUE(entry("mnuDeshacer").isEnabled());

    trigger("mnuDeshacer");
    EXPECT_EQ(layer1(), drawn) << "the whole drawing back, numbers included";
    // The copy is kept with flags 0. Restoring the shapes without the flags would give back a
    // drawing that is neither shown nor editable.
    EXPECT_EQ(drawing().LayerFlags(kDrawingLayer), kLayerShownAndEditable);
    EXPECT_EQ(editor->UndoLayer(), 0);
    EXPECT_EQ(drawing().content().layers.size(), 1u);
    EXPECT_FALSE(entry("mnuDeshacer").isEnabled());

    // Nothing more to undo: neither the entry nor the call changes anything.
    trigger("mnuDeshacer");
    // The disabled entry does not pass the trigger on, so this direct call is what exercises
    // Deshacer with no copy left.
    editor->Deshacer();
    EXPECT_EQ(layer1(), drawn);
}

// One way of asking for a deletion. The modifier is part of the case, since the point and the
// comma count as delete keys here when they come from the keypad.
struct DeleteKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(EditorTest, DeleteAndTheKeypadDecimalKeyTakeAnUndoCopyFirst)
{
    // Depending on the keyboard layout, the keypad's decimal key arrives as a point or as a comma,
    // so both are tried. Each round places, deletes, undoes and then removes its own symbol, so
    // that the next one starts from an empty drawing.
    const DeleteKeyCase cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"KeypadPoint", Qt::Key_Period, Qt::KeypadModifier},
        {"KeypadComma", Qt::Key_Comma, Qt::KeypadModifier},
    };
    for (const DeleteKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        clickElement(12);
        const int last = drawing().LastShapeNumber();
        clickAt(60, 60); // takes a copy without the new element
        // value(0) gives 0 for an empty list instead of failing, and no shape has number 0, so the
        // next line catches a click that placed nothing.
        const int group = addedSince(last).value(0);
        ASSERT_NE(group, 0);
        drawing().SelectShape(group, false);

        QTest::keyClick(&view(), c.key, c.modifiers);
        EXPECT_FALSE(drawing().exists(group));
        trigger("mnuDeshacer");
        // The copy taken by the click does not hold the new element. Had the key taken none,
        // undoing would go back to before the click and the group would still be missing.
        EXPECT_TRUE(drawing().exists(group)) << "the copy was taken right before the key";
        EXPECT_EQ(drawing().ShapeName(group), "DiferencialV");
        drawing().DeleteShape(group);
    }
}

TEST_F(EditorTest, TheUndoCopyIsNeverWrittenToTheFilesTheEditorWrites)
{
    clickElement(16);
    clickAt(50, 50); // an undo copy now exists
    ASSERT_NE(editor->UndoLayer(), 0);
    // Reads a written file back and counts its layers. The check on opening is non-fatal because a
    // lambda that returns a value cannot use googletest's ASSERT macros.
    auto layersIn = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return readDrawingFile(file.readAll(), path).layers.size();
    };

    // A template, twice: the second save comes after another copy was taken.
    const QString path = QDir(templatesFolder(folder())).filePath("Dos veces.cad");
    // One answer for each of the two saves below, queued before the prompts appear.
    services().prompt().answers = {QString("Dos veces"), QString("Dos veces")};
    trigger("mnuGuardarPlantilla");
    EXPECT_EQ(layersIn(path), 1u);
    clickAt(80, 50);
    trigger("mnuGuardarPlantilla");
    EXPECT_EQ(layersIn(path), 1u);
    EXPECT_NE(editor->UndoLayer(), 0) << "the copy stays for the user";

    // The installation's schematic.
    records::Installation in;
    in.holder.name = "TITULAR";
    // Saving the schematic needs an open installation, so one is stored and made current first.
    // The key also decides the name of the drawing file looked up below.
    session::shared().CurrentInstallationId = records::saveInstallation(db(), in);
    ASSERT_TRUE(editor->mnuGuardarEsquema_Click());
    const QString drawingFile = schematicFiles(folder(), session::shared().CurrentInstallationId).drawing;
    EXPECT_EQ(layersIn(drawingFile), 1u);
    EXPECT_TRUE(entry("mnuDeshacer").isEnabled());
    // Its grid as the editor shows it, so that "Editar" shows it again.
    QFile file(drawingFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(readDrawingFile(file.readAll(), drawingFile).grid, drawing().grid());
}

TEST_F(EditorTest, ADrawingLoadedKeepsNoStaleUndoCopyAndTheGridEntriesFollowItsGrid)
{
    // Builds a file with two traps: a grid that snaps but is hidden, and a second layer, "patras",
    // with flags 0, just like an undo copy that had been saved along.
    Drawing stored;
    FontTable fonts;
    fonts.registerOn(stored);
    stored.SetGrid(10, qRgb(0, 0, 255));
    stored.SetGridMode(1);
    stored.SetGridVisible(false); // as the editor saves
    stored.AddLine(10, 10, 50, 10);
    const int copy = stored.AddLayer("patras");
    stored.CopyLayer(kDrawingLayer, copy);
    stored.SetLayerFlags(copy, 0);
    const QString path = folder() + "/con copia.cad";
    SaveDrawing(stored, path);

    // Gives the window a copy of its own as well. After loading, both that one and the one in the
    // file must be gone; undoing to the window's old copy would replace the loaded drawing with an
    // unrelated one.
    editor->CopiaPaTras();
    editor->loadDrawing(path);
    EXPECT_EQ(drawing().content().layers.size(), 1u);
    EXPECT_EQ(layer1().shapes, stored.content().layers.at(kDrawingLayer).shapes);
    EXPECT_EQ(editor->UndoLayer(), 0);
    EXPECT_FALSE(entry("mnuDeshacer").isEnabled());

    EXPECT_FALSE(drawing().GridVisible());
    // The caption names what the entry will do next, so with the grid hidden it offers to show it.
    EXPECT_EQ(entry("mnuMostrarRejilla").text(), "&Mostrar Rejilla");
    EXPECT_TRUE(entry("mnuAjustarRejilla").isChecked());
    EXPECT_TRUE(entry("mnuRejilla10").isChecked());
    EXPECT_FALSE(entry("mnuRejilla5").isChecked());
    trigger("mnuAjustarRejilla"); // ticked: snapping ends
    EXPECT_EQ(drawing().GridMode(), 0);
}

// --- Fonts and texts

TEST_F(EditorTest, TheFontButtonsStepTheIndexWithinItsBoundsAndGiveTheLastSelectedTextTheFont)
{
    clickTool(4);
    clickAt(50, 50);
    const int first = drawing().LastShapeNumber();
    ASSERT_EQ(drawing().ShapeKind(first), kText);
    const FontTable& fonts = editor->fonts();

    // A new text starts at index 3, so seven clicks go through entries 4 to 10, the last of the
    // eleven.
    for (int i = 4; i <= 10; ++i) {
        clickTool(5);
        EXPECT_EQ(fonts.currentIndex(), i);
        EXPECT_EQ(drawing().TextFont(first), fonts.handle(i));
    }
    clickTool(5); // at 10: nothing changes
    EXPECT_EQ(fonts.currentIndex(), 10);
    EXPECT_EQ(drawing().TextFont(first), fonts.handle(10));

    // Ten steps down from 10 end at 0, with the font checked only at the end.
    for (int i = 9; i >= 0; --i)
        clickTool(6);
    EXPECT_EQ(fonts.currentIndex(), 0);
    EXPECT_EQ(drawing().TextFont(first), fonts.handle(0));
    clickTool(6); // at 0: nothing changes
    EXPECT_EQ(fonts.currentIndex(), 0);
    EXPECT_EQ(drawing().TextFont(first), fonts.handle(0));

    // A new text resets the index; the font goes to the last text selected.
    clickTool(4);
    clickAt(50, 100);
    const int second = drawing().LastShapeNumber();
    EXPECT_EQ(fonts.currentIndex(), 3);
    EXPECT_EQ(drawing().TextFont(second), fonts.handle(3));
    // The second argument false selects this shape alone; true adds it to the selection, as the
    // tidying test does with its three symbols.
    drawing().SelectShape(first, false);
    // The index belongs to the window, not to the text. It stood at 3 after the second text was
    // placed, so the first text jumps from entry 0 to entry 4 and not to entry 1.
    clickTool(5);
    EXPECT_EQ(drawing().TextFont(first), fonts.handle(4));
    EXPECT_EQ(drawing().TextFont(second), fonts.handle(3));
}

TEST_F(EditorTest, TurningTheTextTurnsTheLastSelectedTextAboutItsPoint)
{
    const int t = text(70, 40, "C2");
    drawing().SelectShape(t, false);
    clickTool(7);
    EXPECT_DOUBLE_EQ(drawing().shape(t).angle, 90);
    // The text turns about its own point, so only the angle may change and the point must stay
    // exactly where it was.
    EXPECT_EQ(drawing().shape(t).points, QList<QPointF>{QPointF(70, 40)});
    clickTool(7);
    // Compared modulo 360 so that only the direction counts, not whether full turns were added to
    // the stored angle.
    EXPECT_DOUBLE_EQ(std::fmod(drawing().shape(t).angle, 360), 180);

    // The last selected shape is no text: nothing turns.
    clickElement(14);
    clickAt(100, 100);
    const int group = drawing().shapeNumbers(true).last();
    drawing().SelectShape(group, false);
    // The group is the last shape selected and is no text. Comparing the whole layer shows that
    // neither it nor the earlier text turned.
    const Layer before = layer1();
    clickTool(7);
    EXPECT_EQ(layer1(), before);
}

// --- Tools

TEST_F(EditorTest, TheToolEntriesSetTheSurfaceToolAndTickOneAnother)
{
    struct ToolCase {
        const char* entry;
        int tool;
    };
    // The zoom entry is chosen twice in a row at the end. Unlike panning, which goes back to
    // selection the second time, it has to stay ticked.
    const ToolCase cases[] = {
        {"mnuHerramientaZoom", kToolZoom},
        {"mnuSeleccionMultiple", kToolMultipleSelect},
        {"mnuHerramientaDesplazamiento", kToolPan},
        {"mnuSeleccionNormal", kToolSelect},
        {"mnuHerramientaZoom", kToolZoom}, // a second time it stays ticked
        {"mnuHerramientaZoom", kToolZoom},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.entry);
        clickElement(2); // a placement the tool replaces
        trigger(c.entry);
        EXPECT_EQ(view().Tool(), c.tool);
        EXPECT_EQ(editor->editMode(), EditMode::Nada);
        // Compared by name because the zoom entry fills three rows, all of which must read as
        // ticked. The std::string is needed too: two bare const char pointers would be compared by
        // address.
        for (const ToolCase& other : cases)
            EXPECT_EQ(entry(other.entry).isChecked(), std::string(other.entry) == c.entry) << other.entry;
    }

    // Panning toggles: a second time puts the selection tool back, nothing ticked.
    trigger("mnuHerramientaDesplazamiento");
    EXPECT_EQ(view().Tool(), kToolPan);
    trigger("mnuHerramientaDesplazamiento");
    EXPECT_EQ(view().Tool(), kToolSelect);
    for (const ToolCase& other : cases)
        EXPECT_FALSE(entry(other.entry).isChecked()) << other.entry;

    // A tool changed elsewhere (Escape, a palette button) unticks the entry it replaced, so
    // that panning is asked for, not ended, by the next click on its entry.
    trigger("mnuHerramientaDesplazamiento");
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_FALSE(entry("mnuHerramientaDesplazamiento").isChecked());
    // Were the tick left over from before Escape, this trigger would end panning instead of
    // starting it, and the tool would be the selection one.
    trigger("mnuHerramientaDesplazamiento");
    EXPECT_EQ(view().Tool(), kToolPan);
    trigger("mnuHerramientaZoom");
    // Button 12 sets multiple selection, so the zoom entry loses its tick. Two lines further on
    // the same button sets the tool its entry already stands for, and that tick must survive.
    clickTool(12);
    EXPECT_FALSE(entry("mnuHerramientaZoom").isChecked());
    trigger("mnuSeleccionMultiple");
    clickTool(12);
    EXPECT_TRUE(entry("mnuSeleccionMultiple").isChecked()) << "still the tool in use";
}

TEST_F(EditorTest, TheToolButtonsSetTheSurfaceToolAndEndThePlacement)
{
    // Each pair is a button number and the surface tool it sets. An element is chosen before every
    // click so that there is a placement to end.
    const std::pair<int, int> cases[] = {{8, kToolLine}, {12, kToolMultipleSelect}, {11, kToolSelect}};
    for (const auto& [button, tool] : cases) {
        SCOPED_TRACE(button);
        clickElement(6);
        clickTool(button);
        EXPECT_EQ(view().Tool(), tool);
        EXPECT_EQ(editor->editMode(), EditMode::Nada);
        EXPECT_FALSE(editor->elementButton(6)->isChecked());
    }
    // The free line tool draws.
    clickTool(8);
    const QPointF from = view().toWidget({10, 10}), to = view().toWidget({60, 10});
    // A press, two moves and a release, as in a real drag from (10, 10) to (60, 10). These QTest
    // calls take whole pixels, which is enough here because only the number and kind of the shape
    // are checked.
    QTest::mousePress(&view(), Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(&view(), ((from + to) / 2).toPoint());
    QTest::mouseMove(&view(), to.toPoint());
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, to.toPoint());
    ASSERT_EQ(drawing().LastShapeNumber(), 1);
    EXPECT_EQ(drawing().ShapeKind(1), kLine);
}

TEST_F(EditorTest, TheConnectorAndAlignmentButtonsTakeAnUndoCopyFirst)
{
    // Connectors 1 and 2, alignments 9 and 10, equal spacings 14 and 15, and the cable stub 16:
    // the tools that go on to change what is already drawn.
    for (int button : {1, 2, 9, 10, 14, 15, 16}) {
        SCOPED_TRACE(button);
        // A new text before each button makes the drawing differ from the previous copy, so a copy
        // left over from the last round cannot pass the comparison below. Its x depends on the
        // button, from 15 for button 1 to 90 for button 16.
        text(10 + 5 * button, 20, QString::number(button)); // the drawing as the button finds it
        clickElement(8);
        clickTool(button);
        EXPECT_EQ(editor->editMode(), EditMode::Nada);
        ASSERT_NE(editor->UndoLayer(), 0);
        // With nothing selected the buttons have changed nothing yet, so the layer and the copy
        // just taken must hold the same shapes.
        EXPECT_EQ(drawing().content().layers.at(editor->UndoLayer()).shapes, layer1().shapes);
        EXPECT_TRUE(entry("mnuDeshacer").isEnabled());
    }
}

TEST_F(EditorTest, AStraightConnectorDrawnWithThePointerJoinsTwoBreakersAndEscapeDropsOneInProgress)
{
    SymbolContext ctx{drawing(), editor->fonts()};
    MagnetoV(ctx, 50, 20); // output (52.5, 35)
    MagnetoV(ctx, 58, 60); // input (60.5, 60), to be lined up under the first
    // A move with no button held, which is how the pointer approaches an end before the click. It
    // is sent by hand, like the clicks, to keep the fractional position.
    auto moveTo = [&](double x, double y) {
        const QPointF at = view().toWidget({x, y});
        QMouseEvent move(QEvent::MouseMove, at, view().mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&view(), &move);
    };
    clickTool(kStraightConnector);
    moveTo(53, 35.5);
    // Half a unit off the output at (52.5, 35) both ways. The line's end at x = 52.5 below shows
    // that it took the terminal and not the pointer position.
    clickAt(53, 35.5);
    moveTo(60, 60.5);
    clickAt(60, 60.5);
    EXPECT_EQ(editor->connectors().ConnectorState(), Connectors::Idle);
    const int last = drawing().LastShapeNumber();
    ASSERT_EQ(drawing().ShapeKind(last), kLine);
    EXPECT_DOUBLE_EQ(drawing().PointX(last, 0), 52.5);
    // The second breaker's input was at x = 60.5. The line ends at 52.5, straight below its start,
    // so the breaker was moved 8 units to the left instead of the line being drawn slanted.
    EXPECT_DOUBLE_EQ(drawing().PointX(last, 1), 52.5);
    EXPECT_DOUBLE_EQ(drawing().PointY(last, 1), 60);

    // "Deshacer" takes the connector and the line-up back in one step.
    trigger("mnuDeshacer");
    EXPECT_FALSE(drawing().exists(last));

    // Escape drops a connector half drawn: its line and its marker.
    clickTool(kStraightConnector);
    moveTo(53, 35.5);
    clickAt(53, 35.5);
    ASSERT_EQ(editor->connectors().ConnectorState(), Connectors::FirstEndFixed);
    // Read while the connector is still in progress, because after Escape its number is needed to
    // check that the line is gone.
    const int provisional = editor->connectors().ConnectorLine();
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_EQ(editor->connectors().ConnectorState(), Connectors::Idle);
    EXPECT_FALSE(drawing().exists(provisional));
    // The marker's number is not known here, so the check goes over the shapes and looks for what
    // identifies one, a blue ellipse.
    for (int n : drawing().shapeNumbers())
        EXPECT_FALSE(drawing().ShapeKind(n) == kEllipse && drawing().LineColour(n) == qRgb(0, 0, 255));
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorTest, TheTidyingButtonsAlignSpaceAndGiveCircuitsTheirCables)
{
    SymbolContext ctx{drawing(), editor->fonts()};
    QList<int> groups;
    // The tops start at 40 + x / 5, so at 42, 45 and 54 for x = 10, 25 and 70. All three begin at
    // different heights and the gaps between them are uneven, which gives both tidying steps
    // something to do.
    for (double x : {10.0, 25.0, 70.0})
        groups << drawSymbol(ctx, Device::CircuitBreaker, Orientation::Vertical, x, 40 + x / 5);
    for (int g : groups)
        ASSERT_EQ(drawing().ShapeName(g), QStringLiteral("MagnetoV"));
    // The selection is made afresh before each button, always in the same order, so that no step
    // depends on what the previous tool left selected.
    auto selectAll = [&] {
        drawing().ClearSelection();
        for (int g : groups)
            drawing().SelectShape(g, true);
    };
    selectAll();
    clickTool(kAlignHorizontal);
    // All three take the 42 of the first symbol, which is also the highest.
    for (int g : groups)
        EXPECT_DOUBLE_EQ(drawing().PointY(g, 0), 42);
    selectAll();
    clickTool(kEqualHorizontal);
    // The outer two stay at 10 and 70 and the middle one moves from 25 to (10 + 70) / 2.
    EXPECT_DOUBLE_EQ(drawing().PointX(groups[1], 0), 40) << "halfway between 10 and 70";
    selectAll();
    const int before = drawing().LastShapeNumber();
    clickTool(kCableStub);
    int arrowheads = 0;
    // Goes over every number handed out since the button and not just the top level, so an
    // arrowhead inside a group is counted too. Numbers of shapes deleted meanwhile are skipped
    // before their kind is asked for.
    for (int n = before + 1; n <= drawing().LastShapeNumber(); ++n)
        arrowheads += drawing().exists(n) && drawing().ShapeKind(n) == kPolygon;
    // One arrowhead for each of the three breakers selected.
    EXPECT_EQ(arrowheads, 3);
}

// --- Grid and links

TEST_F(EditorTest, TheGridEntriesShowHideSnapAndSizeTheGrid)
{
    QAction& show = entry("mnuMostrarRejilla");
    trigger("mnuMostrarRejilla");
    EXPECT_FALSE(drawing().GridVisible());
    EXPECT_EQ(show.text(), "&Mostrar Rejilla");
    trigger("mnuMostrarRejilla");
    EXPECT_TRUE(drawing().GridVisible());
    // Hiding and showing brings back the mode the window starts with. Mode 1 is the one that
    // snaps, and the mode is 0 after snapping is turned off.
    EXPECT_EQ(drawing().GridMode(), 2);
    EXPECT_EQ(show.text(), "&Ocultar Rejilla");

    // Snapping, from a hidden grid: it shows, and a click lands on the grid.
    trigger("mnuMostrarRejilla");
    trigger("mnuAjustarRejilla");
    EXPECT_TRUE(entry("mnuAjustarRejilla").isChecked());
    EXPECT_TRUE(drawing().GridVisible());
    EXPECT_EQ(show.text(), "&Ocultar Rejilla");
    EXPECT_EQ(drawing().GridMode(), 1);
    clickElement(16);
    // With a spacing of 5 the click at (52.2, 48.9) snaps to (50, 50), and the symbol's corner
    // goes 5 up and left of that, to (45, 45). Without snapping it would be at (47.2, 43.9).
    clickAt(52.2, 48.9);
    const int frame = drawing().GroupMembers(drawing().shapeNumbers(true).last()).first();
    EXPECT_DOUBLE_EQ(drawing().PointX(frame, 0), 45);
    EXPECT_DOUBLE_EQ(drawing().PointY(frame, 0), 45);
    trigger("mnuAjustarRejilla");
    EXPECT_FALSE(entry("mnuAjustarRejilla").isChecked());
    EXPECT_EQ(drawing().GridMode(), 0);

    const std::pair<const char*, double> sizes[]
        = {{"mnuRejilla10", 10}, {"mnuRejilla5", 1}, {"mnuRejilla20", 20}, {"mnuRejilla15", 15}};
    for (const auto& [name, spacing] : sizes) {
        SCOPED_TRACE(name);
        // The grid is hidden before each size is chosen, so the checks below can tell that
        // choosing a size shows it again and corrects the caption.
        trigger("mnuMostrarRejilla");
        ASSERT_FALSE(drawing().GridVisible());
        trigger(name);
        EXPECT_DOUBLE_EQ(drawing().grid().spacing, spacing);
        EXPECT_EQ(drawing().grid().colour, qRgb(0, 0, 255));
        EXPECT_TRUE(drawing().GridVisible());
        // Snapping was turned off above, leaving mode 0, so choosing a size has to set a mode as
        // well as the spacing.
        EXPECT_NE(drawing().GridMode(), 0);
        EXPECT_EQ(show.text(), "&Ocultar Rejilla");
        for (const auto& [other, unused] : sizes)
            EXPECT_EQ(entry(other).isChecked(), std::string(other) == name) << other;
    }
}

TEST_F(EditorTest, SeeingTheLinksTogglesTheLinkDisplay)
{
    trigger("mnuVerEnlaces");
    EXPECT_TRUE(entry("mnuVerEnlaces").isChecked());
    EXPECT_TRUE(drawing().linksShown());
    trigger("mnuVerEnlaces");
    EXPECT_FALSE(entry("mnuVerEnlaces").isChecked());
    EXPECT_FALSE(drawing().linksShown());
}

// --- The title block

TEST_F(EditorTest, TheFrameButtonDrawsTheTitleBlockOfTheOpenInstallationAndTakesItAway)
{
    records::Person installer;
    installer.name = "Zuriñe Arana";
    installer.cardNumber = "48/CCBT/1234";
    records::Installation in;
    in.holder.name = "TITULAR";
    in.site.street = "CALLE DATO";
    in.site.portal = "12";
    in.site.bis = "B";
    in.site.staircase = "IZQ";
    in.site.floor = "3";
    in.site.door = "A";
    in.site.locality = "VITORIA-GASTEIZ";
    in.site.municipality = "GASTEIZ";
    in.certificate.date = "2024-03-05";
    // The installer is stored first because the installation refers to that person by key; the
    // title block gets the name and card number through it.
    in.installer.key = records::savePerson(db(), records::PersonKind::Installer, 0, installer);
    session::shared().CurrentInstallationId = records::saveInstallation(db(), in);

    // Two texts that are not part of the block, one with a name of its own and one without. Both
    // must survive when the block is taken away.
    const int note = text(50, 50, "Cuadro general");
    drawing().SetShapeName(note, "Nota");
    const int plain = text(50, 60, "Sin nombre");
    trigger("mnuZoom125"); // drawn on the window shown: 20,20–180,180
    // Read after the two texts are added, so the shapes listed since are only those of the title
    // block.
    const int last = drawing().LastShapeNumber();
    clickTool(13);
    ASSERT_TRUE(editor->frameButtonPressed());

    const QList<int> added = addedSince(last);
    // One group for the frame and its lines, then four texts at the top level.
    ASSERT_EQ(added.size(), 5);
    const int group = added[0];
    EXPECT_EQ(drawing().ShapeKind(group), kGroup);
    EXPECT_EQ(drawing().ShapeName(group), "Recuadro");
    const QList<int> members = drawing().GroupMembers(group);
    ASSERT_EQ(members.size(), 6);
    // All of it follows from the window 20 to 180. The outer rectangle is the window itself and
    // the inner one lies 1 unit inside. The lines at y = 159 and 160 close the block off above,
    // the one at 170 splits it into two rows, and the one at x = 105 into two columns.
    const QList<QList<QPointF>> parts{
        {{20, 20}, {180, 180}},
        {{21, 21}, {179, 179}},
        {{21, 160}, {179, 160}},
        {{21, 159}, {179, 159}},
        {{21, 170}, {179, 170}},
        {{105, 160}, {105, 179}},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(drawing().ShapeKind(members[i]), i < 2 ? kRectangle : kLine) << i;
        EXPECT_EQ(drawing().shape(members[i]).points, parts[i]) << i;
    }

    // Each text in font entry 4 unless that would run it out of its cell (to x = 105 on the
    // left, 179 on the right): the long address takes a smaller entry.
    struct TextCase {
        const char* name;
        const char* content;
        QPointF at;
        double cellRight;
        bool entry4;
    };
    // The address joins the site's fields in order, with the locality after the dash and the
    // municipality in brackets. The installer's name is put in capitals, Ñ included, and the
    // stored date 2024-03-05 is shown with the day first.
    const TextCase texts[] = {
        {"Instalacion", "Instalación: CALLE DATO 12 B IZQ 3 A - VITORIA-GASTEIZ (GASTEIZ)", {25, 165}, 105, false},
        {"Instalador", "Instalador: ZURIÑE ARANA", {25, 175}, 105, true},
        {"Fecha", "Fecha: 05-03-2024", {110, 165}, 179, true},
        {"Carnet", "Nº Carnet: 48/CCBT/1234", {110, 175}, 179, true},
    };
    for (int i = 0; i < 4; ++i) {
        const int t = added[i + 1];
        SCOPED_TRACE(texts[i].name);
        EXPECT_EQ(drawing().ShapeKind(t), kText);
        EXPECT_EQ(drawing().ShapeName(t), texts[i].name);
        EXPECT_EQ(drawing().ShapeText(t), QString::fromUtf8(texts[i].content));
        EXPECT_EQ(drawing().shape(t).points, QList<QPointF>{texts[i].at});
        EXPECT_EQ(drawing().TextFont(t) == editor->fonts().handle(4), texts[i].entry4);
        EXPECT_LE(drawing().box(t).right(), texts[i].cellRight);
        EXPECT_EQ(drawing().GetTextAnchor(t), kAnchorStart);
        // An owner of -1 means that the text belongs to no group. Taking the block away must
        // therefore delete the four texts as well as the group.
        EXPECT_EQ(drawing().OwnerGroup(t), -1);
    }

    clickTool(13);
    EXPECT_FALSE(editor->frameButtonPressed());
    for (int n : added)
        EXPECT_FALSE(drawing().exists(n)) << n;
    EXPECT_TRUE(drawing().exists(note));
    EXPECT_TRUE(drawing().exists(plain));
}

// --- Escape, Salir and closing

TEST_F(EditorTest, EscapeCancelsThePlacementDropsTheSelectionAndTheMarkersButNeverCloses)
{
    clickElement(4);
    clickAt(50, 50);
    const int group = drawing().LastShapeNumber() - 0;
    const int blue = marker(80, 80);
    // Two near misses for the marker removal: an ellipse of the same size in another colour, and a
    // shape of another kind in the same blue. Removing by size or by colour alone would take one
    // of them.
    const int black = drawing().AddEllipse(90, 90, 1.5, 1.5);
    const int blueBox = drawing().AddShape(kRectangle);
    drawing().SetPoint(blueBox, 0, 10, 10);
    drawing().SetPoint(blueBox, 1, 20, 20);
    drawing().SetLineColour(blueBox, qRgb(0, 0, 255));
    // Everything is selected, the marker too, so the check for an empty selection below has
    // something to prove.
    drawing().SelectAll();
    trigger("mnuHerramientaDesplazamiento");
    clickElement(4);

    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_EQ(editor->editMode(), EditMode::Nada);
    EXPECT_FALSE(editor->elementButton(4)->isChecked());
    EXPECT_EQ(view().Tool(), kToolSelect);
    EXPECT_TRUE(drawing().Selection().isEmpty());
    EXPECT_FALSE(drawing().exists(blue));
    EXPECT_TRUE(drawing().exists(black));
    EXPECT_TRUE(drawing().exists(blueBox));
    EXPECT_TRUE(drawing().exists(group));
    EXPECT_TRUE(editor->isVisible());

    // A click now selects rather than places.
    const int last = drawing().LastShapeNumber();
    // A point away from the shapes above. If the placement were still on, a new symbol would raise
    // the last number.
    clickAt(150, 150);
    EXPECT_EQ(drawing().LastShapeNumber(), last);

    // Escape on the window itself, away from the drawing.
    clickElement(5);
    // The focus goes to a palette button and the key to the window, so the drawing's own key
    // handling is not involved. Qt dialogs close on Escape by default, and this window has to stay
    // open.
    editor->elementButton(5)->setFocus();
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_EQ(editor->editMode(), EditMode::Nada);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(EditorTest, SalirAsksWhetherToStoreAndClosesEitherWay)
{
    records::Installation in;
    in.holder.name = "TITULAR";
    const qint32 key = records::saveInstallation(db(), in);
    session::shared().CurrentInstallationId = key;
    clickElement(16);
    clickAt(50, 50);
    // Counts the saved signal, which must stay at zero for "No" and be sent once for "Sí".
    QSignalSpy saved(editor.get(), &frmesquema::saved);

    // The answer is queued before the trigger because the question is asked and answered inside
    // that call.
    messages().answerNext(platform::Answer::No);
    trigger("mnuSalirEsquema");
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& asked = messages().shown().front();
    EXPECT_EQ(asked.text,
        "Antes de cerrar el diseñador de esquemas es conveniente guardar los cambios si no lo ha hecho antes.\r\n\r\n"
        "¿Desea guardar los cambios?");
    EXPECT_EQ(asked.icon, platform::Icon::Question);
    EXPECT_EQ(asked.title, "Salir");
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(saved.size(), 0);
    EXPECT_FALSE(QFileInfo::exists(schematicFiles(folder(), key).drawing));

    // Opened again: "Sí" stores first.
    editor->show();
    messages().answerNext(platform::Answer::Yes);
    trigger("mnuSalirEsquema");
    EXPECT_EQ(messages().shown().size(), 2u);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(schematicFiles(folder(), key).drawing));
    // Storing writes to two places, the drawing file in the folder and the picture in the
    // database, and both are checked.
    EXPECT_TRUE(storedSchematicPicture(db(), key).has_value());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditorTest, SalirClosesEvenWhenStoringFailed)
{
    session::shared().CurrentInstallationId = 4242; // no such installation: no memory to store in
    messages().answerNext(platform::Answer::Yes);
    trigger("mnuSalirEsquema");
    // The second message comes from the failed save. The window closes all the same, so Salir does
    // not wait for the save to succeed.
    ASSERT_EQ(messages().shown().size(), 2u) << "the question, then the failure";
    EXPECT_EQ(messages().shown()[1].title, "Aviso");
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditorTest, ClosingTheWindowAsksTooEveryTime)
{
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        editor->show();
        messages().answerNext(platform::Answer::No);
        editor->close();
        // The record of messages is not cleared between rounds, so after round n it must hold n of
        // them. A window that asked only on its first closing would fail in the second round.
        EXPECT_EQ(messages().shown().size(), size_t(time));
        EXPECT_EQ(messages().shown().back().title, "Salir");
        EXPECT_FALSE(editor->isVisible());
    }
}

// --- Printing

TEST_F(EditorTest, PrintingDeletesTheMarkersAndPrintsTheDrawingOnThePrinterChosen)
{
    text(50, 30, "Borrado");
    trigger("mnuLimpiar"); // the text now only in the hidden undo copy
    clickElement(16);
    clickAt(50, 50);
    text(50, 80, "Cuadro general");
    const int blue = marker(60, 60);
    // The scripted printer writes its output as a PDF to this path. Clearing it further down
    // stands for a print dialog that was cancelled.
    services().printers().pdfPath = folder() + "/esquema.pdf";
    trigger("mnuImprimirEsquema");
    EXPECT_FALSE(drawing().exists(blue));
    ASSERT_EQ(services().printers().requests.size(), 1u);
    ASSERT_GT(QFileInfo(services().printers().pdfPath).size(), 0);
    EXPECT_TRUE(messages().shown().empty());
    QProcess pdfText;
    // The text is read back with the external pdftotext program, where "-" sends it to standard
    // output. The machine running the tests needs that program: if it cannot start,
    // waitForFinished returns false and the test fails here.
    pdfText.start("pdftotext", {services().printers().pdfPath, "-"});
    ASSERT_TRUE(pdfText.waitForFinished(30000));
    const QByteArray printed = pdfText.readAllStandardOutput();
    EXPECT_TRUE(printed.contains("Cuadro general")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Borrado"));

    // Cancelled: nothing printed, nothing said.
    services().printers().pdfPath.clear();
    trigger("mnuImprimirEsquema");
    // The second request shows that the printer was asked for again, so the silence is that of a
    // cancelled dialog and not of an entry that did nothing.
    EXPECT_EQ(services().printers().requests.size(), 2u);
    EXPECT_TRUE(messages().shown().empty());
}

// --- Templates

class TemplateTest : public EditorTest {
protected:
    QString templates() const { return templatesFolder(folder()); }
    // Every file under the application folder.
    QStringList allFiles() const
    {
        QStringList files;
        QDirIterator it(folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order, so without sorting two equal sets of files could compare
        // as different.
        files.sort();
        return files;
    }
    // Reads a saved drawing back from disk, so that a test can check the file apart from what the
    // window shows.
    static DrawingContent read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return readDrawingFile(file.readAll(), path);
    }
};

TEST_F(TemplateTest, SavingAsTemplateAsksTheNameAndWritesItToTheTemplatesFolder)
{
    clickElement(16);
    clickAt(50, 50);
    // A marker and visible links are the temporary things on the drawing. Saving has to clear
    // both, and the checks below look for that in the window too.
    const int blue = marker(70, 70);
    trigger("mnuVerEnlaces");

    // No answer has been queued, so the prompt returns the name it proposes, "Circuito", and the
    // file becomes Circuito.cad.
    trigger("mnuGuardarPlantilla"); // the name proposed
    ASSERT_EQ(services().prompt().asked.size(), 1);
    EXPECT_EQ(services().prompt().titles.value(0), "Nombre de la plantilla");
    EXPECT_EQ(services().prompt().asked.value(0), "Introduzca el Nombre del Esquema, sin extensión.");
    EXPECT_EQ(services().prompt().defaults.value(0), "Circuito");

    const QString path = QDir(templates()).filePath("Circuito.cad");
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& said = messages().shown().front();
    EXPECT_EQ(said.text,
        "Se ha almacenado el Esquema como Plantilla en la carpeta " + QDir::toNativeSeparators(templates())
            + "\r\n\r\nSi quiere usarlo, ejecute el menú Esquema_Abrir Plantilla");
    EXPECT_EQ(said.icon, platform::Icon::Information);
    EXPECT_EQ(said.title, "Plantilla Guardada");

    EXPECT_FALSE(drawing().exists(blue));
    EXPECT_FALSE(drawing().linksShown());
    EXPECT_FALSE(entry("mnuVerEnlaces").isChecked());
    EXPECT_TRUE(drawing().GridVisible()) << "shown again";
    const DrawingContent stored = read(path);
    // The grid is hidden in the file yet still visible in the window: it is turned off for the
    // writing and then put back as it was.
    EXPECT_FALSE(stored.grid.visible) << "saved without the grid";
    EXPECT_EQ(stored.layers.at(kDrawingLayer).shapes, layer1().shapes);

    // A hidden grid stays hidden; a name with the extension keeps it.
    trigger("mnuMostrarRejilla");
    // The first two keep the extension as typed, in either case. The third loses its outer spaces
    // and is given the extension, so it becomes Vivienda.cad.
    for (const char* typed : {"Local.cad", "Local.CAD", " Vivienda "}) {
        services().prompt().answers = {QString::fromLatin1(typed)};
        trigger("mnuGuardarPlantilla");
    }
    EXPECT_FALSE(drawing().GridVisible());
    for (const char* name : {"Local.cad", "Local.CAD", "Vivienda.cad"})
        EXPECT_TRUE(QFileInfo::exists(QDir(templates()).filePath(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(QDir(templates()).filePath("Local.cad.cad")));
}

TEST_F(TemplateTest, CancellingOrAnEmptyNameSavesNothing)
{
    const QStringList before = allFiles();
    // The value without a string stands for the prompt being cancelled; the other two are
    // confirmed names that are empty or only spaces. All three end the save without a message.
    for (const std::optional<QString>& typed :
        {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("   ")}) {
        services().prompt().answers = {typed};
        trigger("mnuGuardarPlantilla");
    }
    EXPECT_EQ(services().prompt().asked.size(), 3);
    EXPECT_EQ(allFiles(), before);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(TemplateTest, ANameWithAFolderOrADriveIsRefusedAndNothingWritten)
{
    clickElement(2);
    clickAt(50, 50);
    const QStringList before = allFiles();
    // Path separators of either kind, a drive, steps to the folder above and a character that
    // Windows does not allow in file names.
    for (const char* typed : {"../x", "a/b", "C:\\x", "a\\b", "x?y", "../../fuera"}) {
        SCOPED_TRACE(typed);
        // Cleared each round so that exactly one message belongs to the name being tried.
        messages().clear();
        services().prompt().answers = {QString::fromLatin1(typed)};
        trigger("mnuGuardarPlantilla");
        ASSERT_EQ(messages().shown().size(), 1u);
        const platform::Message& said = messages().shown().front();
        EXPECT_EQ(said.text, templateFileName(QString::fromLatin1(typed)).refusal);
        EXPECT_TRUE(said.text.contains(QString::fromLatin1(typed)));
        EXPECT_EQ(said.icon, platform::Icon::Warning);
        EXPECT_EQ(said.title, "Nombre de la plantilla");
        EXPECT_EQ(allFiles(), before);
    }
    // Looks where "../x" would have landed had it been joined to the templates folder, one level
    // up.
    EXPECT_FALSE(QFileInfo::exists(circuitsFolder(folder()) + "/x.cad"));
}

TEST_F(TemplateTest, OpeningATemplateLoadsItAndShowsTheGridCancellingChangesNothing)
{
    clickElement(16);
    clickAt(50, 50);
    text(50, 80, "C1");
    services().prompt().answers = {QString("Dos circuitos")};
    trigger("mnuGuardarPlantilla");
    const QString path = QDir(templates()).filePath("Dos circuitos.cad");
    const Layer saved = layer1();
    // The drawing is emptied and the grid hidden, so a cancelled dialog can be told from one that
    // loaded something.
    trigger("mnuLimpiar");
    trigger("mnuMostrarRejilla");
    ASSERT_FALSE(drawing().GridVisible());
    messages().clear();

    // Cancelled.
    trigger("mnuAbrirPlantilla");
    ASSERT_EQ(services().files().requests.size(), 1u);
    const platform::FileDialogRequest& request = services().files().requests.front();
    EXPECT_TRUE(request.filter.contains("*.cad")) << request.filter.toStdString();
    // canonicalPath resolves links and dots, so the two folders compare equal even when they are
    // spelled differently. It needs folders that exist, and saving the template above made sure of
    // that.
    EXPECT_EQ(QDir(request.folder).canonicalPath(), QDir(templates()).canonicalPath());
    EXPECT_EQ(drawing().LastShapeNumber(), 0);
    EXPECT_FALSE(drawing().GridVisible());

    services().files().answers = {path};
    trigger("mnuAbrirPlantilla");
    EXPECT_EQ(layer1().shapes, saved.shapes);
    EXPECT_EQ(drawing().content().layers.size(), 1u);
    // Templates are saved with the grid off, so opening one has to turn it on again. This differs
    // from loadDrawing, which keeps the grid hidden when the file says so.
    EXPECT_TRUE(drawing().GridVisible());
    EXPECT_EQ(entry("mnuMostrarRejilla").text(), "&Ocultar Rejilla");
    EXPECT_TRUE(messages().shown().empty());

    // A file that is no drawing leaves the drawing as it was.
    const QString damaged = folder() + "/roto.cad";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no es un dibujo\n");
    file.close();
    services().files().answers = {damaged};
    trigger("mnuAbrirPlantilla");
    EXPECT_EQ(layer1().shapes, saved.shapes);
}

// --- Template names

struct NameCase {
    const char* typed;
    const char* fileName; // nullptr: refused
};

// googletest finds this function by the type of its argument, so it has to stay in the namespace
// of NameCase. Without it a failing case would be shown as raw bytes instead of the name typed.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class TemplateNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(TemplateNameTest, GivesTheFileNameOrARefusal)
{
    const NameCase& c = GetParam();
    const TemplateName name = templateFileName(QString::fromUtf8(c.typed));
    // Exactly one of the two results is filled in: a file name with no refusal, or a refusal with
    // no file name.
    if (c.fileName) {
        EXPECT_EQ(name.fileName, QString::fromUtf8(c.fileName));
        EXPECT_TRUE(name.refusal.isEmpty()) << name.refusal.toStdString();
    } else {
        EXPECT_TRUE(name.fileName.isEmpty()) << name.fileName.toStdString();
        EXPECT_TRUE(name.refusal.startsWith("El nombre")) << name.refusal.toStdString();
    }
}

// Only .cad and .CAD count as the extension, so "Vivienda.Cad" gets a second one and the dot in
// "v1.2" is part of the name. Refused are names that are blank, hold a path, a drive, a control
// character or one Windows forbids, or end in a dot, and the Windows device names, even with an
// extension, as in "nul.cad".
INSTANTIATE_TEST_SUITE_P(Names, TemplateNameTest,
    ::testing::Values(NameCase{"Circuito", "Circuito.cad"}, NameCase{"Vivienda.cad", "Vivienda.cad"},
        NameCase{"Vivienda.CAD", "Vivienda.CAD"}, NameCase{"Vivienda.Cad", "Vivienda.Cad.cad"},
        NameCase{"  Local  ", "Local.cad"}, NameCase{"Vivienda grado básico", "Vivienda grado básico.cad"},
        NameCase{"v1.2", "v1.2.cad"}, NameCase{"cad", "cad.cad"}, NameCase{"", nullptr}, NameCase{"   ", nullptr},
        NameCase{"../x", nullptr}, NameCase{"..", nullptr}, NameCase{"a/b", nullptr}, NameCase{"/raiz", nullptr},
        NameCase{"C:\\x", nullptr}, NameCase{"C:x", nullptr}, NameCase{"a\\b", nullptr}, NameCase{"x?y", nullptr},
        NameCase{"x*", nullptr}, NameCase{"a<b>", nullptr}, NameCase{"a|b", nullptr}, NameCase{"a\"b", nullptr},
        NameCase{"tab\tx", nullptr}, NameCase{"Circuito.", nullptr}, NameCase{"CON", nullptr},
        NameCase{"nul.cad", nullptr}, NameCase{"LPT1", nullptr}));

} // namespace
