#include "Keyboard.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVariant>

#include <algorithm>
#include <tuple>
#include <vector>

namespace ui_common {

bool CellGrid::skipsCell(int, int) const
{
    return false;
}

QModelIndex CellGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveNext && action != MovePrevious)
        return QTableWidget::moveCursor(action, modifiers);
    const int step = action == MoveNext ? 1 : -1;
    int r = currentRow();
    int c = currentColumn();
    if (r < 0 || c < 0) { // nothing current yet: the first (or last) cell
        r = step > 0 ? 0 : rowCount() - 1;
        c = step > 0 ? -1 : columnCount();
    }
    for (;;) {
        c += step;
        if (c >= columnCount()) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = columnCount() - 1;
            --r;
        }
        if (r < 0 || r >= rowCount())
            return {}; // past the end: the focus leaves the grid
        if (!isColumnHidden(c) && !isRowHidden(r) && !skipsCell(r, c))
            return model()->index(r, c, rootIndex());
    }
}

void CellGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool leaving = (next || hint == QAbstractItemDelegate::EditPreviousItem)
        && !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid();
    QTableWidget::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    if (leaving)
        focusNextPrevChild(next);
}

namespace {

void moveTab(QTabWidget* tabs, int step)
{
    const int count = tabs->count();
    for (int i = 1; i < count; ++i) {
        const int index = (tabs->currentIndex() + step * i + count) % count;
        if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

// Takes a box out of the Tab order while it is read-only, and back in when it is not.
class ReadOnlyFocus final : public QObject {
public:
    explicit ReadOnlyFocus(QLineEdit* box)
        : QObject(box), m_box(box), m_editable(box->isReadOnly() ? Qt::StrongFocus : box->focusPolicy())
    {
        apply();
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange)
            apply();
        return false;
    }

private:
    void apply() { m_box->setFocusPolicy(m_box->isReadOnly() ? Qt::ClickFocus : m_editable); }

    QLineEdit* m_box;
    Qt::FocusPolicy m_editable; // the policy while the box takes input
};

void collectLayout(QLayout* layout, std::vector<QWidget*>& out);

void collectWidget(QWidget* w, std::vector<QWidget*>& out)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        out.push_back(tabs);
        for (int i = 0; i < tabs->count(); ++i)
            collectWidget(tabs->widget(i), out);
        return;
    }
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (area->widget())
            collectWidget(area->widget(), out);
        return;
    }
    if (w->layout())
        collectLayout(w->layout(), out);
    else if (w->focusPolicy() & Qt::TabFocus)
        out.push_back(w);
}

void collectLayout(QLayout* layout, std::vector<QWidget*>& out)
{
    std::vector<std::tuple<int, int, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = i, column = 0, rowSpan = 1, columnSpan = 1;
        if (grid)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.emplace_back(row, column, layout->itemAt(i));
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (const auto& [row, column, item] : items) {
        if (QWidget* w = item->widget())
            collectWidget(w, out);
        else if (QLayout* inner = item->layout())
            collectLayout(inner, out);
    }
}

} // namespace

void setTabOrderFromLayout(QWidget* window)
{
    std::vector<QWidget*> order;
    if (window->layout())
        collectLayout(window->layout(), order);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void addTabKeys(QWidget* window, QTabWidget* tabs)
{
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step = step] { moveTab(tabs, step); });
    }
}

void skipReadOnlyBoxes(QWidget* window)
{
    static const char kWatched[] = "readOnlyOutOfTabOrder";
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->property(kWatched).toBool())
            continue;
        box->setProperty(kWatched, true);
        new ReadOnlyFocus(box);
    }
}

} // namespace ui_common
