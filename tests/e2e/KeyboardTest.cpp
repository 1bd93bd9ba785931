// The installation window from the keyboard alone: tabs changed with Ctrl+Tab and
// Ctrl+PgDn, the Tab key passing over what takes no input and out of the grids.

#include "app/mdiBT.h"
#include "memory/ui/CircuitTable.h"
#include "memory/ui/MemoryTabs.h"
#include "memory/ui/frmTabla.h"
#include "records/PersonFields.h"
#include "records/ui/BuildingLines.h"
#include "records/ui/PersonDialog.h"
#include "records/ui/frmEmpresa.h"
#include "records/ui/frmInstalaciones.h"
#include "schematic/ui/frmAsistenteBis.h"
#include "schematic/ui/frmesquema.h"
#include "session/SharedState.h"
#include "support/TempAppFolder.h"
#include "update/ui/frmAviso.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using records::frmInstalaciones;
namespace col = memory::circuits::col;

namespace {

class KeyboardTest : public testing_support::AppFolderTest {
protected:
    KeyboardTest()
    {
        prepareFolder();
        m_main.resize(1366, 768);
        m_main.show();
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_main));
        m_main.trigger("mnuNueva");
        w = m_main.installationWindow();
    }

    static QWidget* focus() { return QApplication::focusWidget(); }

    app::mdiBT m_main;
    frmInstalaciones* w = nullptr;
};

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysChangeTheShownTabsAndStoreNothing)
{
    ASSERT_NE(w, nullptr);
    QTabWidget* tabs = w->tabs();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    // Without a memory only the first two tabs are shown: the keys go round them.
    const Step project[] = {{Qt::Key_Tab, Qt::ControlModifier, 1}, {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::ControlModifier, 0}};
    for (const Step& s : project) {
        QTest::keyClick(focus(), s.key, s.modifiers);
        EXPECT_EQ(tabs->currentIndex(), s.tab);
    }
    w->chkMemoria->click();
    const Step memory[] = {{Qt::Key_PageDown, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 3}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1}};
    for (const Step& s : memory) {
        QTest::keyClick(focus() ? focus() : w, s.key, s.modifiers);
        EXPECT_EQ(tabs->currentIndex(), s.tab);
    }
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
}

// The frame a widget sits in, or the page itself.
QWidget* frameOf(QWidget* widget, QWidget* page)
{
    for (QWidget* p = widget->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p))
            return p;
    return page;
}

// Whether `b` comes after `a` in reading order: to the right on the same row (tops within
// half a height), else below.
bool readsAfter(const QRect& a, const QRect& b)
{
    const bool sameRow = std::abs(a.center().y() - b.center().y()) < std::max(a.height(), b.height()) / 2;
    return sameRow ? b.x() > a.x() : b.center().y() > a.center().y();
}

TEST_F(KeyboardTest, TabFollowsTheLayoutFrameByFrameRowByRowFromLeftToRight)
{
    w->chkMemoria->click();
    for (int tab : {0, 1, 2, 3, 4}) {
        w->tabs()->setCurrentIndex(tab);
        auto* area = qobject_cast<QScrollArea*>(w->tabs()->currentWidget());
        ASSERT_NE(area, nullptr);
        QWidget* page = area->widget(); // where the fields are laid out, however it scrolls
        // The building lines go their own way: a grid of three lines spans their rows.
        const QWidget* lines = w->buildingLines();
        // From the tab's own caption into the page, as the user goes.
        w->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->tabs()->tabBar(), Qt::Key_Tab);
        QWidget* previous = nullptr;
        int visited = 0;
        auto placeOf = [page](QWidget* x) { return QRect(x->mapTo(page, QPoint(0, 0)), x->size()); };
        while (focus() && page->isAncestorOf(focus()) && visited < 120) {
            QWidget* f = focus();
            QTest::keyClick(f, Qt::Key_Tab);
            ++visited;
            if (f == previous || lines->isAncestorOf(f))
                continue; // a date's sections, the building lines
            if (previous) {
                QWidget* frame = frameOf(f, page);
                QWidget* before = frameOf(previous, page);
                const bool inOrder = frame == before ? readsAfter(placeOf(previous), placeOf(f))
                                                     : frame->isAncestorOf(before) || before->isAncestorOf(frame)
                        || readsAfter(placeOf(before), placeOf(frame));
                EXPECT_TRUE(inOrder) << "tab " << tab << ": " << f->objectName().toStdString() << " after "
                                     << previous->objectName().toStdString();
            }
            previous = f;
        }
        EXPECT_GT(visited, 8) << "tab " << tab;
    }
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(KeyboardTest, ALockedFieldIsNoTabStopUntilItTakesInput)
{
    QLineEdit* other = w->field(23); // the other voltage, locked until "Otra" is chosen
    ASSERT_TRUE(other->isReadOnly());
    EXPECT_EQ(other->focusPolicy(), Qt::ClickFocus);
    w->optTension[2]->click();
    EXPECT_FALSE(other->isReadOnly());
    EXPECT_EQ(other->focusPolicy(), Qt::StrongFocus);
    w->optTension[1]->click();
    EXPECT_EQ(other->focusPolicy(), Qt::ClickFocus);
}

