#pragma once

#include "records/InstallationListing.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace records {

// The installation list as a model: thousands of rows without a widget per cell. Its rows
// are the ones the filter lets through, in the order sorted by: a model row is a view row.
class InstallationListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Column -1 is the order stored. The current and selected rows stay on their installations.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setRows(std::vector<InstallationListRow> rows);
    // Narrows the rows to those that hold every word of typed; returns whether they changed.
    bool setFilter(const QString& typed);
    // The row at a view row; nothing for the empty row of an empty list, nor past the rows.
    const InstallationListRow* rowAt(int row) const;
    const InstallationListing& listing() const { return m_listing; }

private:
    InstallationListing m_listing;
};

// "Listado de Instalaciones": chooses the installation that the menus act on.
class frmLista final : public QWidget {
    Q_OBJECT
public:
    explicit frmLista(QWidget* parent = nullptr);

    void CargaGrid();
    void cmdModificar_Click(); // Seleccionar
    void Command2_Click(); // Salir

    QTableView* grid() const { return m_grid; }
    InstallationListModel* model() const { return m_model; }
    QLineEdit* filterBox() const { return m_filter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter(const QString& typed);
    // Makes a view row current, or none when there is no row to show.
    void makeCurrent(int row);

    InstallationListModel* m_model;
    QLabel* m_filterLabel;
    QLineEdit* m_filter;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_close;
};

} // namespace records
