#include "frmEmpresa.h"

#include "MasterWindowParts.h"
#include "platform/Services.h"
#include "records/MasterData.h"
#include "ui_common/MainShell.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace records {

using namespace parts;

frmEmpresa::frmEmpresa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmpresa"));
    setWindowTitle(QStringLiteral("Datos de la Empresa"));
    auto* form = new QFormLayout;
    struct FieldDef {
        int index;
        const char* label;
        int limit;
        const char* hint;
    };
    const FieldDef definitions[]
        = {{0, "Nombre/Razón Social:", 44, "Máximo 44 caracteres"}, {1, "Primer Apellido:", 50, "Máximo 50 caracteres"},
            {2, "Segundo Apellido:", 50, "Máximo 50 caracteres"}, {3, "Nº Empresa:", 12, "Máximo 11 caracteres"}};
    for (const FieldDef& s : definitions) {
        // The company's name and number go into the expediente.
        const bool filed = s.index == 0 || s.index == 3;
        m_fields[s.index] = makeField(this, s.index, s.limit, QString::fromUtf8(s.hint), common::KeyFilter::Any,
            filed ? common::Characters::Department : common::Characters::Any);
        if (s.index == 3) {
            auto* row = new QHBoxLayout;
            row->addWidget(m_fields[3]);
            row->addWidget(new QLabel(QStringLiteral("Formato 99/EIBT/9999")));
            form->addRow(QString::fromUtf8(s.label), row);
        } else {
            form->addRow(QString::fromUtf8(s.label), m_fields[s.index]);
        }
    }
    auto* accept = button(this, "Command1", "&Aceptar", "Acepta los cambios realizados");
    auto* leave = button(this, "Command2", "&Salir", "Cierra la ventana actual");
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, &frmEmpresa::Command1_Click);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject); // Escape too
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({accept, leave}));
    resize(560, sizeHint().height());
}

void frmEmpresa::Form_Load()
{
    errors::guarded(logged("frmEmpresa", "Form_Load"), [&](errors::Step& step) {
        step = 10;
        ui_common::CenterOnMainWindow(this);
        step = 20;
        const CompanyData c = readCompanySettings(platform::services().settings());
        m_fields[0]->setText(c.name);
        m_fields[1]->setText(c.surname1);
        m_fields[2]->setText(c.surname2);
        m_fields[3]->setText(c.number);
    });
}

void frmEmpresa::Command1_Click()
{
    const bool stored
        = errors::guarded(logged("frmEmpresa", "Command1_Click", errors::Show::Yes), [&](errors::Step& step) {
              step = 10;
              ui_common::CenterOnMainWindow(this);
              step = 20;
              saveCompany(db(), platform::services().settings(),
                  {m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text()});
          });
    if (stored)
        accept();
}

} // namespace records
