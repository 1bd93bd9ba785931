#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

namespace memory {

// "Intensidad Máxima Admisible según la Tabla de Secciones": the admissible current of a
// section for a cable arrangement ("caida"), or the section that carries a current
// ("seccion").
class frmTabla final : public QDialog {
    Q_OBJECT
public:
    explicit frmTabla(QWidget* parent = nullptr);

    // Set by the calculator before it shows the window.
    void setMode(const QString& mode, const QString& currentLabel, const QString& sectionLabel);
    void setSectionPosition(int position); // -1: none
    void setCurrentText(const QString& text);

    void grdTabla_Click(int row, int column);
    QString mode() const;
    QString currentText() const;
    int sectionPosition() const;
    QString sectionText() const;
    QTableWidget* grid() const { return m_grid; }

private:
    void highlight(int row, int column, bool on);
    bool highlighted(int row, int column) const;

    QTableWidget* m_grid;
    QComboBox* m_section;
    QLabel* m_current;
    QLabel* m_currentLabel;
    QLabel* m_sectionLabel;
    QLabel* m_mode;
};

} // namespace memory
