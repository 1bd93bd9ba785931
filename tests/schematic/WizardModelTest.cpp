/*
 * Checks the wizard's model, a tree of elements in three levels, and the layout that turns it into
 * boxes. An element is addressed by an ElementPath with one index per level, and additions, type
 * changes and removals by level act on the single selected element or below it. The model shows
 * nothing itself: it hands back an outcome or an optional message, which the tests compare word
 * for word. Most tests build a small tree from counts, perform one operation and then compare the
 * rows, the selection and the texts with what they were before.
 */
#include "schematic/WizardModel.h"
#include "WizardTrees.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using namespace schematic;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The defaults describe a plain notice: no icon, no title, just an OK button. A failed ASSERT
// leaves only this helper, not the test that called it, so the lines after the call still run.
void expectMessage(const std::optional<platform::Message>& m, const QString& text, Icon icon = Icon::None,
    const QString& title = QString(), Buttons buttons = Buttons::Ok, Answer defaultAnswer = Answer::Ok)
{
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->text, text);
    EXPECT_EQ(m->icon, icon);
    EXPECT_EQ(m->title, title);
    EXPECT_EQ(m->buttons, buttons);
    EXPECT_EQ(m->defaultAnswer, defaultAnswer);
}

// Each inner list is one level-1 element, and each number in it is a level-2 element with that
// many level-3 children. {{1, 3, 2}, {1}} gives two level-1 elements, the first with three
// children holding 1, 3 and 2. Slot 0 of each element holds its position at the start, such as
// "1.3.2", which tells where it came from after others have moved. All elements start as breakers.
WizardModel tree(const std::vector<std::vector<int>>& counts)
{
    return testing_support::wizardTree(counts);
}

// The slot-0 names of a row, in order.
QStringList names(const std::vector<WizardElement>& row)
{
    QStringList out;
    for (const WizardElement& e : row)
        out << e.texts[kCurrentSlot];
    return out;
}

TEST(WizardModel, StartsEmptyAskingForTexts)
{
    const WizardModel m;
    EXPECT_TRUE(m.elements().empty());
    EXPECT_FALSE(m.selection().has_value());
    EXPECT_TRUE(m.ShowTextDialog());
    EXPECT_FALSE(m.FromPreview());
    EXPECT_EQ(m.surgeProtection(), SurgeProtection{});
    EXPECT_EQ(m.childCount({}), 0);
    for (int level : {1, 2, 3})
        EXPECT_EQ(m.countAtLevel(level), 0);
}

// Each addition returns the path of the new element, whose last index is the row's former length.
// Level 1 needs no selection; the lower levels add under the selected parent, so the test selects
// one before each of them.
TEST(WizardModel, AddsAtTheEndOfTheParentsRowAndKeepsTheSelection)
{
    WizardModel m;
    EXPECT_EQ(m.PonNiv1(kBreakerElement).path, (ElementPath{0}));
    const WizardOutcome second = m.PonNiv1(kResidualCurrentElement);
    EXPECT_TRUE(second.done);
    EXPECT_FALSE(second.message.has_value());
    EXPECT_EQ(second.path, (ElementPath{1}));
    EXPECT_EQ(m.element({1})->type, kResidualCurrentElement);

    ASSERT_TRUE(m.select({1}));
    EXPECT_EQ(m.PonNivel2(kBreakerElement).path, (ElementPath{1, 0}));
    EXPECT_EQ(m.PonNivel2(kResidualCurrentElement).path, (ElementPath{1, 1}));
    EXPECT_EQ(m.selection(), (ElementPath{1})); // still the parent: the next addition goes beside
    EXPECT_EQ(m.childCount({1}), 2);
    EXPECT_EQ(m.childCount({0}), 0);

    ASSERT_TRUE(m.select({1, 1}));
    EXPECT_EQ(m.PonNivel3(kResidualCurrentElement).path, (ElementPath{1, 1, 0}));
    EXPECT_EQ(m.PonNivel3(kBreakerElement).path, (ElementPath{1, 1, 1}));
    EXPECT_EQ(m.element({1, 1, 1})->type, kBreakerElement);
    EXPECT_EQ(m.element({1, 1, 0})->texts, (std::array<QString, 4>{})); // a new element has empty texts
    EXPECT_EQ(m.countAtLevel(1), 2);
    EXPECT_EQ(m.countAtLevel(2), 2);
    EXPECT_EQ(m.countAtLevel(3), 2);
}

