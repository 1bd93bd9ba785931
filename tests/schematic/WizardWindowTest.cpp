// The schematic wizard's windows driven as the user drives them: the picture buttons and the
// level frames' buttons clicked, the tree area clicked and typed at, the text dialog filled in,
// the preview and the generation into the editor, with scripted message boxes.

#include "schematic/ui/frmAsistenteBis.h"

#include "schematic/SchematicGenerator.h"
#include "schematic/ui/DrawingView.h"
#include "schematic/ui/WizardTreeView.h"
#include "schematic/ui/frmTexto.h"
#include "schematic/ui/frmesquema.h"
#include "support/OnModal.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace schematic;
using platform::Answer;
using testing_support::OnModal;

constexpr int kRcd = kResidualCurrentElement;
constexpr int kBreaker = kBreakerElement;

// Fixture that keeps one shown editor and one shown wizard per test. Tests drive the wizard with
// real mouse and key events through the helpers below, then check its model, the painted tree, the
// two drawing surfaces and the scripted message boxes. The tests never wait for an answer: a
// question without a queued answer takes its default button.
class WizardWindowTest : public testing_support::AppFolderTest {
protected:
    // The editor comes first because openWizard passes it to the wizard. Nothing is asserted here,
    // since googletest's fatal assertions cannot be used in a constructor; SetUp does the check.
    WizardWindowTest()
    {
        editor = std::make_unique<frmesquema>();
        editor->show();
        openWizard();
    }

    // Waits for the first wizard to be on screen before a test sends clicks or keys to it. Wizards
    // opened later with openWizard do not pass through this wait.
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get())); }

    // A fresh wizard, shown as the editor shows it; the text dialog stays closed unless a
    // test asks for it.
    void openWizard(bool textDialog = false)
    {
        // The old wizard is destroyed before the new one is built. Assigning the new pointer alone
        // would construct the second wizard while the first still existed as a child of the same
        // editor.
        wizard.reset();
        wizard = std::make_unique<frmAsistenteBis>(*editor);
        // A fresh model has ShowTextDialog on, so without this line each add() in a test would
        // open a modal text dialog. It is set before the first addition can happen.
        wizard->model().setShowTextDialog(textDialog);
        wizard->show();
    }

    // This reference and the one from tree() belong to the current wizard. openWizard and
    // wizard.reset() leave earlier ones dangling, so fetch them again instead of keeping them.
    WizardModel& model() { return wizard->model(); }
    WizardTreeView& tree() { return *wizard->treeView(); }

    // Looks a child up by object name, as a QPushButton unless another type is given. A missing
    // widget is recorded as a non-fatal failure and null is returned, because fatal assertions
    // need a void function. Callers that dereference the result directly depend on the name
    // existing.
    template <class Widget = QPushButton> Widget* find(const QString& name)
    {
        auto* w = wizard->findChild<Widget*>(name);
        if (!w)
            ADD_FAILURE() << "no widget " << name.toStdString();
        return w;
    }
    // Does nothing more when the button is missing, as find() has already recorded the failure.
    void click(const QString& name)
    {
        if (QPushButton* b = find(name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Presses the picture button of a level. For levels 2 and 3 the new element goes under the
    // current selection, and adding does not move the selection, so the parent has to be clicked
    // first.
    void add(int level, int type) { QTest::mouseClick(wizard->addButton(level, type), Qt::LeftButton); }
    // Selects an element by clicking the middle of its box, in the tree widget's own coordinates.
    // The assertion leaves just this helper, so after a missing box the calling test carries on
    // with the old selection.
    void clickBox(const ElementPath& path)
    {
        const QRect r = tree().boxRect(path);
        ASSERT_FALSE(r.isNull()) << "no box";
        QTest::mouseClick(&tree(), Qt::LeftButton, {}, r.center());
    }
    // The colour painted just inside a box's border.
    QColor boxColour(const ElementPath& path)
    {
        const QRect r = tree().boxRect(path);
        // One pixel in from the corner skips the border line. Widget coordinates are used directly
        // as image coordinates, which holds at a device pixel ratio of 1.
        return tree().grab().toImage().pixelColor(r.topLeft() + QPoint(1, 1));
    }
    // Crops the painted tree to one box. Fill colour and size are part of the image too, so two
    // pictures should be compared in the same selection state and with boxes of equal size.
    QImage boxPicture(const ElementPath& path) { return tree().grab(tree().boxRect(path)).toImage(); }

    // One element per level, built with the buttons.
    void buildOneOneOne(int type = kBreaker)
    {
        // Each level's parent is clicked before the next addition. The helper expects an empty
        // tree, since it always clicks {0} and {0, 0}, and it ends with {0, 0} still selected, not
        // the new circuit.
        add(1, type);
        clickBox({0});
        add(2, type);
        clickBox({0, 0});
        add(3, type);
    }

    // Texts of the boxes shown since the last messages().clear(), in the order they appeared.
    QStringList shownTexts() { return messages().texts(); }

    // The top-level groups of a drawing with their frame's anchor.
    static QList<QPointF> symbolAnchors(const Drawing& d)
    {
        QList<QPointF> anchors;
        // Anchors are collected in the order the drawing lists its shapes, so a test that compares
        // whole lists also fixes that order.
        for (int n : d.shapeNumbers(true)) {
            if (d.ShapeKind(n) != kGroup)
                continue;
            const QString name = d.ShapeName(n);
            // Groups with other names are passed over. The preview test ticks the surge protection
            // symbol as well and still expects 5 anchors for its five elements.
            if (name == "MagnetoV" || name == "DiferencialV") {
                // Relies on the frame being the first member of the symbol's group and on its
                // point 0 being the anchor. Reordering the members when a symbol is drawn would
                // change the values the tests compare.
                const int frame = d.GroupMembers(n).first();
                anchors << QPointF(d.PointX(frame, 0), d.PointY(frame, 0));
            }
        }
        return anchors;
    }

    // Members are destroyed in reverse order, so the wizard goes before the editor that is its Qt
    // parent. Swapped, the editor would delete its child first and the wizard's unique_ptr would
    // delete it again.
    std::unique_ptr<frmesquema> editor;
    std::unique_ptr<frmAsistenteBis> wizard;
};

// --- The window

TEST_F(WizardWindowTest, OpensAtTheEditorsCornerWithItsFramesAndAnEmptyModel)
{
    EXPECT_EQ(wizard->objectName(), "frmAsistenteBis");
    EXPECT_EQ(wizard->windowTitle(), "Asistente para Esquemas Unifilares");
    EXPECT_TRUE(wizard->isModal());
    EXPECT_EQ(wizard->parentWidget(), editor.get());
    EXPECT_EQ(wizard->pos(), editor->pos());

    // The fixture has already switched ShowTextDialog off in its own wizard, so the initial state
    // of the model can be read only from a second, untouched one.
    frmAsistenteBis fresh(*editor);
    EXPECT_TRUE(fresh.model().elements().empty());
    EXPECT_FALSE(fresh.model().selection());
    EXPECT_TRUE(fresh.model().ShowTextDialog());
    EXPECT_FALSE(fresh.model().FromPreview());
    EXPECT_EQ(fresh.model().surgeProtection(), SurgeProtection{});

    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // The widgets of a level share a name stem and end in the level number, as in fraNivel1 or
        // cmdTexto1.
        const QString n = QString::number(level);
        auto* frame = find<QGroupBox>("fraNivel" + n);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), n + "º Nivel");
        for (const char* caption : {"Texto", "Cambiar", "Eliminar"}) {
            auto* b = find(QString::fromLatin1("cmd%1%2").arg(caption, n));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), caption);
            EXPECT_EQ(b->parentWidget(), frame);
        }
        // The upper picture button adds a residual-current device, the lower one a breaker.
        QAbstractButton* upper = wizard->addButton(level, kRcd);
        QAbstractButton* lower = wizard->addButton(level, kBreaker);
        ASSERT_TRUE(upper && lower);
        EXPECT_EQ(upper->parentWidget(), frame);
        // Both positions are mapped to the wizard, so they are compared in one coordinate system
        // whatever the layout nests the buttons in.
        EXPECT_LT(upper->mapTo(wizard.get(), QPoint()).y(), lower->mapTo(wizard.get(), QPoint()).y());
        EXPECT_FALSE(upper->icon().isNull());
        EXPECT_FALSE(lower->icon().isNull());
        EXPECT_EQ(upper->toolTip(), "Añadir un diferencial");
        EXPECT_EQ(lower->toolTip(), "Añadir un magnetotérmico");
    }

    EXPECT_EQ(find<QGroupBox>("fraSobretension")->title(), "Protección contra sobretensión");
    // The ampersand marks a Qt mnemonic. It is removed so that the check covers the wording and
    // not the choice of shortcut letter.
    EXPECT_EQ(find<QCheckBox>("chkSobretension")->text().remove('&'), "Añadir símbolo");
    EXPECT_EQ(find<QLabel>("lblIntensidad")->text().remove('&'), "Intensidad");
    EXPECT_EQ(find<QLineEdit>("txtIntensidad")->toolTip(), "Max. 10 caracteres");
    EXPECT_EQ(find("cmdVistaPrevia")->text().remove('&'), "Vista Previa");
    EXPECT_EQ(find("cmdGenerar")->text().remove('&'), "Generar Esquema");
    EXPECT_EQ(find("cmdSalir")->text().remove('&'), "Salir");

    // The preview's own surface, its fonts registered from the start.
    EXPECT_FALSE(wizard->previewShown());
    EXPECT_FALSE(wizard->previewFrame()->isVisible());
    EXPECT_EQ(wizard->flpVistaPrevia()->objectName(), "flpVistaPrevia");
    // Addresses are compared: the preview view must show the very surface the wizard draws on, and
    // that surface must not be the editor's.
    EXPECT_EQ(&wizard->flpVistaPrevia()->drawing(), &wizard->previewSurface());
    EXPECT_NE(&wizard->previewSurface(), &editor->surface());
    EXPECT_EQ(wizard->previewSurface().window(), (Window{0, 0, 200, 200}));
    ASSERT_TRUE(wizard->previewFonts().isRegistered());
    EXPECT_EQ(wizard->previewSurface().font(wizard->previewFonts().handle(2)), (FontSpec{"Arial", 3, "N"}));
    EXPECT_EQ(wizard->previewSurface().font(wizard->previewFonts().handle(3)), (FontSpec{"Arial", 4, "N"}));

    // The whole window fits a small screen.
    EXPECT_LE(wizard->width(), 1366);
    EXPECT_LE(wizard->height(), 700);
}

