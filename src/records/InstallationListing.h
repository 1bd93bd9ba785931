#pragma once

#include "records/InstallationLifecycle.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <array>
#include <vector>

namespace records {

// The columns of the installation list, in the order shown.
enum ListColumn : int {
    kListKey, // hidden
    kListHolder,
    kListSite,
    kListLocality,
    kListTerritory,
    kListDate,
    kListColumnCount
};

// The installation list as the user narrows and orders it: the rows whose holder, site,
// locality or date hold every word typed, letter case and accents not counting (as in
// Spanish order, with "ñ" a letter of its own), in the order stored or sorted by one
// column. Built for thousands of rows: each row's text is folded once, when the rows
// come, and a column's sort keys when it is first sorted by.
class InstallationListing {
public:
    // New rows, in the stored order; the words typed and the order chosen still apply.
    void setRows(std::vector<InstallationListRow> rows);

    // No installations at all (which is not the same as every one hidden by the words).
    bool isEmpty() const { return m_rows.empty(); }
    int shownCount() const { return int(m_shown.size()); }
    const InstallationListRow& shownRow(int position) const { return m_rows[std::size_t(m_shown[position])]; }
    // Where an installation is among the rows shown; -1 when it is hidden or absent.
    int shownPosition(qint32 key) const;

    // Shows only the rows that hold every word of typed, each anywhere in the holder, the
    // site, the locality or the date; blanks only, or nothing, show every row.
    void setFilter(const QString& typed) { setWords(wordsOf(typed)); }
    // The words of a text typed, folded for searching.
    static QStringList wordsOf(const QString& typed);
    void setWords(QStringList folded);
    const QStringList& words() const { return m_words; }

    // Sorts by a column, ascending or descending; equal values keep the stored order.
    // Texts sort in Spanish order, the date by the day. Column -1 is the stored order.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The text of a row's cell in a column of texts (holder, site, locality, territory, date).
    static const QString& cellText(const InstallationListRow& row, int column);

private:
    const std::vector<QString>& sortKeys(int column);
    void applyOrder();
    void applyFilter();
    void showPassing();

    std::vector<InstallationListRow> m_rows; // the stored order
    std::vector<QString> m_searchTexts; // per row: its searched cells folded, one per line
    std::array<std::vector<QString>, kListColumnCount> m_sortKeys; // worked out when needed
    std::vector<bool> m_passes; // per row: holds every word
    std::vector<int> m_order; // every row, in the order chosen
    std::vector<int> m_shown; // the rows that pass, in that order
    QStringList m_words; // folded
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace records
