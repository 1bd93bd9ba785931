#pragma once

#include <QDialog>

#include <map>

class QLineEdit;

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

} // namespace records
