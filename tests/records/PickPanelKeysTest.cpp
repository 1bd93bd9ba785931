// The memory's pick panels from the keyboard: F4, Alt+Down or an arrow up or down hand a
// field's panel the keys, the arrows move its highlight, Enter or Space choose as a click
// does, Escape closes it; the focus stays in the field throughout.

#include "InstallationWindowFixture.h"
#include "memory/ui/CircuitTable.h"
#include "memory/ui/MemoryTabs.h"
#include "memory/ui/PickPanel.h"
#include "support/QtPrint.h"

#include "ui_common/EditFilter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

using memory::PickPanel;
using memory::circuits::Table;
namespace col = memory::circuits::col;

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const Key kF4{Qt::Key_F4};
const Key kAltDown{Qt::Key_Down, Qt::AltModifier};
const Key kUp{Qt::Key_Up};
const Key kDown{Qt::Key_Down};
const Key kLeft{Qt::Key_Left};
const Key kRight{Qt::Key_Right};
const Key kEnd{Qt::Key_End};
const Key kTab{Qt::Key_Tab};
const Key kEnter{Qt::Key_Return};
const Key kSpace{Qt::Key_Space};
const Key kEscape{Qt::Key_Escape};

std::string keyName(const Key& key)
{
    if (key.modifiers == Qt::AltModifier)
        return "Alt+Down";
    // QTest::toString hands over a text allocated with new[].
    const std::unique_ptr<char[]> text(QTest::toString(key.key));
    return text.get();
}

class PickPanelKeysTest : public InstallationWindowFixture {
protected:
    PickPanelKeysTest() : m(m_window->memoryTabs()) { }