TEST(WizardModel, AFullRowRefusesTheNextAdditionAndChangesNothing)
{
    struct Case {
        int level;
        std::vector<std::vector<int>> full; // a tree whose row under the selection is full
        ElementPath parent;
        QString message;
    };
    // The limits are 3, 4 and 12. In {{2, 12}} the selected parent {0, 1} has 12 children while
    // its sibling has 2, so the count must be taken for each parent and not over the whole level.
    const std::vector<Case> cases{
        {1, {{}, {}, {}}, {}, "El número máximo de elementos en el primer nivel es de 3"},
        {2, {{1, 1, 1, 1}}, {0}, "No puede introducir más de 4 elementos colgando de cada elemento de nivel 1"},
        {3, {{2, 12}}, {0, 1}, "No puede introducir más de 12 elementos colgando de cada elemento de nivel 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WizardModel m = tree(c.full);
        if (c.level > 1) {
            ASSERT_TRUE(m.select(c.parent));
        }
        const auto before = m.elements();
        const WizardOutcome out = m.add(c.level, kResidualCurrentElement);
        EXPECT_FALSE(out.done);
        expectMessage(out.message, c.message);
        EXPECT_EQ(m.elements(), before);
        EXPECT_EQ(m.selection().has_value(), c.level > 1);
    }
    // A full row elsewhere does not stop another parent's additions.
    WizardModel m = tree({{1, 1, 1, 1}, {1}});
    // Element {0} has its four children, {1} only one, so there is still room under the selected
    // one.
    m.select({1});
    EXPECT_TRUE(m.PonNivel2(kBreakerElement).done);
}

TEST(WizardModel, AnAdditionNeedsItsParentLevelSelected)
{
    struct Case {
        int level;
        std::optional<ElementPath> selected;
        QString message;
    };
    const QString noLevel1
        = "Debe seleccionar un elemento del Nivel 1 antes de introducir elementos en el segundo nivel";
    const QString noLevel2
        = "Debe seleccionar un elemento del Nivel 2 antes de introducir elementos en el tercer nivel";
    const std::vector<Case> cases{
        {2, std::nullopt, noLevel1},
        {2, ElementPath{0, 0}, noLevel1}, // a level-2 element is not a level-1 one
        {2, ElementPath{0, 0, 0}, noLevel1},
        {3, std::nullopt, noLevel2},
        {3, ElementPath{0}, noLevel2},
        {3, ElementPath{0, 0, 0}, noLevel2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + std::to_string(c.selected ? c.selected->level() : 0));
        // This tree has room at each level, so only the selection can be the reason for a refusal.
        // The model does not climb from a selected descendant to the ancestor that could take the
        // element.
        WizardModel m = tree({{1}});
        if (c.selected) {
            ASSERT_TRUE(m.select(*c.selected));
        }
        const auto before = m.elements();
        const WizardOutcome out = m.add(c.level, kBreakerElement);
        EXPECT_FALSE(out.done);
        expectMessage(out.message, c.message);
        EXPECT_EQ(m.elements(), before);
    }
}

TEST(WizardModel, SelectsOneElementAtAnyLevelByItsPath)
{
    WizardModel m = tree({{1, 2}});
    EXPECT_TRUE(m.select({0, 1, 1}));
    EXPECT_EQ(m.selectedAt(3), (ElementPath{0, 1, 1}));
    EXPECT_FALSE(m.selectedAt(2).has_value());
    EXPECT_TRUE(m.select({0}));
    EXPECT_EQ(m.selectedAt(1), (ElementPath{0}));
    EXPECT_FALSE(m.selectedAt(3).has_value()); // one selection only
    // Covers an index past the end at each level, the empty path and negative indexes. A failed
    // select must leave the earlier selection in place instead of clearing it.
    for (const ElementPath& none : {ElementPath{1}, ElementPath{0, 2}, ElementPath{0, 0, 1}, ElementPath{},
             ElementPath{-1, 0}, ElementPath{0, -1, 0}}) {
        EXPECT_FALSE(m.select(none));
        EXPECT_EQ(m.selection(), (ElementPath{0}));
    }
    m.clearSelection();
    EXPECT_FALSE(m.selection().has_value());
}

TEST(WizardModel, RemovingTheFirstLevel1ElementKeepsTheOthersInOrderWithTheirSubtrees)
{
    // Removing {0} moves the other two one place forward with all they hold: the text at {1, 0, 1}
    // is then found at {0, 0, 1} and the one at {2, 2} at {1, 2}. The copies taken before the
    // removal show that nothing inside them changed.
    WizardModel m = tree({{1}, {2, 1}, {1, 1, 3}});
    m.setText({1, 0, 1}, kDescriptionSlot, "Alumbrado");
    m.setText({2, 2}, kSectionSlot, "16");
    const WizardElement second = m.elements()[1];
    const WizardElement third = m.elements()[2];

    m.select({0});
    // Gives only the question to put to the user; the element goes with Eliminar, which does not
    // ask.
    const WizardOutcome check = m.removalCheck(1);
    EXPECT_TRUE(check.done);
    EXPECT_EQ(check.path, (ElementPath{0}));
    const WizardOutcome out = m.Eliminar(1);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.path, (ElementPath{0}));

    ASSERT_EQ(m.elements().size(), 2u);
    EXPECT_EQ(m.elements()[0], second);
    EXPECT_EQ(m.elements()[1], third);
    EXPECT_EQ(m.text({0, 0, 1}, kDescriptionSlot), "Alumbrado");
    EXPECT_EQ(m.text({1, 2}, kSectionSlot), "16");
    EXPECT_EQ(m.countAtLevel(3), 3 + 5);
    EXPECT_FALSE(m.selection().has_value());
    // The freed place takes a new element again.
    EXPECT_EQ(m.PonNiv1(kBreakerElement).path, (ElementPath{2}));
}

