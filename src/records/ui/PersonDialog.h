#pragma once

#include "records/PersonFields.h"

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace records {

// One installer or one qualified technician, its fields built, loaded, checked and stored
// from the kind's person-field table. Modal and centred on the screen.
//   Installer:  "frmDatosEmpleados", "Datos de Empleados"; the NIF's letter, the category
//               Básica/Especialista, the telephone and NIF checked on leaving them; it
//               cannot be moved.
//   Technician: "frmTecnicos", "Datos de Técnicos Titulados".
class PersonDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PersonDialog(PersonKind kind, QWidget* parent = nullptr);

    PersonKind kind() const { return m_kind; }
    void load(qint32 key); // 0: a new one
    // The checks of Aceptar: each failing one shows its message; true when all pass.
    bool Comprobar();
    void Command1_Click(); // Aceptar
    void txtDatos_LostFocus(int index);

    QLineEdit* field(int index) const { return m_fields.at(index); }
    // Installers only; null for technicians.
    QLabel* letter() const { return m_letter; }
    QRadioButton* basic() const { return m_basic; }
    QRadioButton* specialist() const { return m_specialist; }
    qint32 key() const { return m_key; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    bool isInstaller() const { return m_kind == PersonKind::Installer; }
    QString module() const { return objectName(); }
    void build();
    Person typed() const; // the person as the fields hold it

    PersonKind m_kind;
    std::map<int, QLineEdit*> m_fields;
    QLabel* m_letter = nullptr;
    QRadioButton* m_basic = nullptr;
    QRadioButton* m_specialist = nullptr;
    qint32 m_key = 0;
    bool m_validating = false;
};

} // namespace records