// Whether the focus is in the grid or in an editor over one of its cells.
bool inside(const QWidget* grid)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == grid || grid->isAncestorOf(f));
}

TEST_F(KeyboardTest, TabLeavesTheBuildingLinesFromTheirLastCell)
{
    w->tabs()->setCurrentIndex(1);
    QTableWidget* grid = w->buildingLines()->grid();
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 0);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_TRUE(inside(grid)); // inside, Tab goes from cell to cell
    EXPECT_EQ(grid->currentColumn(), 1);

    grid->setFocus(Qt::TabFocusReason);
    int last = grid->columnCount() - 1;
    while (grid->isColumnHidden(last))
        --last;
    grid->setCurrentCell(grid->rowCount() - 1, last);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_FALSE(inside(grid));
}

TEST_F(KeyboardTest, TabPassesOverTheCalculatedCircuitCellsAndLeavesAtTheEnd)
{
    w->chkMemoria->click();
    w->tabs()->setCurrentIndex(4);
    memory::CircuitTable* grid = w->memoryTabs()->circuitTable(memory::circuits::Table::Installations);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(grid->rowCount() - 1, 0);
    std::vector<int> visited;
    for (int i = 0; i <= grid->columnCount() && inside(grid); ++i) {
        visited.push_back(grid->currentColumn());
        EXPECT_FALSE(grid->isReadOnly(grid->currentRow(), grid->currentColumn())) << grid->currentColumn();
        QTest::keyClick(focus(), Qt::Key_Tab);
    }
    EXPECT_FALSE(inside(grid)); // from the last cell that takes input, on to the next control
    EXPECT_GT(visited.size(), 3u);
}

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonOfEveryDialog)
{
    records::PersonDialog installer(records::PersonKind::Installer);
    records::PersonDialog technician(records::PersonKind::Technician);
    records::frmEmpresa company;
    update::frmAviso notice;
    memory::frmTabla table;
    schematic::frmesquema editor;
    schematic::frmAsistenteBis wizard(editor); // a default on each of its two pages
    for (QDialog* dialog :
        std::initializer_list<QDialog*>{&installer, &technician, &company, &notice, &table, &wizard}) {
        dialog->show();
        int defaults = 0;
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            defaults += b->isDefault() && b->isVisible() ? 1 : 0;
        EXPECT_EQ(defaults, 1) << dialog->metaObject()->className();
        dialog->hide();
    }

    // In the installer's window, whose buttons take no focus: Enter in a field accepts.
    int accepted = 0;
    QObject::connect(&installer, &QDialog::finished, [&] { ++accepted; });
    installer.show();
    installer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&installer));
    installer.field(1)->setFocus();
    QTest::keyClicks(installer.field(1), "Mikel Arana");
    QTest::keyClick(installer.field(1), Qt::Key_Return);
    // "Aceptar" ran: it stored and closed the window, or told what is missing.
    EXPECT_TRUE(accepted > 0 || !messages().shown().empty());
}

} // namespace
