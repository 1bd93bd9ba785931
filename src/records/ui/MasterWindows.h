#pragma once

#include "records/MasterData.h"
#include "ui_common/ChoiceList.h"

#include <QDialog>
#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace records {

// "Datos de la Empresa": the company's name, surnames and number.
class frmEmpresa final : public QDialog {
    Q_OBJECT
public:
    explicit frmEmpresa(QWidget* parent = nullptr);
    void Form_Load();
    void Command1_Click(); // Aceptar
    QLineEdit* field(int index) const { return m_fields.at(index); }

private:
    std::map<int, QLineEdit*> m_fields;
};

class frmDatosEmpleados;
class frmTecnicos;

// The list of installers (kind 1) or qualified technicians (kind 2).
class frmInstaladores final : public QWidget {
    Q_OBJECT
public:
    explicit frmInstaladores(QWidget* parent = nullptr);

    void cargarlista(int kind);
    void cmdAnadir_Click();
    void cmdModificar_Click();
    void cmdEliminar_Click();
    void cmdSalir_Click();

    PersonKind kind() const { return m_kind; }
    QListWidget* list() const { return m_list; }
    // The editing window opened by Añadir or Modificar; tests answer it through this.
    void setEditorHook(std::function<void(QDialog&)> hook) { m_editorHook = std::move(hook); }

private:
    void edit(qint32 key);
    qint32 selectedKey() const;

    PersonKind m_kind = PersonKind::Installer;
    QListWidget* m_list;
    std::function<void(QDialog&)> m_editorHook;
};

// "Datos de Empleados": one installer. Modal, centred on the screen and not movable.
class frmDatosEmpleados final : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosEmpleados(QWidget* parent = nullptr);

    void load(qint32 key); // 0: a new employee
    bool Comprobar();
    void Command1_Click(); // Aceptar
    void txtDatos_LostFocus(int index);
    QLineEdit* field(int index) const { return m_fields.at(index); }
    QLabel* letter() const { return m_letter; }
    QRadioButton* basic() const { return m_basic; }
    QRadioButton* specialist() const { return m_specialist; }
    qint32 key() const { return m_key; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    std::map<int, QLineEdit*> m_fields;
    QLabel* m_letter;
    QRadioButton* m_basic;
    QRadioButton* m_specialist;
    qint32 m_key = 0;
    bool m_validating = false;
};

// "Datos de Técnicos Titulados": one qualified technician. Modal, centred on the screen.
class frmTecnicos final : public QDialog {
    Q_OBJECT
public:
    explicit frmTecnicos(QWidget* parent = nullptr);
    void load(qint32 key);
    void Command1_Click();
    QLineEdit* field(int index) const { return m_fields.at(index); }
    qint32 key() const { return m_key; }

private:
    std::map<int, QLineEdit*> m_fields;
    qint32 m_key = 0;
};

} // namespace records