TEST_F(WizardWindowTest, TheSurgeProtectionFieldsFeedTheModel)
{
    auto* symbol = find<QCheckBox>("chkSobretension");
    auto* current = find<QLineEdit>("txtIntensidad");
    // The box is toggled from the keyboard, and the model is read straight afterwards, without
    // leaving the field or pressing a command. The second press of the space bar must take the
    // value back.
    QTest::keyClick(symbol, Qt::Key_Space);
    EXPECT_TRUE(model().surgeProtection().addSymbol);
    // Sixteen characters are typed and the first ten are kept, spaces included, so the text ends
    // after "al". The model must hold the cut text, not what was typed.
    QTest::keyClicks(current, "15 kA y algo mas");
    EXPECT_EQ(current->text(), "15 kA y al") << "ten characters at most";
    EXPECT_EQ(model().surgeProtection().current, "15 kA y al");
    QTest::keyClick(symbol, Qt::Key_Space);
    EXPECT_FALSE(model().surgeProtection().addSymbol);
}

TEST_F(WizardWindowTest, TheTabOrderVisitsTheTreeTheFramesAndTheCommands)
{
    QStringList chain;
    // The walk starts at the tree and ends on reaching it again, hence the do-while: a loop
    // testing first would stop at once.
    QWidget* w = &tree();
    do {
        // Qt's focus chain also holds widgets the Tab key skips, such as labels, group boxes and
        // the hidden preview. This condition keeps those that Tab would stop at in the wizard as
        // shown.
        if (w->isVisibleTo(wizard.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != &tree() && chain.size() < 50);
    // One tree, five buttons in each of the three frames and five widgets after them make 21
    // stops. The limit of 50 collected names above is well clear of that and ends the loop if the
    // chain never returns to the tree.
    const QStringList expected{"picArbol", "cmdDiferencial1", "cmdMagneto1", "cmdTexto1", "cmdCambiar1", "cmdEliminar1",
        "cmdDiferencial2", "cmdMagneto2", "cmdTexto2", "cmdCambiar2", "cmdEliminar2", "cmdDiferencial3", "cmdMagneto3",
        "cmdTexto3", "cmdCambiar3", "cmdEliminar3", "chkSobretension", "txtIntensidad", "cmdVistaPrevia", "cmdGenerar",
        "cmdSalir"};
    EXPECT_EQ(chain, expected);
}

// --- Adding and the tree area

TEST_F(WizardWindowTest, ThePictureButtonsAddUnderTheSelectionAndTheBoxesFollowTheLayout)
{
    add(1, kRcd);
    add(1, kBreaker);
    ASSERT_EQ(model().elements().size(), 2u);
    EXPECT_EQ(model().elements()[0].type, kRcd);
    EXPECT_EQ(model().elements()[1].type, kBreaker);
    EXPECT_FALSE(model().selection()) << "adding selects nothing";
    // Two level-1 slots of (11800 - 200) / 2 twips, each box 40 narrower, at 15 twips a pixel,
    // the rows 100 twips from the area's left.
    EXPECT_EQ(tree().boxRect({0}), QRect(7, 4, 384, 37));
    // The first slot starts at 100 twips, 6.67 pixels, rounded to 7. The second starts at 100 +
    // 5800 = 5900 twips, 393.3 pixels, rounded to 393. The width is (5800 - 40) / 15 = 384.
    EXPECT_EQ(tree().boxRect({1}), QRect(393, 4, 384, 37));

    clickBox({1});
    EXPECT_EQ(model().selection(), (ElementPath{1}));
    add(2, kBreaker);
    add(2, kRcd);
    ASSERT_EQ(model().childCount({1}), 2);
    EXPECT_EQ(model().element({1, 1})->type, kRcd);
    // The children share their parent's slot of 5800 twips, 2900 each, so a box is 2860 / 15 =
    // 190.67, rounded to 191 pixels wide. The second one starts at 5900 + 2900 = 8800 twips,
    // 586.67 pixels, rounded to 587.
    EXPECT_EQ(tree().boxRect({1, 0}), QRect(393, 44, 191, 37));
    EXPECT_EQ(tree().boxRect({1, 1}), QRect(587, 44, 191, 37));

    clickBox({1, 1});
    add(3, kBreaker);
    EXPECT_EQ(model().childCount({1, 1}), 1);
    // A lone child takes the whole slot of its parent, so left edge and width equal those of {1,
    // 1}.
    EXPECT_EQ(tree().boxRect({1, 1, 0}), QRect(587, 83, 191, 37));
    // Two level-1, two level-2 and one level-3 element.
    EXPECT_EQ(tree().boxes().size(), 5u);
    EXPECT_TRUE(messages().shown().empty());

    // Only the selected box is grey, in its level's grey; a click beside every box changes nothing.
    EXPECT_EQ(boxColour({1, 1}), selectedBoxColour(2));
    for (const ElementPath& other : {ElementPath{0}, ElementPath{1}, ElementPath{1, 0}, ElementPath{1, 1, 0}})
        EXPECT_EQ(boxColour(other), QColor(Qt::white));
    // The height of 10 lies within the level-1 row, which runs from 4 to 40, while the point is to
    // the right of box {1}, whose last pixel column is 776. A hit test that looked at the row
    // alone would select {1} here.
    QTest::mouseClick(&tree(), Qt::LeftButton, {}, QPoint(tree().width() - 5, 10));
    EXPECT_EQ(model().selection(), (ElementPath{1, 1}));
    clickBox({1, 1, 0});
    EXPECT_EQ(boxColour({1, 1, 0}), selectedBoxColour(3));
    EXPECT_EQ(boxColour({1, 1}), QColor(Qt::white));
    // Moves the selection up to {0}, which leaves both level-2 boxes white. As they are also the
    // same size, 191 by 37, the comparison below can differ through the element's picture.
    clickBox({0});
    EXPECT_EQ(boxColour({0}), selectedBoxColour(1));

    // Each box shows its element's picture.
    EXPECT_NE(boxPicture({1, 0}), boxPicture({1, 1})) << "a breaker and a residual-current device";
}

// A box with OK only, no icon and no title of its own.
platform::Message plain(const QString& text)
{
    // Gives text, icon and title, the three members the refusal test compares with an expected
    // message. That test checks the buttons by itself.
    return {text, platform::Icon::None, QString()};
}

// One refused click: how to build the tree, which button of which level to press and the message
// that must appear.
struct RefusalCase {
    const char* name;
    // A std::function and not a plain function pointer, because some of the cases capture the
    // shared oneOfEach builder.
    std::function<void(WizardModel&)> tree; // the tree before the click
    int level;
    // The command names come without their level number; the loop appends it, so "cmdTexto" at
    // level 2 presses cmdTexto2.
    const char* button; // "add", "cmdTexto", "cmdCambiar", "cmdEliminar"
    platform::Message expected;
};

TEST_F(WizardWindowTest, EachRefusalShowsItsMessageAndChangesNothing)
{
    using platform::Icon;
    // Builds straight on the model, which needs the same selections as the buttons do. Clearing
    // the selection at the end gives the cases their starting point; those that need one select it
    // afterwards.
    auto oneOfEach = [](WizardModel& m) {
        m.PonNiv1(kBreaker);
        m.select({0});
        m.PonNivel2(kBreaker);
        m.select({0, 0});
        m.PonNivel3(kBreaker);
        m.clearSelection();
    };
    const RefusalCase cases[] = {
        {"a fourth level-1 element",
            [](WizardModel& m) {
                // Fills the first level to its limit of 3, so the click under test is the fourth
                // addition.
                for (int i = 0; i < 3; ++i)
                    m.PonNiv1(kBreaker);
            },
            1, "add", plain("El número máximo de elementos en el primer nivel es de 3")},
        {"a fifth level-2 child",
            [](WizardModel& m) {
                m.PonNiv1(kBreaker);
                m.select({0});
                // The limit of 4 counts the children of one parent, so they all go under the
                // selected {0}.
                for (int i = 0; i < 4; ++i)
                    m.PonNivel2(kBreaker);
            },
            2, "add", plain("No puede introducir más de 4 elementos colgando de cada elemento de nivel 1")},
        {"a thirteenth level-3 child",
            [](WizardModel& m) {
                m.PonNiv1(kBreaker);
                m.select({0});
                m.PonNivel2(kBreaker);
                m.select({0, 0});
                // Twelve circuits under {0, 0} fill it, again a limit for one parent.
                for (int i = 0; i < 12; ++i)
                    m.PonNivel3(kBreaker);
            },
            3, "add", wizard_messages::level3Full()},
        {"level 2 without a level-1 selection", oneOfEach, 2, "add",
            plain("Debe seleccionar un elemento del Nivel 1 antes de introducir elementos en el segundo nivel")},
        {"level 3 with a level-1 selection",
            [&](WizardModel& m) {
                oneOfEach(m);
                // Here something is selected, but on level 1, while a circuit needs a level-2
                // parent. The refusal must look at the selection's level and not just at whether
                // there is one.
                m.select({0});
            },
            3, "add",
            plain("Debe seleccionar un elemento del Nivel 2 antes de introducir elementos en el tercer nivel")},
        {"Texto without a selection", oneOfEach, 1, "cmdTexto",
            {"Debe seleccionar un elemento de primer nivel antes de modificar su texto", Icon::Warning, "Error"}},
        {"Texto with the selection on another level",
            [&](WizardModel& m) {
                oneOfEach(m);
                // The selection is a circuit and the button pressed is that of level 2, so it must
                // be refused as if nothing were selected.
                m.select({0, 0, 0});
            },
            2, "cmdTexto",
            {"Debe seleccionar un elemento de segundo nivel antes de modificar su texto", Icon::Warning, "Error"}},
        {"Cambiar without a selection", oneOfEach, 3, "cmdCambiar",
            {"Debe seleccionar un elemento de tercer nivel antes de cambiar su tipo", Icon::Warning, "Error"}},
        {"Eliminar on level 1 without a selection", oneOfEach, 1, "cmdEliminar", plain("Selecciona algo")},
        {"Eliminar on level 2 without a selection", oneOfEach, 2, "cmdEliminar",
            {"Antes de eliminar un elemento de segundo nivel, debe seleccionarlo.", Icon::Warning,
                "Seleccione elemento"}},
        {"Eliminar on level 3 without a selection", oneOfEach, 3, "cmdEliminar", plain("Selecciona algo")},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        openWizard(true); // a refused addition opens no text dialog either
        // The case changes the model behind the window's back; showModel then brings the tree area
        // in line with it. Without that call the box count at the end of the loop would be
        // compared with an outdated tree.
        c.tree(model());
        wizard->showModel();
        // A copy, not a reference, as it has to survive the click to be compared with the model
        // afterwards.
        const std::vector<WizardElement> before = model().elements();
        const auto selection = model().selection();
        messages().clear();
        // Stands ready for a text dialog during the click. The handler is empty because the test
        // needs to know only whether one opened.
        OnModal<frmTexto> texts([](frmTexto&) {});
        if (QString(c.button) == "add")
            add(c.level, kBreaker);
        else
            click(QString::fromLatin1(c.button) + QString::number(c.level));
        EXPECT_FALSE(texts.handled());
        // Being fatal, this ends the whole test and not just the current case, which protects the
        // call to front() below from an empty list.
        ASSERT_EQ(messages().shown().size(), 1u);
        const platform::Message& shown = messages().shown().front();
        EXPECT_EQ(shown.text, c.expected.text);
        EXPECT_EQ(shown.icon, c.expected.icon);
        EXPECT_EQ(shown.title, c.expected.title);
        EXPECT_EQ(shown.buttons, platform::Buttons::Ok);
        EXPECT_EQ(model().elements(), before);
        EXPECT_EQ(model().selection(), selection);
        // The tree area must agree with the model as well. With twelve circuits that is 1 + 1 + 12
        // = 14 boxes, and a box painted for the refused one would make 15.
        EXPECT_EQ(
            tree().boxes().size(), size_t(model().countAtLevel(1) + model().countAtLevel(2) + model().countAtLevel(3)));
    }
}

TEST_F(WizardWindowTest, CambiarTogglesTheSelectedElementsTypeAndPicture)
{
    buildOneOneOne();
    clickBox({0, 0});
    // Taken while the box is selected, and it stays selected through both changes. The grey fill
    // is therefore the same in all the pictures and a difference comes from the element's type.
    const QImage breaker = boxPicture({0, 0});
    click("cmdCambiar2");
    EXPECT_EQ(model().element({0, 0})->type, kRcd);
    EXPECT_NE(boxPicture({0, 0}), breaker);
    EXPECT_EQ(model().element({0})->type, kBreaker) << "only the selected element";
    EXPECT_EQ(model().element({0, 0, 0})->type, kBreaker);
    // A second press returns to the first type, and the picture must match the first one pixel by
    // pixel.
    click("cmdCambiar2");
    EXPECT_EQ(model().element({0, 0})->type, kBreaker);
    EXPECT_EQ(boxPicture({0, 0}), breaker);
    EXPECT_EQ(model().selection(), (ElementPath{0, 0}));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(WizardWindowTest, EliminarAsksFirstAndNoKeepsTheTree)
{
    // Two level-1 elements, each with a child and a grandchild.
    for (int i = 0; i < 2; ++i) {
        // The two level-1 elements get different types, so that the one left after the deletion
        // can be told from the one removed.
        add(1, i == 0 ? kBreaker : kRcd);
        clickBox({i});
        add(2, kBreaker);
        clickBox({i, 0});
        add(3, kBreaker);
    }
    // Marks the circuit of the second branch, to follow its text when the branch changes its
    // index.
    model().setText({1, 0, 0}, kCurrentSlot, "16 A");
    // The loop ended with {1, 0} selected; the deletion under test is that of the first branch.
    clickBox({0});
    const std::vector<WizardElement> before = model().elements();

    // No answer is queued, so the box takes its default. This checks that No is the default and
    // that it keeps the tree, before the same is done with an explicit No.
    click("cmdEliminar1"); // answered with its default button
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& asked = messages().shown().front();
    EXPECT_EQ(asked.text,
        "Si elimina el elemento seleccionado, se eliminarán además todos los niveles que cuelgan de él.\r\n\r\n"
        "¿Desea eliminar el elemento seleccionado?");
    EXPECT_EQ(asked.icon, platform::Icon::Warning);
    EXPECT_EQ(asked.title, "Comprobar eliminación");
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, Answer::No);
    EXPECT_EQ(model().elements(), before);
    messages().answerNext(Answer::No);
    click("cmdEliminar1");
    EXPECT_EQ(model().elements(), before);
    EXPECT_EQ(tree().boxes().size(), 6u);

    // Yes: the first goes with everything below it; the second moves into its place.
    messages().answerNext(Answer::Yes);
    click("cmdEliminar1");
    ASSERT_EQ(model().elements().size(), 1u);
    EXPECT_EQ(model().elements()[0], before[1]);
    // The path {1, 0, 0} has become {0, 0, 0}: indices above the removed element move down by one,
    // and the texts travel with their elements.
    EXPECT_EQ(model().text({0, 0, 0}, kCurrentSlot), "16 A");
    // The selection must be dropped with the element, otherwise {0} would now name the branch that
    // moved into its place.
    EXPECT_FALSE(model().selection());
    EXPECT_EQ(tree().boxes().size(), 3u);
    // One element takes the full 11600 twips: (11600 - 40) / 15 = 770.67, rounded to 771 pixels.
    EXPECT_EQ(tree().boxRect({0}), QRect(7, 4, 771, 37)) << "laid out again";

    // A circuit: its own question.
    clickBox({0, 0, 0});
    messages().clear();
    messages().answerNext(Answer::Yes);
    // A circuit has nothing below it, so its question does not mention the levels that hang from
    // an element.
    click("cmdEliminar3");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown().front().text, "¿Está seguro de querer eliminar el elemento seleccionado?");
    EXPECT_EQ(messages().shown().front().defaultAnswer, Answer::No);
    EXPECT_EQ(model().childCount({0, 0}), 0);
    EXPECT_EQ(tree().boxes().size(), 2u);
}

// --- The text dialog

TEST_F(WizardWindowTest, TheTextDialogOpensAfterAnAdditionAndAceptarStoresItsFields)
{
    openWizard(true);
    // Set by the handler, so that the test can tell that the expectations inside it really ran.
    bool checked = false;
    // The handler runs while add() below is still waiting inside the modal dialog, so it has to be
    // in place before the click and has to close the dialog itself.
    OnModal<frmTexto> dialog([&](frmTexto& d) {
        checked = true;
        EXPECT_EQ(d.windowTitle(), "Texto de los Elementos");
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.findChild<QLabel*>("lblTitulo")->text(),
            "Introduzca el texto que desea que aparezca acompañando a este elemento en el esquema.");
        EXPECT_EQ(d.path(), (ElementPath{0}));
        const QStringList labels{"Intensidad", "Sección", "Canalización", "Descripción"};
        // The label list is indexed by slot number, so this also fixes the order of the slots. The
        // description field exists at every level but is hidden for this level-1 element.
        for (int slot = 0; slot < kTextSlots; ++slot) {
            EXPECT_EQ(d.fieldLabel(slot)->text().remove('&'), labels[slot]);
            EXPECT_TRUE(d.field(slot)->text().isEmpty()) << "a new element's texts are empty";
            EXPECT_EQ(d.field(slot)->isVisible(), slot != kDescriptionSlot) << slot;
        }
        EXPECT_TRUE(d.showTextBox()->isChecked());
        EXPECT_EQ(d.showTextBox()->toolTip(), "Muestra la ventana de texto al introducir un elemento en el esquema.");
        // 2700 twips high for levels 1 and 2, centred across the wizard, 300 twips above its middle.
        EXPECT_EQ(d.height(), 180);
        const QRect w = wizard->frameGeometry();
        // At 15 twips a pixel, 300 twips are 20 pixels and the height of 2700 twips is 180. The
        // position is worked out from the wizard's outer frame, title bar included.
        EXPECT_EQ(d.pos(), QPoint(w.left() + w.width() / 2 - d.width() / 2, w.top() + w.height() / 2 - 20));

        QTest::keyClicks(d.field(kCurrentSlot), "40 A");
        QTest::keyClicks(d.field(kSectionSlot), "10 milimetros cuadrados");
        QTest::keyClicks(d.field(kConduitSlot), "32");
        // Two digits, a space, the ten letters of "milimetros", another space and one letter make
        // fifteen, so the rest of the last word is lost.
        EXPECT_EQ(d.field(kSectionSlot)->text(), "10 milimetros c") << "fifteen characters at most";
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
    });
    add(1, kBreaker);
    ASSERT_TRUE(dialog.handled());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog.leftOpen());
    EXPECT_EQ(model().text({0}, kCurrentSlot), "40 A");
    EXPECT_EQ(model().text({0}, kSectionSlot), "10 milimetros c");
    EXPECT_EQ(model().text({0}, kConduitSlot), "32");
    // The box was left ticked, so accepting must keep the dialog opening by itself.
    EXPECT_TRUE(model().ShowTextDialog());
}

