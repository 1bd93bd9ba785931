#pragma once

#include "schematic/WizardModel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace schematic {

// "Texto de los Elementos": the texts of one element of the wizard's tree, by its path. The
// fields show the stored texts; "Descripción" is there for level-3 elements only. "Aceptar"
// stores them with WizardModel::acceptTexts, "Mostrar texto" becoming ShowTextDialog;
// "Cancelar" (and Escape) changes nothing.
//
// Centred across the wizard, its top 20 pixels above the wizard's middle; 180 pixels high
// for levels 1 and 2, 213 for level 3 (more only if the system's fonts need it).
class frmTexto : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kShortHeight = 180; // levels 1 and 2
    static constexpr int kTallHeight = 213; // level 3, with "Descripción"

    frmTexto(WizardModel& model, const ElementPath& path, QWidget* wizard);

    const ElementPath& path() const { return m_path; }
    QLineEdit* field(int slot) const { return m_fields.at(size_t(slot)); }
    QLabel* fieldLabel(int slot) const { return m_labels.at(size_t(slot)); }
    QCheckBox* showTextBox() const { return m_showText; }

    void accept() override;

private:
    void placeOver(QWidget* wizard);

    WizardModel& m_model;
    ElementPath m_path;
    std::array<QLineEdit*, kTextSlots> m_fields{};
    std::array<QLabel*, kTextSlots> m_labels{};
    QCheckBox* m_showText = nullptr;
};

} // namespace schematic
