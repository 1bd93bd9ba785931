#include "ui_common/FieldWidth.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using common::KeyFilter;
using ui_common::fitToLimit;

namespace {

// Whether a field shows its whole text: with the cursor at the end, the first character
// is still at the field's left edge (a text too long for the box scrolls it out of view).
bool showsWhole(QLineEdit* edit, const QString& text)
{
    EXPECT_TRUE(edit->isVisible()); // a field not shown does not scroll
    edit->setText(text);
    edit->end(false);
    edit->repaint(); // the field scrolls its text as it paints it
    const QRect inside = edit->contentsRect();
    return edit->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())) == 0;
}

// Fields side by side in a window much wider than they are, as a form on a wide screen.
class FieldWidthTest : public ::testing::Test {
protected:
    QLineEdit* field(int limit, KeyFilter filter)
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_row = new QHBoxLayout(m_window.get());
            m_window->resize(1900, 60);
        }
        auto* edit = new QLineEdit;
        fitToLimit(edit, limit, filter);
        m_row->addWidget(edit);
        return edit;
    }
    void show()
    {
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    std::unique_ptr<QWidget> m_window;
    QHBoxLayout* m_row = nullptr;
};

TEST_F(FieldWidthTest, AFieldHoldsItsLimitsWorthOfItsWidestCharacterAndNoMore)
{
    const struct {
        int limit;
        KeyFilter filter;
        QChar widest;
    } cases[] = {
        {2, KeyFilter::Any, u'W'},
        {4, KeyFilter::Any, u'W'},
        {5, KeyFilter::Digits, u'0'},
        {9, KeyFilter::DigitsAndCapitals, u'W'},
        {10, KeyFilter::DigitsAndComma, u'0'},
        {30, KeyFilter::Any, u'W'},
    };
    std::vector<QLineEdit*> edits;
    for (const auto& c : cases)
        edits.push_back(field(c.limit, c.filter));
    show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.limit << " × " << QString(c.widest).toStdString());
        EXPECT_EQ(ui_common::widestCharacter(c.filter), c.widest);
        QLineEdit* edit = edits[i];
        EXPECT_TRUE(showsWhole(edit, QString(c.limit, c.widest)));
        // As wide as that and not much wider: three more of the character would not fit.
        EXPECT_FALSE(showsWhole(edit, QString(c.limit + 3, c.widest)));
        // It keeps that width in a window with room to spare.
        EXPECT_EQ(edit->minimumWidth(), edit->maximumWidth());
    }
    EXPECT_LT(edits[1]->width(), edits[5]->width()); // 4 characters, 30 characters
}

TEST_F(FieldWidthTest, AVeryShortFieldStillHoldsThreeCharactersAndAFreeTextTakesTheLine)
{
    QLineEdit* one = field(1, KeyFilter::Any);
    QLineEdit* three = field(3, KeyFilter::Any);
    QLineEdit* name = field(100, KeyFilter::Any);
    QLineEdit* thirty = field(30, KeyFilter::Any);
    show();
    EXPECT_EQ(one->width(), three->width());
    EXPECT_TRUE(showsWhole(one, QStringLiteral("WWW")));
    // The free text takes what the fixed fields leave of the line, far more than 30 characters.
    EXPECT_GT(name->width(), 2 * thirty->width());
    EXPECT_EQ(name->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Yet in a narrow window it gives way down to room for twenty characters, never less.
    EXPECT_EQ(name->minimumWidth(), ui_common::fieldWidthFor(name, ui_common::kFreeTextCharacters, u'W'));
}

TEST_F(FieldWidthTest, AFieldWithoutALimitIsLeftAsItIs)
{
    QLineEdit* free = field(0, KeyFilter::Any);
    EXPECT_EQ(free->minimumWidth(), 0);
    EXPECT_EQ(free->maximumWidth(), QWIDGETSIZE_MAX);
}

// A grid's columns keep their widths as their least and share any room beyond them.
TEST(StretchColumnsToWidth, ColumnsGrowInProportionOnAWideGridAndKeepTheirWidthsOnANarrowOne)
{
    QTableWidget grid(3, 4);
    grid.verticalHeader()->hide();
    const int least[] = {100, 50, 150, 0}; // the last one hidden
    for (int c = 0; c < 3; ++c)
        grid.setColumnWidth(c, least[c]);
    grid.setColumnHidden(3, true);
    ui_common::stretchColumnsToWidth(&grid);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    for (const int width : {900, 1500}) {
        SCOPED_TRACE(width);
        grid.resize(width, 200);
        QTest::qWait(10);
        const int room = grid.viewport()->width();
        int total = 0;
        for (int c = 0; c < 3; ++c)
            total += grid.columnWidth(c);
        EXPECT_EQ(total, room); // the columns fill the grid, no more
        EXPECT_NEAR(grid.columnWidth(0), 2 * grid.columnWidth(1), 3); // in proportion, less rounding
        EXPECT_NEAR(grid.columnWidth(2), 3 * grid.columnWidth(1), 4);
        EXPECT_TRUE(grid.isColumnHidden(3));
    }
    grid.resize(200, 200); // narrower than the columns: they keep their widths and scroll
    QTest::qWait(10);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.columnWidth(c), least[c]) << c;
}

} // namespace