TEST(WizardModel, RemovingALowerElementMovesItsLaterSiblingsForward)
{
    WizardModel m = tree({{1, 3, 2}, {1}});
    m.select({0, 1});
    EXPECT_TRUE(m.Eliminar(2).done);
    EXPECT_EQ(names(m.elements()[0].children), (QStringList{"1.1", "1.3"}));
    EXPECT_EQ(names(m.elements()[0].children[1].children), (QStringList{"1.3.1", "1.3.2"}));
    EXPECT_EQ(m.childCount({0}), 2);
    EXPECT_EQ(names(m.elements()[1].children), QStringList{"2.1"}); // another parent's row stays

    // The removal cleared the selection, so a new one is needed. Element "1.3" now stands at index
    // 1, so {0, 1, 0} is the one named "1.3.1".
    m.select({0, 1, 0});
    EXPECT_TRUE(m.Eliminar(3).done);
    EXPECT_EQ(names(m.elements()[0].children[1].children), QStringList{"1.3.2"});
}

TEST(WizardModel, TheSelectionFollowsItsElementWhenAnotherIsRemoved)
{
    struct Case {
        ElementPath removed;
        ElementPath selected;
        std::optional<ElementPath> after;
    };
    // Only the index at the removed element's level can change, and only if the indexes before it
    // are the same and it is greater. Removing {2, 0} turns {2, 1} into {2, 0}; removing {0, 0}
    // leaves {1, 1} alone, since the parents differ. A path that starts with the removed one has
    // lost its element, so nothing stays selected.
    const std::vector<Case> cases{
        {{0}, {2, 1, 2}, ElementPath{1, 1, 2}}, // under a later sibling: one place forward
        {{1}, {0, 0}, ElementPath{0, 0}}, // before it: unchanged
        {{1}, {1, 0, 0}, std::nullopt}, // inside the removed subtree: gone
        {{0, 0}, {1, 1}, ElementPath{1, 1}}, // another parent's row
        {{2, 0}, {2, 1}, ElementPath{2, 0}}, {{2, 1, 0}, {2, 1, 2}, ElementPath{2, 1, 1}},
        {{2, 1, 2}, {2, 1}, ElementPath{2, 1}}, // its parent stays
    };
    for (const Case& c : cases) {
        WizardModel m = tree({{1}, {1, 1}, {1, 3}});
        ASSERT_TRUE(m.select(c.selected));
        // The name is kept from before the removal, because a path that merely exists could lead
        // to a neighbour.
        const QString name = m.text(c.selected, kCurrentSlot);
        ASSERT_TRUE(m.remove(c.removed));
        EXPECT_EQ(m.selection(), c.after);
        if (c.after) {
            EXPECT_EQ(m.text(*c.after, kCurrentSlot), name);
        }
    }
    WizardModel m = tree({{1}});
    EXPECT_FALSE(m.remove({0, 1}));
    EXPECT_EQ(m.countAtLevel(2), 1);
}

