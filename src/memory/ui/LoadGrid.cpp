#include "LoadGrid.h"

#include "ui_common/EditFilter.h"
#include "ui_common/GridEditing.h"
#include "ui_common/MainShell.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace memory {

namespace {

bool isPower(int column)
{
    return column == 1 || column == 3;
}

// The editing box txtCarga: powers take up to six digits, descriptions up to thirty
// characters of any kind.
class LoadCellDelegate final : public ui_common::TrackedEditorDelegate {
public:
    explicit LoadCellDelegate(LoadGrid* grid) : ui_common::TrackedEditorDelegate(grid), m_grid(grid) { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("txtCarga"));
        if (isPower(index.column())) {
            ui_common::installEditFilter(editor, common::KeyFilter::Digits, 6);
            editor->setAlignment(Qt::AlignRight);
        } else {
            ui_common::installEditFilter(editor, common::KeyFilter::Any, 30, common::Characters::Department);
        }
        connect(editor, &QLineEdit::textEdited, m_grid, &LoadGrid::changed);
        editor->installEventFilter(const_cast<LoadCellDelegate*>(this));
        track(editor);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        if (model->data(index).toString() != text)
            model->setData(index, text);
        Q_EMIT m_grid->cellLeft(index.row(), index.column());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const QModelIndex at = m_grid->currentIndex();
        const std::optional<ui_common::GridCell> next = ui_common::nextCell(static_cast<QKeyEvent*>(event)->key(),
            {at.row(), at.column()}, {LoadGrid::kRows - 1, LoadGrid::kColumns - 1, true});
        if (!next)
            return QStyledItemDelegate::eventFilter(object, event);
        finish();
        m_grid->editCell(next->row, next->column);
        return true;
    }

private:
    LoadGrid* m_grid;
};

} // namespace

LoadGrid::LoadGrid(QWidget* parent) : ui_common::CellGrid(kRows, kColumns, parent)
{
    setObjectName(QStringLiteral("grdCarga"));
    const char* headings[] = {"Denominación", "Potencia (W)", "Denominación", "Potencia (W)"};
    const int widths[] = {3550, 1800, 3550, 1800};
    for (int c = 0; c < kColumns; ++c) {
        auto* heading = new QTableWidgetItem(QString::fromUtf8(headings[c]));
        heading->setTextAlignment((isPower(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        setHorizontalHeaderItem(c, heading);
        setColumnWidth(c, ui_common::twipsToPixels(widths[c], this));
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment((isPower(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setItemDelegate(new LoadCellDelegate(this));
    setEditTriggers(
        QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int r = 0; r < kRows; ++r)
        height += rowHeight(r);
    setFixedHeight(height);
    int width = 2 * frameWidth();
    for (int c = 0; c < kColumns; ++c)
        width += columnWidth(c);
    setMinimumWidth(width);
}

QString LoadGrid::cell(int row, int column) const
{
    return item(row, column)->text();
}

LoadGrid::Rows LoadGrid::rows() const
{
    Rows out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            out[std::size_t(r)][std::size_t(c)] = cell(r, c);
    return out;
}

void LoadGrid::setRows(const Rows& rows)
{
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            item(r, c)->setText(rows[std::size_t(r)][std::size_t(c)]);
}

void LoadGrid::commitEditor()
{
    static_cast<LoadCellDelegate*>(itemDelegate())->finish();
}

void LoadGrid::editCell(int row, int column)
{
    const QModelIndex next = model()->index(row, column);
    setCurrentIndex(next);
    if (state() != QAbstractItemView::EditingState)
        edit(next);
}

} // namespace memory