TEST_F(WizardWindowTest, ALevel3ElementsDialogIsTallerAndTakesTheDescription)
{
    buildOneOneOne();
    clickBox({0, 0, 0});
    OnModal<frmTexto> dialog([&](frmTexto& d) {
        EXPECT_EQ(d.path(), (ElementPath{0, 0, 0}));
        // 3200 / 15 is 213.33, rounded to 213; the extra height over the 180 of the upper levels
        // goes with the description field.
        EXPECT_EQ(d.height(), 213) << "3200 twips";
        EXPECT_TRUE(d.field(kDescriptionSlot)->isVisible());
        EXPECT_TRUE(d.fieldLabel(kDescriptionSlot)->isVisible());
        EXPECT_FALSE(d.showTextBox()->isChecked()) << "the model's ShowTextDialog";
        // Each slot gets a text with its own number, so that texts stored in the wrong slot would
        // show. Each is cut after fifteen characters, for slot 0 to "Texto 0 demasia".
        for (int slot = 0; slot < kTextSlots; ++slot)
            QTest::keyClicks(d.field(slot), QString("Texto %1 demasiado largo").arg(slot));
        QTest::keyClick(d.field(kDescriptionSlot), Qt::Key_Return); // the default button
    });
    // The command opens the dialog even though ShowTextDialog is off; that setting governs just
    // the dialog that follows an addition.
    click("cmdTexto3");
    ASSERT_TRUE(dialog.handled());
    EXPECT_FALSE(dialog.leftOpen());
    for (int slot = 0; slot < kTextSlots; ++slot)
        EXPECT_EQ(model().text({0, 0, 0}, slot), QString("Texto %1 demasia").arg(slot));
}

