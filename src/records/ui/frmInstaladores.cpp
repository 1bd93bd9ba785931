#include "frmInstaladores.h"

#include "MasterWindowParts.h"
#include "PersonDialog.h"
#include "platform/Services.h"
#include "records/MasterData.h"
#include "ui_common/MainShell.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace records {

using namespace parts;

frmInstaladores::frmInstaladores(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmInstaladores"));
    m_list->setObjectName(QStringLiteral("lstEmpleados"));
    auto* add = button(this, "cmdAñadir", "Aña&dir", "Añade un nuevo elemento a la base de datos");
    auto* remove = button(this, "cmdEliminar", "&Eliminar", "Elimina el elemento seleccionado de la Base de Datos");
    auto* modify = button(this, "cmdModificar", "&Modificar", "Modifica los datos del elemento seleccionado");
    auto* leave = button(this, "cmdSalir", "Sa&lir", "Cierra la ventana actual");
    connect(add, &QPushButton::clicked, this, &frmInstaladores::cmdAnadir_Click);
    connect(remove, &QPushButton::clicked, this, &frmInstaladores::cmdEliminar_Click);
    connect(modify, &QPushButton::clicked, this, &frmInstaladores::cmdModificar_Click);
    connect(leave, &QPushButton::clicked, this, &frmInstaladores::cmdSalir_Click);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { cmdModificar_Click(); });
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, modify, remove, leave})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void frmInstaladores::cargarlista(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    errors::guarded(logged("frmInstaladores", "cargarlista"), [&](errors::Step& step) {
        step = 10;
        m_kind = PersonKind(kind);
        setWindowTitle(kind == 1 ? QStringLiteral("Instaladores") : QStringLiteral("Técnicos Titulados"));
        m_list->clear();
        step = 20;
        for (const storage::ListEntry& e : activePeople(db(), m_kind)) {
            auto* item = new QListWidgetItem(e.text, m_list);
            item->setData(Qt::UserRole, e.key);
        }
    });
}

qint32 frmInstaladores::selectedKey() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void frmInstaladores::edit(qint32 key)
{
    PersonDialog dialog(m_kind, this);
    dialog.load(key);
    if (m_editorHook)
        m_editorHook(dialog);
    else
        dialog.exec();
    cargarlista(int(m_kind));
}

void frmInstaladores::cmdAnadir_Click()
{
    errors::guarded(logged("frmInstaladores", "cmdAñadir_Click"), [&](errors::Step& step) {
        step = 10;
        edit(0);
    });
}

void frmInstaladores::cmdModificar_Click()
{
    errors::guarded(logged("frmInstaladores", "cmdModificar_Click"), [&](errors::Step& step) {
        step = 10;
        const qint32 key = selectedKey();
        if (key == 0) {
            platform::showMessage(QStringLiteral("Seleccione un empleado antes de modificar sus datos."),
                platform::Icon::Warning, QStringLiteral("Error"));
            return;
        }
        step = 20;
        edit(key);
    });
}

void frmInstaladores::cmdEliminar_Click()
{
    errors::guarded(logged("frmInstaladores", "cmdEliminar_Click"), [&](errors::Step& step) {
        step = 10;
        const qint32 key = selectedKey();
        if (key == 0) {
            platform::showMessage(
                QStringLiteral("Seleccione un registro antes de eliminar de la Base de Datos sus datos."),
                platform::Icon::Warning, QStringLiteral("Error"));
            return;
        }
        step = 20;
        const QString who = m_kind == PersonKind::Installer ? QStringLiteral("instalador") : QStringLiteral("Técnico");
        const auto answer
            = platform::showMessage(QStringLiteral("¿Seguro que quiere borrar de la base de datos al %1  %2?")
                                        .arg(who, m_list->currentItem()->text()),
                platform::Icon::Question, QStringLiteral("Confirmar acción"), platform::Buttons::YesNo,
                platform::Answer::Yes);
        if (answer != platform::Answer::Yes)
            return;
        step = 30;
        withdrawPerson(db(), m_kind, key);
        platform::showMessage(QStringLiteral("Se ha realizado la operación correctamente"), platform::Icon::None,
            QStringLiteral("Información"));
        step = 40;
        cargarlista(int(m_kind));
    });
}

void frmInstaladores::cmdSalir_Click()
{
    ui_common::closeWorkingWindow(this);
}

} // namespace records
