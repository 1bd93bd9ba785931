#pragma once

#include <QWidget>

class QTableWidget;

namespace memory {

// "Secciones": edits the list of standard sections that every section list shows.
class frmSecciones final : public QWidget {
    Q_OBJECT
public:
    explicit frmSecciones(QWidget* parent = nullptr);

    void Form_Load();
    void cmdAnadir_Click();
    void cmdEliminar_Click();
    void cmdGuardar_Click();
    QTableWidget* grid() const { return m_grid; }
    bool saved() const { return m_saved; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTableWidget* m_grid;
    bool m_saved = false;
};

} // namespace memory