TEST_F(WizardWindowTest, CancelarKeepsTheStoredTextsWhichTheDialogShows)
{
    buildOneOneOne();
    model().acceptTexts({0, 0}, {"40 A", "10", "32", ""}, false);
    clickBox({0, 0});
    OnModal<frmTexto> dialog([&](frmTexto& d) {
        EXPECT_EQ(d.field(kCurrentSlot)->text(), "40 A");
        EXPECT_EQ(d.field(kSectionSlot)->text(), "10");
        EXPECT_EQ(d.field(kConduitSlot)->text(), "32");
        EXPECT_FALSE(d.field(kDescriptionSlot)->isVisible());
        // Both a text and the check box are changed before cancelling, because Cancelar must
        // discard the two of them: the text stays "40 A" and ShowTextDialog stays off.
        d.field(kCurrentSlot)->setText("63 A");
        d.showTextBox()->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdCancelar"), Qt::LeftButton);
    });
    click("cmdTexto2");
    ASSERT_TRUE(dialog.handled());
    EXPECT_FALSE(dialog.leftOpen());
    EXPECT_EQ(model().text({0, 0}, kCurrentSlot), "40 A");
    EXPECT_FALSE(model().ShowTextDialog());
}

TEST_F(WizardWindowTest, UntickingMostrarTextoStopsTheDialogOpeningByItself)
{
    openWizard(true);
    {
        // Each watcher lives in its own block, so it is gone before the next one starts to wait
        // for a dialog of the same type.
        OnModal<frmTexto> dialog([](frmTexto& d) {
            d.showTextBox()->setChecked(false);
            QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        });
        add(1, kRcd);
        ASSERT_TRUE(dialog.handled());
    }
    EXPECT_FALSE(model().ShowTextDialog());
    {
        OnModal<frmTexto> dialog([](frmTexto&) {});
        clickBox({0});
        add(2, kBreaker);
        EXPECT_FALSE(dialog.handled()) << "no dialog after the addition";
    }
    // The dialog stayed away, but the addition itself must still have taken place.
    EXPECT_EQ(model().childCount({0}), 1);

    // Ticked again from "Texto", it opens again.
    {
        OnModal<frmTexto> dialog([](frmTexto& d) {
            d.showTextBox()->setChecked(true);
            QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        });
        click("cmdTexto1");
        ASSERT_TRUE(dialog.handled());
    }
    // The selection is still {0}, which already has the child added above, so the new element is
    // its second, {0, 1}.
    OnModal<frmTexto> dialog([](frmTexto& d) { EXPECT_EQ(d.path(), (ElementPath{0, 1})); });
    add(2, kBreaker);
    EXPECT_TRUE(dialog.handled());
}

