/*
 * Keeps (text, key) entries in a list model and shows them through a combo box whose row numbers
 * index the same vector. Each refill goes through one model reset with the combo's signals
 * blocked, so chosen is emitted only for a selection made afterwards.
 */
#include "ChoiceList.h"

namespace ui_common {

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const storage::ListEntry& e = m_entries[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return e.text;
    // The combo's itemData and currentData read this role by default.
    if (role == Qt::UserRole)
        return e.key;
    return {};
}

void EntryListModel::setEntries(storage::ListEntries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

ChoiceList::ChoiceList(const QString& objectName, QWidget* parent)
    : QComboBox(parent), m_model(new EntryListModel(this))
{
    setObjectName(objectName);
    setModel(m_model);
    setMaxVisibleItems(20);
    // Sizes the box from the fixed character count below instead of measuring every entry's text.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Q_EMIT chosen(index);
    });
}

void ChoiceList::fill(storage::ListEntries entries)
{
    // Blocks only the combo's own signals; the model's reset still reaches it and refreshes the
    // list.
    const QSignalBlocker quiet(this);
    m_model->setEntries(std::move(entries));
    setCurrentIndex(-1);
}

// An entry whose key is 0 also gives 0; hasCurrent tells the two apart.
qint32 ChoiceList::currentKey() const
{
    const int i = currentIndex();
    return i >= 0 ? entries()[std::size_t(i)].key : 0;
}

QString ChoiceList::currentText() const
{
    const int i = currentIndex();
    return i >= 0 ? entries()[std::size_t(i)].text : QString();
}

// An index past the last row also ends with none current, and chosen is not emitted.
void ChoiceList::choose(int index)
{
    if (index < 0) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(-1);
        return;
    }
    if (index == currentIndex())
        Q_EMIT chosen(index); // choosing the current entry again still runs its handler
    else
        setCurrentIndex(index);
}

// With duplicates the first match wins; the -1 for no match can go straight to choose, which then
// clears the selection.
int ChoiceList::indexOfText(const QString& text, Qt::CaseSensitivity cs) const
{
    const storage::ListEntries& e = entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].text.compare(text, cs) == 0)
            return int(i);
    return -1;
}

int ChoiceList::indexOfKey(qint32 key) const
{
    const storage::ListEntries& e = entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        if (e[i].key == key)
            return int(i);
    return -1;
}

} // namespace ui_common