    // The window shown and active with its memory, so that focus moves are real.
    void showActive()
    {
        m_window->chkMemoria->setChecked(true);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Brings the field's tab (and forecast frame) to the front and moves the focus into
    // it as the user does, from somewhere else.
    void enterField(int index)
    {
        showTab(index < 25 ? 2 : index <= 53 ? 3 : 4);
        if (index >= 25 && index <= 53)
            m->optCargas[index >= 41 ? 2 : 1]->setChecked(true);
        focus(m_window->tabs()->tabBar());
        focus(m->field(index));
    }

    // Another tab without saving what the test typed so far.
    void showTab(int index)
    {
        session::shared().RecordChanged = false;
        m_window->tabs()->setCurrentIndex(index);
    }

    // The editing box of a circuit table's cell, with the column's panel shown over it.
    QLineEdit* openBox(Table table, int row, int column)
    {
        showTab(4);
        m->SSTab2->setCurrentIndex(int(table) - 1);
        memory::CircuitTable* grid = m->circuitTable(table);
        grid->setFocus();
        grid->editCell(row, column);
        QTest::qWait(10);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    static void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QTest::qWait(10);
    }

    // Keys pressed where the focus is, as the user presses them.
    static void press(const Key& key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key.key, key.modifiers);
    }
    static void press(const std::vector<Key>& keys)
    {
        for (const Key& key : keys)
            press(key);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    PickPanel* panel(const char* name) const
    {
        auto* found = m_window->findChild<PickPanel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QString textOf(QWidget* entry)
    {
        if (auto* button = qobject_cast<QPushButton*>(entry))
            return button->text();
        return entry ? entry->objectName() : QString();
    }

    memory::MemoryTabs* m;
};

// Each panel of the memory fields, opened with either key, moved in and chosen from: the
// value goes into the field as a click writes it, with what follows a click (the load
// forecast), and the focus never leaves the field.
TEST_F(PickPanelKeysTest, EachPanelChoosesFromTheKeyboardWhatAClickWould)
{
    struct Case {
        int field;
        const char* panel;
        const char* grade; // of the field's dwellings line, for the demands
        std::vector<std::pair<int, QString>> given;
        Key open;
        std::vector<Key> moves;
        Key choose;
        std::vector<std::pair<int, QString>> expected;
    };
    const Case cases[] = {
        {15, "frmSit", nullptr, {}, kF4, {kDown}, kEnter, {{15, "CUARTO DE CENTRALIZACIÓN"}}},
        {15, "frmSit", nullptr, {}, kAltDown, {kDown, kDown, kDown, kDown}, kSpace, {{15, "FACHADA"}}},
        {15, "frmSit", nullptr, {}, kF4, {kRight, kRight, kLeft}, kEnter, {{15, "CUARTO DE CENTRALIZACIÓN"}}},
        // The arrows work as soon as the panel shows: the first hands it the keys.
        {15, "frmSit", nullptr, {}, kDown, {kDown}, kEnter, {{15, "CUARTO DE CENTRALIZACIÓN"}}},
        {61, "frmAisla", nullptr, {}, kUp, {kDown}, kEnter, {{61, "750"}}},
        {15, "frmSit", nullptr, {{15, "FACHADA"}}, kF4, {kUp, kUp, kUp}, kEnter, {{15, "INTERIOR"}}},
        // 4 dwellings of 7360 W: 29440 × 3,8 / 4.
        {28, "frmbasico", "BÁSICA", {{26, "4"}}, kF4, {kDown}, kEnter, {{28, "7360"}, {32, "27968"}, {40, "27968"}}},
        {28, "frmelevado", nullptr, {}, kAltDown, {}, kEnter, {{28, "9200"}}},
        {31, "frmelevado", "ELEVADA", {{29, "2"}}, kAltDown, {kDown, kDown}, kEnter, {{31, "14490"}, {32, "28980"}}},
        {31, "frmbasico", "BÁSICA", {{29, "1"}}, kF4, {kEnd, kUp}, kSpace, {{31, "5750"}, {32, "5750"}}},
        {60, "frmAisla", nullptr, {}, kF4, {kUp}, kEnter, {{60, "1000"}}}, // the only voltage offered
        {61, "frmAisla", nullptr, {}, kAltDown, {kDown}, kEnter, {{61, "750"}}},
        {61, "frmAisla", nullptr, {{61, "750"}}, kF4, {kDown}, kEnter, {{61, "1000"}}}, // from the one it holds
        {62, "frmtipos", nullptr, {}, kF4, {kDown, kDown}, kEnter, {{62, "C"}}},
        {63, "frmtipos", nullptr, {{63, "B"}}, kAltDown, {kDown}, kSpace, {{63, "C"}}},
        {62, "frmtipos", nullptr, {{62, "E"}}, kF4, {kUp}, kEnter, {{62, "D"}}}, // a description chosen
        {33, "lblValor(33)", nullptr, {}, kF4, {}, kEnter, {{33, "7500"}, {36, "7500"}}},
        {34, "lblValor(34)", nullptr, {}, kAltDown, {kDown}, kSpace, {{34, "1000"}}},
        {38, "lblValor(38)", nullptr, {}, kF4, {}, kEnter, {{38, "100"}}},
        {47, "lblValor(47)", nullptr, {}, kF4, {}, kEnter, {{47, "7500"}}},
        {48, "lblValor(48)", nullptr, {}, kAltDown, {}, kEnter, {{48, "1000"}}},
        {77, "lblfi1(0)", nullptr, {}, kF4, {}, kEnter, {{77, "0,85"}}},
        {78, "lblfi1(1)", nullptr, {}, kAltDown, {kUp}, kEnter, {{78, "0,90"}}},
        {81, "lblfi1(4)", nullptr, {}, kF4, {}, kSpace, {{81, "0,85"}}},
    };
    showActive();
    for (const Case& c : cases) {
        const std::string name = "txtMem " + std::to_string(c.field) + " with " + keyName(c.open);
        for (int n : {15, 26, 28, 29, 31, 33, 34, 38, 47, 48, 60, 61, 62, 63, 77, 78, 81})
            m->field(n)->clear();
        m->cmbGrado1->choose(-1);
        m->cmbGrado2->choose(-1);
        if (c.grade)
            choose(c.field == 28 ? m->cmbGrado1 : m->cmbGrado2, c.grade);
        for (const auto& [field, text] : c.given)
            m->field(field)->setText(text);
        enterField(c.field);
        PickPanel* shown = panel(c.panel);
        ASSERT_TRUE(shown->isVisible()) << name; // shown on entering, as before
        EXPECT_EQ(shown->current(), nullptr) << name; // the keys are still the field's

        press(c.open);
        EXPECT_TRUE(shown->isActive()) << name;
        ASSERT_NE(shown->current(), nullptr) << name;
        press(c.moves);
        press(c.choose);
        for (const auto& [field, text] : c.expected)
            EXPECT_EQ(m->fieldText(field), text) << name << ": txtMem " << field;
        EXPECT_FALSE(shown->isVisible()) << name;
        EXPECT_EQ(QApplication::focusWidget(), m->field(c.field)) << name;
    }
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_TRUE(m_window->isVisible());
}

// A panel closed by a choice or by Escape opens again from the keyboard; Escape closes
// it without writing anything, with the focus in the field; and it never reaches the
// window, where it would leave the installation.
TEST_F(PickPanelKeysTest, EscapeClosesWithoutChoosingAndTheKeysOpenThePanelAgain)
{
    struct Case {
        int field;
        const char* panel;
        QString held;
    };
    const Case cases[] = {
        {15, "frmSit", "INTERIOR"},
        {28, "frmelevado", ""},
        {61, "frmAisla", "500"},
        {63, "frmtipos", "A"},
        {34, "lblValor(34)", ""},
        {79, "lblfi1(2)", "1"},
    };
    showActive();
    for (const Case& c : cases) {
        const std::string name = "txtMem " + std::to_string(c.field);
        m->field(c.field)->setText(c.held);
        enterField(c.field);
        PickPanel* shown = panel(c.panel);
        ASSERT_TRUE(shown->isVisible()) << name;
        press(kEscape); // shown on entering, not yet handed the keys
        EXPECT_FALSE(shown->isVisible()) << name;
        for (const Key& open : {kF4, kAltDown}) {
            press(open);
            ASSERT_TRUE(shown->isVisible()) << name << " " << keyName(open);
            EXPECT_TRUE(shown->isActive()) << name;
            press({kDown, kDown});
            press(kEscape);
            EXPECT_FALSE(shown->isVisible()) << name;
            EXPECT_EQ(m->fieldText(c.field), c.held) << name;
            EXPECT_EQ(QApplication::focusWidget(), m->field(c.field)) << name;
        }
        // F4 closes an open panel as it closes a list.
        press(kF4);
        press(kF4);
        EXPECT_FALSE(shown->isVisible()) << name;
        EXPECT_EQ(m->fieldText(c.field), c.held) << name;
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(messages().shown().empty());
}

// The field keeps the focus while its panel is used, so that leaving it runs its
// checks only when the user leaves it.
TEST_F(PickPanelKeysTest, TheFieldIsLeftOnlyWhenTheUserLeavesIt)
{
    showActive();
    m->field(37)->setText("20");
    enterField(38);
    press({kF4, kEnter});
    EXPECT_EQ(m->fieldText(38), "100");
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(m->fieldText(39), "");
    focus(m->field(33));
    // Leaving the specific power: 20 m² at 100 W/m² is below the minimum, said beside it.
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(ui_common::shownFieldHint(m->field(38)),
        "La potencia mínima por cada oficina debe ser de 3450W.\nRevise los datos introducidos");
    EXPECT_EQ(m->fieldText(39), "3450");
}

// The descriptions D to F of the installation methods take what is typed while they are
// highlighted, and Enter chooses their letter as a double click does; also when the
// description was clicked into.
TEST_F(PickPanelKeysTest, TheMethodDescriptionsTakeTheTypingAndEnterChoosesTheirLetter)
{
    showActive();
    m->field(73)->setText("Bajo");
    enterField(62);
    press({kF4, kDown, kDown, kDown, kDown});
    EXPECT_EQ(m->frmtipos->current(), m->field(73));
    type(" tubo enterrado");
    press(Key{Qt::Key_Backspace});
    press({{Qt::Key_Home}, {Qt::Key_Right}, {Qt::Key_Right}});
    type("X");
    // A key of its own and a composed character (a dead key) arrive as text.
    QKeyEvent enye(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ñ"));
    QApplication::sendEvent(QApplication::focusWidget(), &enye);
    QInputMethodEvent accent;
    accent.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(QApplication::focusWidget(), &accent);
    EXPECT_EQ(m->fieldText(73), "BaXñéjo tubo enterrad");
    EXPECT_EQ(m->fieldText(62), "");
    EXPECT_TRUE(m->frmtipos->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m->field(62));
    press(kEnter);
    EXPECT_EQ(m->fieldText(62), "E");
    EXPECT_FALSE(m->frmtipos->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m->field(62));

    // Clicked into, a description keeps the panel; Enter there chooses it.
    focus(m->field(63));
    focus(m->field(74));
    ASSERT_TRUE(m->frmtipos->isVisible());
    press(kEnter);
    EXPECT_EQ(m->fieldText(63), "F");
    EXPECT_FALSE(m->frmtipos->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), m->field(63));
    EXPECT_TRUE(messages().shown().empty());
}

// The free box of the insulation panel is reached with the arrows or Tab; what is typed
// there is written through to the field, and Enter closes the panel keeping it.
TEST_F(PickPanelKeysTest, TheFreeInsulationBoxIsReachedWithTheArrowsOrTab)
{
    struct Case {
        int field;
        std::vector<Key> moves;
    };
    const Case cases[] = {
        {61, {kF4, kDown, kDown, kDown}},
        {61, {kAltDown, kTab, kTab, kTab}},
        {60, {kF4, kDown}}, // the acometida: after its one voltage
        {60, {kF4, kTab, kDown}},
    };
    showActive();
    for (const Case& c : cases) {
        const std::string name = "txtMem " + std::to_string(c.field);
        m->field(c.field)->clear();
        enterField(c.field);
        press(c.moves);
        EXPECT_EQ(m->frmAisla->current(), m->txtAisla) << name;
        type("0,6/1kV");
        EXPECT_EQ(m->txtAisla->text(), "0,6/1kV") << name;
        EXPECT_EQ(m->fieldText(c.field), "0,6/1kV") << name;
        press(kEnter);
        EXPECT_FALSE(m->frmAisla->isVisible()) << name;
        EXPECT_EQ(m->fieldText(c.field), "0,6/1kV") << name;
        EXPECT_EQ(QApplication::focusWidget(), m->field(c.field)) << name;
        focus(m->field(56));
    }
    // From the free box, Tab leaves the field as it does without the panel.
    enterField(61);
    press({kF4, kDown, kDown, kDown, kTab});
    EXPECT_NE(QApplication::focusWidget(), m->field(61));
    EXPECT_FALSE(m->frmAisla->isVisible());
}

// The method and insulation columns of every circuit table: their panel, shown on
// entering the cell, takes the keys from the editing box and writes into it.
TEST_F(PickPanelKeysTest, CircuitTablesMethodAndInsulationColumnsChooseFromTheirEditingBox)
{
    struct Case {
        Table table;
        int row, column;
        Key open;
        std::vector<Key> moves;
        QString expected;
    };
    const Case cases[] = {
        {Table::Installations, 2, col::Method, kF4, {kDown}, "B"},
        {Table::Installations, 3, col::Method, kAltDown, {kDown, kDown, kDown}, "D"}, // a description
        {Table::Branches, 2, col::Insulation, kAltDown, {kDown, kDown}, "1000"},
        {Table::Branches, 0, col::Method, kF4, {kEnd, kUp, kUp, kUp, kUp}, "B"},
        {Table::Dwellings, 0, col::Method, kAltDown, {kDown, kDown}, "C"},
        {Table::Dwellings, 1, col::Insulation, kF4, {}, "500"}, // every voltage offered
        {Table::CommonServices, 4, col::Insulation, kF4, {kDown}, "750"},
        {Table::CommonServices, 0, col::Method, kAltDown, {}, "A"},
    };
    showActive();
    for (const Case& c : cases) {
        const std::string name = std::to_string(int(c.table)) + ": " + std::to_string(c.row) + ","
            + std::to_string(c.column) + " with " + keyName(c.open);
        PickPanel* shown = c.column == col::Method ? m->frmtipos : m->frmAisla;
        QLineEdit* box = openBox(c.table, c.row, c.column);
        ASSERT_NE(box, nullptr) << name;
        ASSERT_TRUE(shown->isVisible()) << name;
        press(c.open);
        ASSERT_NE(shown->current(), nullptr) << name;
        press(c.moves);
        press(kEnter);
        EXPECT_EQ(box->text(), c.expected) << name;
        EXPECT_FALSE(shown->isVisible()) << name;
        EXPECT_EQ(QApplication::focusWidget(), box) << name; // the cell is still being edited
        m->circuitTable(c.table)->commitEditor();
        EXPECT_EQ(m->circuitTable(c.table)->cell(c.row, c.column), c.expected) << name;
    }
}

// In a cell the arrows move between cells while the panel is only shown, and move in
// the panel once it has the keys; Escape closes it and the editing box stays, and the
// free box writes into the editing box.
TEST_F(PickPanelKeysTest, CircuitTablesEscapeClosesThePanelAndTheBoxGoesOnEditing)
{
    showActive();
    memory::CircuitTable* grid = m->grdInstalaciones;
    QLineEdit* box = openBox(Table::Installations, 2, col::Method);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(m->frmtipos->isVisible());
    press(kLeft); // not handed the keys: to the insulation cell
    EXPECT_EQ(grid->currentColumn(), col::Insulation);
    QTest::qWait(10);
    ASSERT_TRUE(m->frmAisla->isVisible());

    box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    press({kF4, kDown, kEscape});
    EXPECT_FALSE(m->frmAisla->isVisible());
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(m_window->isVisible());
    press({kAltDown, kDown, kDown, kDown}); // hidden: the box opens it again
    EXPECT_EQ(m->frmAisla->current(), m->txtAisla);
    type("0,6/1");
    EXPECT_EQ(box->text(), "0,6/1");
    press(kEnter);
    EXPECT_FALSE(m->frmAisla->isVisible());
    press(kRight); // the box's own keys again: the value goes into its cell
    EXPECT_EQ(grid->cell(2, col::Insulation), "0,6/1");
    EXPECT_EQ(grid->currentColumn(), col::Method);
}

// The highlighted value is drawn in the selection's colours, the others on the panel; a
// highlighted description is tinted.
TEST_F(PickPanelKeysTest, TheHighlightedValueIsDrawnInTheSelectionColours)
{
    showActive();
    enterField(15);
    press({kF4, kDown});
    auto* highlighted = qobject_cast<QPushButton*>(m->frmSit->current());
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(textOf(highlighted), "CUARTO DE CENTRALIZACIÓN");
    const QColor selection = highlighted->palette().color(QPalette::Highlight);
    EXPECT_EQ(highlighted->grab().toImage().pixelColor(2, 2), selection);
    for (auto* other : m->frmSit->findChildren<QPushButton*>()) {
        if (other != highlighted)
            EXPECT_NE(other->grab().toImage().pixelColor(2, 2), selection) << textOf(other).toStdString();
    }

    // An editable description stands out from the others while it takes the typing.
    enterField(62);
    press({kF4, kEnd, kUp});
    ASSERT_EQ(m->frmtipos->current(), m->field(73));
    const auto inside = [](QWidget* w) { return w->grab().toImage().pixelColor(4, w->height() / 2); };
    EXPECT_NE(inside(m->field(73)), inside(m->field(74)));
    EXPECT_EQ(inside(m->field(72)), inside(m->field(74)));
}

// A field served by a panel tells the keys, unless it has a tool tip of its own.
TEST_F(PickPanelKeysTest, TheFieldsTellTheKeysWithoutReplacingTheirOwnToolTips)
{
    for (int n : {15, 28, 31, 33, 34, 38, 47, 48, 60, 61, 62, 63, 77, 78, 79, 80, 81})
        EXPECT_EQ(m->field(n)->toolTip(), PickPanel::keysHint()) << "txtMem " << n;
    for (int n : {72, 73, 74})
        EXPECT_EQ(m->field(n)->toolTip(), "Doble Click para seleccionar el valor");
    showActive();
    QLineEdit* method = openBox(Table::Installations, 2, col::Method);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->toolTip(), PickPanel::keysHint());
    QLineEdit* insulation = openBox(Table::Branches, 2, col::Insulation);
    ASSERT_NE(insulation, nullptr);
    EXPECT_EQ(insulation->toolTip(), "Máximo 8 caracteres o dígitos");
}

} // namespace