TEST_F(WizardWindowTest, ADoubleClickOrEnterOpensTheTextsOfABox)
{
    buildOneOneOne();
    {
        OnModal<frmTexto> dialog([](frmTexto& d) {
            EXPECT_EQ(d.path(), (ElementPath{0, 0}));
            d.field(kCurrentSlot)->setText("25 A");
            // Accepts the dialog directly, without its button; the button has its own tests above.
            d.accept();
        });
        QTest::mouseDClick(&tree(), Qt::LeftButton, {}, tree().boxRect({0, 0}).center());
        ASSERT_TRUE(dialog.handled());
    }
    EXPECT_EQ(model().selection(), (ElementPath{0, 0}));
    EXPECT_EQ(model().text({0, 0}, kCurrentSlot), "25 A");

    // Clears the selection in the model alone, so that the key press below finds no element whose
    // texts it could open.
    model().clearSelection();
    {
        OnModal<frmTexto> dialog([](frmTexto&) {});
        QTest::keyClick(&tree(), Qt::Key_Return);
        EXPECT_FALSE(dialog.handled()) << "nothing selected";
    }
    clickBox({0, 0, 0});
    OnModal<frmTexto> dialog([](frmTexto& d) { EXPECT_EQ(d.path(), (ElementPath{0, 0, 0})); });
    // Qt reports the Enter key of the numeric pad as a different key from Return, so both are
    // tried.
    QTest::keyClick(&tree(), Qt::Key_Enter);
    EXPECT_TRUE(dialog.handled());
}