TEST(WizardModel, CambiarTwiceGivesTheTypeBack)
{
    WizardModel m = tree({{1}});
    for (const ElementPath& p : {ElementPath{0}, ElementPath{0, 0}, ElementPath{0, 0, 0}}) {
        m.select(p);
        const int level = p.level();
        EXPECT_TRUE(m.Cambiar(level).done);
        EXPECT_EQ(m.element(p)->type, kResidualCurrentElement);
        EXPECT_TRUE(m.Cambiar(level).done);
        EXPECT_EQ(m.element(p)->type, kBreakerElement);
    }
}

TEST(WizardModel, TheButtonsOfALevelWithoutASelectionThereSayWhy)
{
    const std::vector<QString> words{"primer", "segundo", "tercer"};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        WizardModel m = tree({{1}});
        // Selected at another level.
        m.select(level == 1 ? ElementPath{0, 0} : ElementPath{0});
        const auto before = m.elements();
        const QString word = words[size_t(level - 1)];

        const WizardOutcome text = m.textTarget(level);
        EXPECT_FALSE(text.done);
        expectMessage(text.message, "Debe seleccionar un elemento de " + word + " nivel antes de modificar su texto",
            Icon::Warning, "Error");

        const WizardOutcome change = m.Cambiar(level);
        EXPECT_FALSE(change.done);
        expectMessage(change.message, "Debe seleccionar un elemento de " + word + " nivel antes de cambiar su tipo",
            Icon::Warning, "Error");

        // Both calls must refuse in the same way, so Eliminar is guarded even when removalCheck
        // was not asked first. The wording for level 2 differs from that for the other two.
        for (const WizardOutcome& removal : {m.removalCheck(level), m.Eliminar(level)}) {
            EXPECT_FALSE(removal.done);
            if (level == 2)
                expectMessage(removal.message, "Antes de eliminar un elemento de segundo nivel, debe seleccionarlo.",
                    Icon::Warning, "Seleccione elemento");
            else
                expectMessage(removal.message, "Selecciona algo");
        }
        EXPECT_EQ(m.elements(), before);
    }
}

// Here an outcome is done and still has a message: the message is the question to ask, not a
// refusal, so callers must look at done to tell them apart. Level 3 has nothing below it and gets
// the shorter question. No is the default answer at each level.
TEST(WizardModel, RemovalAsksForConfirmationOnTheSelectedElement)
{
    const QString upper = "Si elimina el elemento seleccionado, se eliminarán además todos los niveles que cuelgan de "
                          "él.\r\n\r\n¿Desea eliminar el elemento seleccionado?";
    const QString lower = "¿Está seguro de querer eliminar el elemento seleccionado?";
    WizardModel m = tree({{1}});
    for (const ElementPath& p : {ElementPath{0}, ElementPath{0, 0}, ElementPath{0, 0, 0}}) {
        m.select(p);
        const WizardOutcome check = m.removalCheck(p.level());
        EXPECT_TRUE(check.done);
        EXPECT_EQ(check.path, p);
        expectMessage(check.message, p.level() == 3 ? lower : upper, Icon::Warning, "Comprobar eliminación",
            Buttons::YesNo, Answer::No);
        EXPECT_EQ(m.countAtLevel(p.level()), 1); // asking removes nothing
    }
    const WizardOutcome text = m.textTarget(3);
    EXPECT_TRUE(text.done);
    EXPECT_EQ(text.path, (ElementPath{0, 0, 0}));
}

