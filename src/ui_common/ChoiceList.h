#pragma once

#include "storage/ReferenceLists.h"

#include <QAbstractListModel>
#include <QComboBox>

namespace ui_common {

// The entries of a choice list as a model: filling thousands of them is one reset.
class EntryListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setEntries(storage::ListEntries entries);
    const storage::ListEntries& entries() const { return m_entries; }

private:
    storage::ListEntries m_entries;
};

// A drop-down list of (text, key) entries. Filling it selects nothing and runs no
// selection handler; choosing an entry, by the user or by the program, does.
class ChoiceList final : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(const QString& objectName, QWidget* parent = nullptr);

    void fill(storage::ListEntries entries);
    void clearEntries() { fill({}); }
    const storage::ListEntries& entries() const { return m_model->entries(); }

    bool hasCurrent() const { return currentIndex() >= 0; }
    qint32 currentKey() const; // 0 when no entry is current
    QString currentText() const; // empty when no entry is current

    // Makes the entry current (its handler runs) or, for -1, leaves none current without
    // running the handler.
    void choose(int index);
    int indexOfText(const QString& text, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    int indexOfKey(qint32 key) const;

Q_SIGNALS:
    // An entry became current (never for "none").
    void chosen(int index);

private:
    EntryListModel* m_model;
};

} // namespace ui_common