TEST_F(WizardWindowTest, TheArrowsMoveTheSelectionThroughTheTree)
{
    model().PonNiv1(kBreaker);
    model().PonNiv1(kBreaker);
    for (int i = 0; i < 2; ++i) {
        model().select({i});
        model().PonNivel2(kBreaker);
        model().PonNivel2(kBreaker);
    }
    // The tree now has two level-1 elements with two children each and a single circuit, under {1,
    // 0}. That gives the steps a parent with children, one without and a level-2 row that spans
    // two parents.
    model().select({1, 0});
    model().PonNivel3(kBreaker);
    model().clearSelection();
    wizard->showModel();
    EXPECT_TRUE(tree().focusPolicy() & Qt::TabFocus);

    // A key and the selection that must follow it.
    struct Step {
        Qt::Key key;
        ElementPath then;
    };
    // The steps form one walk, each starting where the last ended. Left and Right move along the
    // whole row of a level: the level-2 row reads {0, 0}, {0, 1}, {1, 0}, {1, 1}, so Left from {1,
    // 0} gives {0, 1}. Down goes to the first child and Up to the parent, and a key with nowhere
    // to go leaves the selection as it was.
    const Step steps[] = {
        {Qt::Key_Down, {0}}, // nothing selected: the first level-1 element
        {Qt::Key_Left, {0}}, // the row's start
        {Qt::Key_Right, {1}},
        {Qt::Key_Right, {1}}, // the row's end
        {Qt::Key_Down, {1, 0}},
        {Qt::Key_Left, {0, 1}}, // across parents
        {Qt::Key_Down, {0, 1}}, // no children
        {Qt::Key_Right, {1, 0}},
        {Qt::Key_Down, {1, 0, 0}},
        {Qt::Key_Up, {1, 0}},
        {Qt::Key_Up, {1}},
        {Qt::Key_Up, {1}},
    };
    for (const Step& s : steps) {
        QTest::keyClick(&tree(), s.key);
        EXPECT_EQ(model().selection(), s.then)
            << "after key " << s.key << " to " << s.then.level1 << "," << s.then.level2 << "," << s.then.level3;
    }
    EXPECT_EQ(boxColour({1}), selectedBoxColour(1));
}

// --- Leaving

TEST_F(WizardWindowTest, SalirAsksAndOnlyYesClosesAndDropsTheModel)
{
    buildOneOneOne();
    click("cmdSalir"); // "No" is the default
    ASSERT_EQ(messages().shown().size(), 1u);
    // A copy, because more boxes are shown before its text is used again and a reference into the
    // growing list could be left dangling.
    const platform::Message asked = messages().shown().front();
    EXPECT_EQ(asked.text,
        "Si sale del Asistente sin generar el esquema,  perderá todos los datos introducidos.\r\n\r\n"
        "¿Desea salir sin generar el esquema?");
    EXPECT_EQ(asked.icon, platform::Icon::Question);
    EXPECT_EQ(asked.title, "Confirme acción");
    EXPECT_EQ(asked.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, Answer::No);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(model().countAtLevel(3), 1);

    // Escape and the close box ask the same.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    QCloseEvent close;
    // Sends the close event straight to the window and waits for it to be handled, as a click on
    // the close box would do.
    QApplication::sendEvent(wizard.get(), &close);
    // One text each from the button, Escape and the close event, all identical; no
    // messages().clear() has come in between.
    EXPECT_EQ(shownTexts(), QStringList(3, asked.text));
    EXPECT_TRUE(wizard->isVisible());

    messages().answerNext(Answer::Yes);
    click("cmdSalir");
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    // The wizard object outlives its closing here, since the fixture owns it, so the model can
    // still be inspected.
    EXPECT_TRUE(model().elements().empty());
    EXPECT_TRUE(editor->surface().shapeNumbers().isEmpty()) << "nothing drawn";
}

