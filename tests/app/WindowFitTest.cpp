// The installation window on a laptop screen: it fills the workspace, and no field is
// ever squeezed below the height its text needs; a tab too small for its content scrolls.

#include "app/mdiBT.h"
#include "records/ui/frmInstalaciones.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowFitTest : public testing_support::AppFolderTest, public ::testing::WithParamInterface<QSize> {
protected:
    WindowFitTest() { prepareFolder(); }
};

TEST_P(WindowFitTest, EveryFieldOfEveryTabKeepsTheHeightItsTextNeeds)
{
    app::mdiBT main;
    main.resize(GetParam());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.mnuNueva_Click();
    records::frmInstalaciones* w = main.installationWindow();
    ASSERT_NE(w, nullptr);
    w->showMemoryTabs(true);
    QTest::qWait(20);

    // The window fills the workspace, and follows it.
    QWidget* frame = w->parentWidget();
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), main.workspace()->viewport()->size()));
    main.resize(GetParam() - QSize(0, 40));
    QTest::qWait(20);
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), main.workspace()->viewport()->size()));

    for (int tab = 0; tab < 5; ++tab) {
        w->tabs()->setCurrentIndex(tab);
        QTest::qWait(10);
        auto* area = qobject_cast<QScrollArea*>(w->tabs()->widget(tab));
        ASSERT_NE(area, nullptr) << "tab " << tab << " scrolls";
        for (QWidget* field : area->widget()->findChildren<QWidget*>()) {
            if (!field->isVisibleTo(area->widget())
                || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)))
                continue;
            if (qobject_cast<QLineEdit*>(field)
                && (qobject_cast<QComboBox*>(field->parentWidget())
                    || qobject_cast<QAbstractSpinBox*>(field->parentWidget())))
                continue; // the edit box inside a list or a date
            EXPECT_GE(field->height(), field->minimumSizeHint().height())
                << "tab " << tab << ": " << field->objectName().toStdString() << " at " << GetParam().width() << "×"
                << GetParam().height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowFitTest, ::testing::Values(QSize(1366, 728), QSize(1366, 768), QSize(1920, 1080)));

} // namespace
