#pragma once

#include "records/InstallationLifecycle.h"

#include <QAbstractTableModel>
#include <QWidget>

class QPushButton;
class QTableView;

namespace records {

// The installation list as a model: thousands of rows without a widget per cell.
class InstallationListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(std::vector<InstallationListRow> rows);
    // The row at a view row; nothing for the empty row of an empty list.
    const InstallationListRow* rowAt(int row) const;

private:
    std::vector<InstallationListRow> m_rows;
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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    InstallationListModel* m_model;
    QTableView* m_grid;
    QPushButton* m_select;
    QPushButton* m_close;
};

} // namespace records