TEST(WizardModel, LeavingAsksBeforeTheDataIsLost)
{
    expectMessage(wizard_messages::exitConfirmation(),
        "Si sale del Asistente sin generar el esquema,  perderá todos los datos introducidos.\r\n\r\n"
        "¿Desea salir sin generar el esquema?",
        Icon::Question, "Confirme acción", Buttons::YesNo, Answer::No);
}

TEST(WizardModel, TextsAreCutAtTheirLimitsAndLevelsOneAndTwoHaveNoDescription)
{
    WizardModel m = tree({{1}});
    // The limit is 15 characters, so the text ends after "Alumbrado del g"; the call still
    // succeeds and does not report the cut.
    EXPECT_TRUE(m.setText({0, 0, 0}, kDescriptionSlot, "Alumbrado del garaje")); // 20 characters
    EXPECT_EQ(m.text({0, 0, 0}, kDescriptionSlot), "Alumbrado del g");
    // Exactly at the limit nothing is lost. An ñ takes two bytes in UTF-8, so a limit counted in
    // bytes would cut this text.
    EXPECT_TRUE(m.setText({0}, kSectionSlot, QString(15, u'ñ')));
    EXPECT_EQ(m.text({0}, kSectionSlot), QString(15, u'ñ'));
    EXPECT_FALSE(m.setText({0}, kDescriptionSlot, "x"));
    EXPECT_FALSE(m.setText({0, 0}, kDescriptionSlot, "x"));
    // The slots are 0 to 3, so 4 is refused even at level 3, which has them all.
    EXPECT_FALSE(m.setText({0, 0, 0}, 4, "x"));
    EXPECT_FALSE(m.setText({1}, kCurrentSlot, "x"));
    EXPECT_EQ(m.text({0, 0}, kDescriptionSlot), QString());

    // "Aceptar" of the text dialog.
    const std::array<QString, 4> fields{"25 A", "6", "25", "Cocina y horno 2"};
    // Unlike setText, acceptTexts does not fail over a description at level 2: it drops that field
    // and stores the rest. Its last argument becomes the ShowTextDialog flag.
    EXPECT_TRUE(m.acceptTexts({0, 0}, fields, false));
    EXPECT_EQ(m.element({0, 0})->texts, (std::array<QString, 4>{"25 A", "6", "25", ""}));
    EXPECT_FALSE(m.ShowTextDialog());
    EXPECT_TRUE(m.acceptTexts({0, 0, 0}, fields, true));
    // The cut keeps the 15th character although it is a space; the text is not trimmed.
    EXPECT_EQ(m.element({0, 0, 0})->texts, (std::array<QString, 4>{"25 A", "6", "25", "Cocina y horno "}));
    EXPECT_TRUE(m.ShowTextDialog());
    // There is no element at {0, 1}, so the call fails as a whole and the flag stays true despite
    // the false passed in.
    EXPECT_FALSE(m.acceptTexts({0, 1}, fields, false));
    EXPECT_TRUE(m.ShowTextDialog());

    m.setSurgeCurrent("40 kA máximo");
    EXPECT_EQ(m.surgeProtection().current, "40 kA máxi");
    m.setSurgeSymbol(true);
    EXPECT_TRUE(m.surgeProtection().addSymbol);
}

