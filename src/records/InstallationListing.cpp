#include "InstallationListing.h"

#include "common/SpanishOrder.h"

#include <algorithm>
#include <numeric>

namespace records {

namespace {

// The cells the words typed are looked for in (not the territory).
constexpr int kSearchedColumns[] = {kListHolder, kListSite, kListLocality, kListDate};

// The folded text a row is searched in: its searched cells one per line, so that a word,
// which never holds a line break, is found inside one cell and never across two.
QString searchText(const InstallationListRow& row)
{
    QString text;
    text.reserve(row.holder.size() + row.site.size() + row.locality.size() + row.date.size() + 3);
    for (const int column : kSearchedColumns) {
        if (!text.isEmpty())
            text += u'\n';
        text += InstallationListing::cellText(row, column);
    }
    return common::spanishSearchKey(text);
}

} // namespace

const QString& InstallationListing::cellText(const InstallationListRow& row, int column)
{
    switch (column) {
    case kListHolder:
        return row.holder;
    case kListSite:
        return row.site;
    case kListLocality:
        return row.locality;
    case kListTerritory:
        return row.territory;
    default:
        return row.date;
    }
}

void InstallationListing::setRows(std::vector<InstallationListRow> rows)
{
    m_rows = std::move(rows);
    m_searchTexts.clear();
    m_searchTexts.reserve(m_rows.size());
    for (const InstallationListRow& row : m_rows)
        m_searchTexts.push_back(searchText(row));
    for (std::vector<QString>& keys : m_sortKeys)
        keys.clear();
    applyOrder();
    applyFilter();
}

int InstallationListing::shownPosition(qint32 key) const
{
    const auto found
        = std::find_if(m_shown.begin(), m_shown.end(), [&](int row) { return m_rows[std::size_t(row)].key == key; });
    return found == m_shown.end() ? -1 : int(found - m_shown.begin());
}

QStringList InstallationListing::wordsOf(const QString& typed)
{
    QStringList words = typed.simplified().split(QChar(u' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word = common::spanishSearchKey(word);
    return words;
}

void InstallationListing::setWords(QStringList folded)
{
    m_words = std::move(folded);
    applyFilter();
}

void InstallationListing::sortBy(int column, Qt::SortOrder order)
{
    m_sortColumn = column >= 0 && column < kListColumnCount ? column : -1;
    m_sortOrder = order;
    applyOrder();
    showPassing();
}

const std::vector<QString>& InstallationListing::sortKeys(int column)
{
    std::vector<QString>& keys = m_sortKeys[std::size_t(column)];
    if (keys.size() != m_rows.size()) {
        keys.clear();
        keys.reserve(m_rows.size());
        for (const InstallationListRow& row : m_rows)
            keys.push_back(common::spanishSortKey(cellText(row, column)));
    }
    return keys;
}

void InstallationListing::applyOrder()
{
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn < 0)
        return;
    // A stable sort by "row a before row b", turned round for descending: equal values
    // stay in the stored order both ways.
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    const auto sortBy = [&](auto before) {
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return descending ? before(std::size_t(b), std::size_t(a)) : before(std::size_t(a), std::size_t(b));
        });
    };
    switch (m_sortColumn) {
    case kListKey:
        sortBy([&](std::size_t a, std::size_t b) { return m_rows[a].key < m_rows[b].key; });
        break;
    case kListDate: // an installation without a date comes before every dated one
        sortBy([&](std::size_t a, std::size_t b) { return m_rows[a].day < m_rows[b].day; });
        break;
    default: {
        const std::vector<QString>& keys = sortKeys(m_sortColumn);
        const int column = m_sortColumn;
        sortBy([&](std::size_t a, std::size_t b) { // as common::spanishLess, keys worked out once
            const int byKey = keys[a].compare(keys[b]);
            return byKey != 0 ? byKey < 0 : cellText(m_rows[a], column) < cellText(m_rows[b], column);
        });
    }
    }
}

void InstallationListing::applyFilter()
{
    m_passes.assign(m_rows.size(), true);
    if (!m_words.isEmpty()) {
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            const QString& text = m_searchTexts[row];
            m_passes[row]
                = std::all_of(m_words.begin(), m_words.end(), [&](const QString& word) { return text.contains(word); });
        }
    }
    showPassing();
}

void InstallationListing::showPassing()
{
    m_shown.clear();
    m_shown.reserve(m_order.size());
    for (const int row : m_order)
        if (m_passes[std::size_t(row)])
            m_shown.push_back(row);
}

} // namespace records
