#pragma once

#include "records/Installation.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace records {

class frmInstalaciones;

// The frame "Instalaciones comprendidas para edificios completos": lines 1 to 3 as fields
// of the installation (their description and power fields belong to the window), lines 4
// to 6 as the rows of the grid grdpisos; each line with its use type, its two voltage
// options and its clear button.
class BuildingLines final : public QWidget {
    Q_OBJECT
public:
    BuildingLines(frmInstalaciones& window, QWidget* parent = nullptr);

    static const QStringList& useTypes(); // the picker's entries, sorted

    QComboBox* useType(int line) const { return m_useType[std::size_t(line)]; } // lines 0 to 5
    QRadioButton* opt400230(int line) const { return m_opt400230[std::size_t(line)]; }
    QRadioButton* opt230(int line) const { return m_opt230[std::size_t(line)]; }
    QTableWidget* grid() const { return m_grid; }

    QString useTypeText(int line) const;
    void setUseTypeText(int line, const QString& text);
    // "1" for 400/230 V, "2" for 230 V, empty for none.
    QString voltageCode(int line) const;
    void setVoltageCode(int line, const QString& code);

    // Lines 4 to 6 as stored in pisos, and back.
    std::array<Installation::GridLine, 3> gridLines() const;
    void setGridLines(const std::array<Installation::GridLine, 3>& lines); // every cell of all three

    void clearLine(int line);

Q_SIGNALS:
    // The user edited a line: a cell of lines 4 to 6, a use type, a voltage or a clear button.
    void changed();

private:
    frmInstalaciones& m_window;
    std::array<QComboBox*, 6> m_useType{};
    std::array<QRadioButton*, 6> m_opt400230{};
    std::array<QRadioButton*, 6> m_opt230{};
    QTableWidget* m_grid;
};

} // namespace records