TEST(WizardModel, ComprobarGivesTheFirstFailure)
{
    const QString none = "Debe introducir elementos en el esquema antes de crearlo.";
    const QString level1 = "De cada elemento de primer nivel debe colgar al menos uno de segundo nivel antes de crear "
                           "el esquema.";
    const QString level2 = "De cada elemento de segundo nivel debe colgar al menos uno de tercer nivel antes de crear "
                           "el esquema.";
    struct Case {
        std::vector<std::vector<int>> tree;
        std::optional<QString> failure;
    };
    // The checks run in a fixed order: an empty tree, then all of level 1, then all of level 2. In
    // {{0}, {}} the first element has a child without children, but the second has no child at
    // all, so the level-1 message wins. The last case is the largest tree the limits allow, 3 * 4
    // * 12 = 144 elements at level 3.
    const std::vector<Case> cases{
        {{}, none},
        {{{}}, level1},
        {{{1}, {}}, level1}, // the first complete, the second without children
        {{{0}, {}}, level1}, // a level-1 failure anywhere comes before a level-2 one
        {{{1, 0}}, level2},
        {{{1}, {1, 1, 0}}, level2},
        {{{1}}, std::nullopt},
        {{{12, 12, 12, 12}, {12, 12, 12, 12}, {12, 12, 12, 12}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const WizardModel m = tree(c.tree);
        const auto result = m.Comprobar();
        if (c.failure)
            expectMessage(result, *c.failure, Icon::Critical, "Error");
        else
            EXPECT_FALSE(result.has_value()) << result->text.toStdString();
    }
}

TEST(WizardModel, ClearGoesBackToTheStart)
{
    WizardModel m = tree({{1}});
    m.select({0});
    m.setShowTextDialog(false);
    m.setFromPreview(true);
    m.setSurgeSymbol(true);
    m.clear();
    EXPECT_TRUE(m.elements().empty());
    EXPECT_FALSE(m.selection().has_value());
    EXPECT_TRUE(m.ShowTextDialog());
    EXPECT_FALSE(m.FromPreview());
    EXPECT_FALSE(m.surgeProtection().addSymbol);
}

// --- The tree view

TEST(WizardLayout, BoxesShareTheirParentsSlot)
{
    WizardModel m = tree({{0, 0}, {3}});
    m.select({1, 0, 2});
    const std::vector<ElementBox> boxes = Redistribuir(m, kTreeAreaWidth);
    struct Expected {
        ElementPath path;
        QRectF rect;
    };
    const double third = 5800.0 / 3;
    // Elements of one parent divide its slot evenly, and each box is 40 narrower than its share. A
    // level-1 slot is 5800 wide: two children get 2900 each and boxes of 2860, a single child
    // keeps 5800 and a box of 5760, three get a third each. The boxes come level by level, not
    // branch by branch, which the comparison by index relies on.
    const std::vector<Expected> expected{
        {{0}, {0, 60, 5760, 550}},
        {{1}, {5800, 60, 5760, 550}},
        {{0, 0}, {0, 660, 2860, 550}},
        {{0, 1}, {2900, 660, 2860, 550}},
        {{1, 0}, {5800, 660, 5760, 550}},
        {{1, 0, 0}, {5800, 1250, third - 40, 550}},
        {{1, 0, 1}, {5800 + third, 1250, third - 40, 550}},
        {{1, 0, 2}, {5800 + 2 * third, 1250, third - 40, 550}},
    };
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i].path, expected[i].path);
        EXPECT_NEAR(boxes[i].rect.left(), expected[i].rect.left(), 1e-9);
        EXPECT_NEAR(boxes[i].rect.top(), expected[i].rect.top(), 1e-9);
        EXPECT_NEAR(boxes[i].rect.width(), expected[i].rect.width(), 1e-9);
        EXPECT_NEAR(boxes[i].rect.height(), expected[i].rect.height(), 1e-9);
        EXPECT_EQ(boxes[i].type, kBreakerElement);
        // Box 7 is {1, 0, 2}, the selected element; the others stay white.
        EXPECT_EQ(boxes[i].colour, i == 7 ? QColor(200, 200, 200) : QColor(Qt::white));
    }
}

TEST(WizardLayout, FollowsTheAreaWidthTheTypesAndTheSelectedLevel)
{
    WizardModel m = tree({{1}});
    m.select({0, 0});
    m.Cambiar(2);
    const std::vector<ElementBox> boxes = Redistribuir(m, 1200);
    ASSERT_EQ(boxes.size(), 3u);
    // Each level has one element, so the same slot passes down the tree and all three boxes have
    // the same left edge and width.
    for (const ElementBox& b : boxes) {
        EXPECT_EQ(b.rect.left(), 0);
        EXPECT_EQ(b.rect.width(), 960);
    }
    EXPECT_EQ(boxes[1].type, kResidualCurrentElement);
    EXPECT_EQ(boxes[1].colour, QColor(155, 155, 155));
    m.select({0});
    // The shade of the selected box depends on its level: 125 at level 1, 155 at level 2 and 200
    // at level 3.
    EXPECT_EQ(Redistribuir(m, 1200)[0].colour, QColor(125, 125, 125));
    EXPECT_TRUE(Redistribuir(WizardModel(), kTreeAreaWidth).empty());
}

} // namespace