// --- Preview

TEST_F(WizardWindowTest, ThePreviewDrawsOnItsOwnSurfaceAndVolverKeepsTheModel)
{
    buildOneOneOne();
    clickBox({0, 0});
    add(3, kRcd);
    add(3, kBreaker);
    // The middle one of the three circuits is selected, a path that would not come about by
    // chance, to check that the preview hands the selection back unchanged.
    clickBox({0, 0, 1});
    find<QCheckBox>("chkSobretension")->click();
    const std::vector<WizardElement> before = model().elements();
    // Kept to check that closing the preview restores the window's size, in case showing it
    // changed that.
    const QSize wizardSize = wizard->size();

    click("cmdVistaPrevia");
    EXPECT_TRUE(messages().shown().empty());
    ASSERT_TRUE(wizard->previewShown());
    EXPECT_TRUE(wizard->previewFrame()->isVisible());
    EXPECT_EQ(wizard->previewFrame()->title(), "Vista Preliminar");
    EXPECT_TRUE(wizard->flpVistaPrevia()->isVisible());
    EXPECT_FALSE(tree().isVisible()) << "the frame covers the wizard";
    EXPECT_GE(wizard->flpVistaPrevia()->height(), 400) << "room for the drawing's texts";

    Drawing& preview = wizard->previewSurface();
    QList<QPointF> anchors = symbolAnchors(preview);
    EXPECT_EQ(anchors.size(), 5) << "three circuits, one level-2 and one level-1 element";
    EXPECT_TRUE(anchors.contains(QPointF(5, 100)));
    EXPECT_TRUE(editor->surface().shapeNumbers().isEmpty()) << "the editor is not touched";
    EXPECT_TRUE(preview.Selection().isEmpty());

    // Drawn with the preview's measures: the drop from level 1 to the level-2 bus is 25.
    bool previewDrop = false;
    // Looks for a four-point polyline whose second point lies 25 below its first in drawing units,
    // for instance from y = 60 to y = 85. The small tolerance allows for floating-point rounding.
    for (int n : preview.shapeNumbers(true))
        if (preview.ShapeKind(n) == kPolyline && preview.PointCount(n) == 4)
            previewDrop = previewDrop || std::abs(preview.PointY(n, 1) - preview.PointY(n, 0) - 25) < 1e-9;
    EXPECT_TRUE(previewDrop);
    // And painted.
    const QImage painted = wizard->flpVistaPrevia()->grab().toImage();
    int inked = 0;
    // Counts the pixels that are not white. The threshold of 500 merely tells a painted drawing
    // from an empty surface and says nothing about what it looks like.
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            inked += painted.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 500);

    // Again: drawn from scratch.
    const int shapes = int(preview.shapeNumbers(true).size());
    // Called while the preview is already up. Unless the surface is emptied first, the shapes
    // would be drawn a second time and the count would double.
    wizard->VistaPrevia();
    EXPECT_EQ(int(preview.shapeNumbers(true).size()), shapes);

    click("cmdVolver");
    EXPECT_FALSE(wizard->previewShown());
    EXPECT_FALSE(wizard->previewFrame()->isVisible());
    EXPECT_TRUE(tree().isVisible());
    EXPECT_EQ(wizard->size(), wizardSize);
    EXPECT_EQ(model().elements(), before);
    EXPECT_EQ(model().selection(), (ElementPath{0, 0, 1}));
    EXPECT_TRUE(model().surgeProtection().addSymbol);
    EXPECT_FALSE(model().FromPreview());
    EXPECT_TRUE(messages().shown().empty());

    // Escape goes back from the preview too, without asking.
    click("cmdVistaPrevia");
    // In the preview Escape means going back, whereas in the wizard itself it asks whether to
    // leave. The wizard must therefore stay open and no question appear.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->previewShown());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(WizardWindowTest, ATreeThatFailsTheCheckIsNeitherPreviewedNorGenerated)
{
    add(1, kBreaker);
    add(1, kBreaker);
    // Children go to the first element only, so that the check fails on the second although the
    // first branch is complete.
    clickBox({0});
    add(2, kBreaker);
    clickBox({0, 0});
    add(3, kBreaker);
    // The second level-1 element has no children.
    const QString expected
        = "De cada elemento de primer nivel debe colgar al menos uno de segundo nivel antes de crear el esquema.";

    click("cmdVistaPrevia");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown().front().text, expected);
    EXPECT_EQ(messages().shown().front().title, "Error");
    EXPECT_FALSE(wizard->previewShown());
    // The surface is still empty, so the check has to run before anything is drawn.
    EXPECT_TRUE(wizard->previewSurface().shapeNumbers().isEmpty());

    // The generation asks its two questions, then stops before "Limpiar Pantalla".
    const int kept = PuntoConexion(editor->surface(), 40, 40);
    messages().clear();
    // Answers are used in the order they are queued: No to seeing the preview, then Yes to
    // generating.
    messages().answerNext(Answer::No);
    messages().answerNext(Answer::Yes);
    click("cmdGenerar");
    EXPECT_EQ(shownTexts(),
        (QStringList{wizard_messages::suggestPreview().text, wizard_messages::confirmGeneration().text, expected}));
    EXPECT_EQ(editor->surface().shapeNumbers(), QList<int>{kept});
    // Clearing the editor is what takes the undo copy, so 0 here confirms that the clearing was
    // not reached.
    EXPECT_EQ(editor->UndoLayer(), 0) << "no undo copy taken";
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(model().countAtLevel(1), 2);
}

// --- Generation

TEST_F(WizardWindowTest, GenerarEsquemaAsksTwiceThenClearsTheEditorDrawsAndCloses)
{
    // A dot in the editor beforehand, used twice: it must vanish when the schematic is generated
    // and return when that is undone.
    const int old = PuntoConexion(editor->surface(), 150, 150); // what the editor had
    buildOneOneOne();
    model().acceptTexts({0, 0, 0}, {"10 A", "1,5", "16", "Alumbrado"}, false);

    messages().answerNext(Answer::No); // no preview
    messages().answerNext(Answer::Yes); // generate
    click("cmdGenerar");

    ASSERT_EQ(messages().shown().size(), 2u);
    const platform::Message& suggestion = messages().shown()[0];
    EXPECT_EQ(suggestion.text,
        "ATENCIÓN: \r\n\r\nSi genera el esquema, se creará el mismo en el generador de esquemas del programa, "
        "cerrándose el asistente y perdiendo por tanto la información almacenada en el mismo.\r\nPara comprobar "
        "cómo queda el esquema, se le recomienda que antes de generarlo, vea la Vista Preliminar\r\n\r\n¿Quiere "
        "ver la Vista Preliminar?");
    EXPECT_EQ(suggestion.title, "Salir del asistente");
    EXPECT_EQ(suggestion.icon, platform::Icon::Question);
    EXPECT_EQ(suggestion.buttons, platform::Buttons::YesNo);
    const platform::Message& confirmation = messages().shown()[1];
    EXPECT_EQ(confirmation.text,
        "Al generar el esquema se cierra el asistente, perdiéndose la posibilidad de modificar los datos.\r\n\r\n"
        "¿Quiere generar el esquema?");
    EXPECT_EQ(confirmation.title, "Confirme Generación de esquema");
    EXPECT_EQ(confirmation.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(confirmation.defaultAnswer, Answer::No);

    // Three symbols in one vertical line at x = 5, without connection dots.
    Drawing& d = editor->surface();
    // The lists are compared in order, so this checks the sequence in which the symbols are drawn
    // as well as their places.
    EXPECT_EQ(symbolAnchors(d), (QList<QPointF>{{5, 100}, {5, 50}, {5, 5}}));
    EXPECT_FALSE(d.exists(old)) << "\"Limpiar Pantalla\" came first";
    for (int n : d.shapeNumbers(true))
        EXPECT_NE(d.ShapeName(n), "PuntoC") << n;
    EXPECT_TRUE(d.Selection().isEmpty());
    bool description = false;
    // One circuit text found among the drawing's shapes is enough to show that the model's texts
    // reach the editor.
    for (int n : d.shapeNumbers(true))
        description = description || (d.ShapeKind(n) == kText && d.ShapeText(n) == "Alumbrado");
    EXPECT_TRUE(description) << "with the texts";
    EXPECT_TRUE(wizard->previewSurface().shapeNumbers().isEmpty()) << "not the preview";

    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_TRUE(model().elements().empty()) << "the model is dropped";

    // The undo copy was taken by "Limpiar Pantalla".
    ASSERT_NE(editor->UndoLayer(), 0);
    // A single undo has to cover the clearing and the drawing together: the old dot is back and
    // the generated symbols are gone.
    editor->action("mnuDeshacer")->trigger();
    EXPECT_TRUE(d.exists(old));
    EXPECT_TRUE(symbolAnchors(d).isEmpty());
}

TEST_F(WizardWindowTest, TheGenerationsQuestionsCanTurnBackOrShowThePreview)
{
    buildOneOneOne();

    // No to the generation: nothing drawn, the wizard stays.
    messages().answerNext(Answer::No);
    messages().answerNext(Answer::No);
    click("cmdGenerar");
    EXPECT_EQ(messages().shown().size(), 2u);
    EXPECT_TRUE(editor->surface().shapeNumbers().isEmpty());
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(model().FromPreview());

    // Yes to the suggestion: the preview instead, and nothing more asked.
    messages().clear();
    messages().answerNext(Answer::Yes);
    click("cmdGenerar");
    EXPECT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(wizard->previewShown());
    EXPECT_EQ(symbolAnchors(wizard->previewSurface()).size(), 3);
    EXPECT_TRUE(editor->surface().shapeNumbers().isEmpty());

    // "Generar" of the preview: no suggestion; No turns FromPreview back off.
    messages().clear();
    // No answer is queued, so the confirmation takes its default, No. The preview remains open,
    // which lets the same button be pressed again below.
    click("cmdGenerarPrevia");
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown().front().title, "Confirme Generación de esquema");
    EXPECT_FALSE(model().FromPreview());
    EXPECT_TRUE(editor->surface().shapeNumbers().isEmpty());
    EXPECT_TRUE(wizard->isVisible());

    // And Yes generates.
    messages().clear();
    messages().answerNext(Answer::Yes);
    click("cmdGenerarPrevia");
    // Coming from the preview there is one question, not two, as suggesting the preview would be
    // pointless.
    EXPECT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(symbolAnchors(editor->surface()).size(), 3);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

// --- From the editor

TEST_F(WizardWindowTest, TheEditorsAsistenteDeCircuitosOpensTheWizardModal)
{
    // The fixture's wizard is removed so that the one opened by the menu entry is the editor's
    // sole wizard. From here on add(), clickBox() and model() must not be used, as they go through
    // the empty pointer.
    wizard.reset();
    QAction* entry = editor->action("mnuAsistente");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    // Runs inside trigger(), while the modal wizard waits for input, so the whole session from the
    // first addition to the generation has to be played in here.
    OnModal<frmAsistenteBis> opened([&](frmAsistenteBis& w) {
        EXPECT_EQ(w.windowTitle(), "Asistente para Esquemas Unifilares");
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.parentWidget(), editor.get());
        EXPECT_EQ(w.pos(), editor->pos());
        // This wizard was opened by the editor, not by openWizard, so the text dialog is still on
        // and has to be switched off before the first addition.
        w.model().setShowTextDialog(false);
        QTest::mouseClick(w.addButton(1, kBreaker), Qt::LeftButton);
        QTest::mouseClick(w.treeView(), Qt::LeftButton, {}, w.treeView()->boxRect({0}).center());
        QTest::mouseClick(w.addButton(2, kRcd), Qt::LeftButton);
        QTest::mouseClick(w.treeView(), Qt::LeftButton, {}, w.treeView()->boxRect({0, 0}).center());
        QTest::mouseClick(w.addButton(3, kBreaker), Qt::LeftButton);
        messages().answerNext(Answer::No);
        messages().answerNext(Answer::Yes);
        QTest::mouseClick(w.findChild<QPushButton*>("cmdGenerar"), Qt::LeftButton);
    });
    // Returns only once the modal wizard has closed, so the checks that follow see the finished
    // drawing.
    entry->trigger();
    ASSERT_TRUE(opened.handled());
    EXPECT_FALSE(opened.leftOpen()) << "the generation closed it";
    EXPECT_EQ(symbolAnchors(editor->surface()).size(), 3);
    // A wizard that was merely hidden would remain a child of the editor, and one more would pile
    // up each time the entry is used.
    EXPECT_EQ(editor->findChildren<frmAsistenteBis*>().size(), 0) << "gone with its model";
}

} // namespace
