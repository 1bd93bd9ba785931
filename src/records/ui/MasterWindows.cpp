#include "MasterWindows.h"

#include "common/GeneralModule.h"
#include "common/SharedState.h"
#include "errors/Guarded.h"
#include "platform/Services.h"
#include "ui_common/EditFilter.h"
#include "ui_common/MainShell.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace records {

namespace {

storage::Connection& db()
{
    return common::shared().connection();
}

errors::Operation logged(const char* module, const char* name, errors::Show show = errors::Show::No)
{
    return {QString::fromLatin1(module), QString::fromLatin1(name), show};
}

// A field with its filter, limit, hint and objectName.
QLineEdit* makeField(
    QWidget* parent, int index, int limit, const QString& hint = {}, common::KeyFilter filter = common::KeyFilter::Any)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("txtDatos(%1)").arg(index));
    edit->setToolTip(hint);
    ui_common::installEditFilter(edit, filter, limit);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void centreOnScreen(QWidget* w)
{
    if (const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace

// --- frmEmpresa ---------------------------------------------------------------------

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
        m_fields[s.index] = makeField(this, s.index, s.limit, QString::fromUtf8(s.hint));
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

// --- frmInstaladores ----------------------------------------------------------------

frmInstaladores::frmInstaladores(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmInstaladores"));
    m_list->setObjectName(QStringLiteral("lstEmpleados"));
    auto* add = button(this, "cmdAñadir", "&Añadir", "Añade un nuevo elemento a la base de datos");
    auto* remove = button(this, "cmdEliminar", "&Eliminar", "Elimina el elemento seleccionado de la Base de Datos");
    auto* modify = button(this, "cmdModificar", "&Modificar", "Modifica los datos del elemento seleccionado");
    auto* leave = button(this, "cmdSalir", "&Salir", "Cierra la ventana actual");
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
    if (m_kind == PersonKind::Installer) {
        frmDatosEmpleados dialog(this);
        dialog.load(key);
        if (m_editorHook)
            m_editorHook(dialog);
        else
            dialog.exec();
    } else {
        frmTecnicos dialog(this);
        dialog.load(key);
        if (m_editorHook)
            m_editorHook(dialog);
        else
            dialog.exec();
    }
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

// --- frmDatosEmpleados --------------------------------------------------------------

frmDatosEmpleados::frmDatosEmpleados(QWidget* parent)
    : QDialog(parent), m_letter(new QLabel(this)), m_basic(new QRadioButton(QStringLiteral("Básica"), this)),
      m_specialist(new QRadioButton(QStringLiteral("Especialista"), this))
{
    setObjectName(QStringLiteral("frmDatosEmpleados"));
    setWindowTitle(QStringLiteral("Datos de Empleados"));
    setModal(true);
    m_letter->setObjectName(QStringLiteral("lblLetra"));
    m_letter->setMinimumWidth(16);
    m_basic->setObjectName(QStringLiteral("optBasica"));
    m_specialist->setObjectName(QStringLiteral("optEspec"));
    m_basic->setChecked(true);

    m_fields[1] = makeField(this, 1, 100);
    m_fields[2] = makeField(this, 2, 12);
    m_fields[3] = makeField(this, 3, 9, {}, common::KeyFilter::Digits);
    m_fields[4] = makeField(this, 4, 100);
    m_fields[5] = makeField(this, 5, 50);
    m_fields[6] = makeField(this, 6, 8, QStringLiteral("Máximo 8 dígitos.Solo números"), common::KeyFilter::Digits);
    connect(m_fields[6], &QLineEdit::textChanged, this, [this] {
        errors::guarded(logged("frmDatosEmpleados", "txtDatos_Change"), [&](errors::Step&) {
            const QString text = m_fields[6]->text();
            m_letter->setText(text.isEmpty() ? QString() : common::LetraNif(text.toInt()));
        });
    });
    for (int index : {3, 6})
        m_fields[index]->installEventFilter(this);

    auto withNote = [](QWidget* field, const char* note) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(new QLabel(QString::fromUtf8(note)));
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre:"), m_fields[1]);
    form->addRow(QStringLiteral("Nº Carnet:"), withNote(m_fields[2], "Formato 99/CCBT/9999"));
    form->addRow(QStringLiteral("Teléfono:"), withNote(m_fields[3], "Formato 943123456"));
    form->addRow(QStringLiteral("email:"), m_fields[4]);
    form->addRow(QStringLiteral("Oficina territorial:"), m_fields[5]);
    auto* nif = new QHBoxLayout;
    nif->addWidget(m_fields[6]);
    nif->addWidget(m_letter);
    nif->addStretch();
    form->addRow(QStringLiteral("NIF (sin letra):"), nif);
    auto* category = new QGroupBox(QStringLiteral("Categoría"));
    auto* c = new QHBoxLayout(category);
    c->addWidget(m_basic);
    c->addWidget(m_specialist);

    auto* accept = button(this, "Command1", "&Aceptar", "Acepta los cambios y cierra la ventana actual");
    auto* leave = button(this, "Command2", "&Salir", "Cierra la ventan actual");
    // The buttons take no focus, so that pressing them does not count as leaving a field.
    accept->setFocusPolicy(Qt::NoFocus);
    leave->setFocusPolicy(Qt::NoFocus);
    connect(accept, &QPushButton::clicked, this, &frmDatosEmpleados::Command1_Click);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(category);
    layout->addLayout(buttonRow({accept, leave}));
    resize(560, sizeHint().height());
    centreOnScreen(this);
}

void frmDatosEmpleados::load(qint32 key)
{
    m_key = key;
    if (key == 0)
        return;
    errors::guarded(logged("frmInstaladores", "cmdModificar_Click"), [&](errors::Step& step) {
        step = 10;
        const std::optional<Person> p = loadPerson(db(), PersonKind::Installer, key);
        if (!p)
            return;
        for (int i = 1; i <= 5; ++i)
            if (!p->fields[i - 1].isEmpty())
                m_fields[i]->setText(p->fields[i - 1]);
        (p->specialist ? m_specialist : m_basic)->setChecked(true);
        if (!p->nif.isEmpty())
            m_fields[6]->setText(p->nif.left(8));
    });
}

bool frmDatosEmpleados::Comprobar()
{
    bool ok = false;
    errors::guarded(logged("frmDatosEmpleados", "Comprobar"), [&](errors::Step& step) {
        step = 10;
        const QStringList problems = employeeProblems(m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text());
        for (const QString& problem : problems)
            platform::showMessage(problem, platform::Icon::Warning, QStringLiteral("Error"));
        ok = problems.isEmpty();
    });
    return ok;
}

void frmDatosEmpleados::Command1_Click()
{
    bool stored = false;
    errors::guarded(logged("frmDatosEmpleados", "Command1_Click"), [&](errors::Step& step) {
        step = 10;
        if (!Comprobar())
            return;
        step = 20;
        Person p;
        for (int i = 1; i <= 5; ++i)
            p.fields << m_fields[i]->text();
        p.specialist = m_specialist->isChecked();
        if (!m_fields[6]->text().isEmpty())
            p.nif = m_fields[6]->text() + m_letter->text();
        m_key = savePerson(db(), PersonKind::Installer, m_key, p);
        stored = true;
    });
    if (stored)
        accept();
}

bool frmDatosEmpleados::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_validating = false;
    } else if (event->type() == QEvent::FocusOut && !m_validating) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const int index = watched == m_fields[3] ? 3 : 6;
            QTimer::singleShot(0, this, [this, index] { txtDatos_LostFocus(index); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatosEmpleados::txtDatos_LostFocus(int index)
{
    // Only one field at a time puts the focus back: two fields left empty must not pass
    // the focus to each other for ever.
    if (m_validating || !isVisible())
        return;
    errors::guarded(logged("frmDatosEmpleados", "txtDatos_LostFocus"), [&](errors::Step& step) {
        step = 10;
        QLineEdit* edit = m_fields[index];
        const bool nif = index == 6;
        if (edit->text().size() >= (nif ? 8 : 9))
            return;
        platform::showMessage(nif
                ? QStringLiteral("Introduzca 8 dígitos para el NIF. La letra se calcula automáticamente.")
                : QStringLiteral("Introduzca 9 dígitos para el teléfono."),
            platform::Icon::Warning, QStringLiteral("Error"));
        m_validating = true;
        edit->setFocus(Qt::OtherFocusReason);
    });
}

void frmDatosEmpleados::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // It stays where it opened: centred on the screen.
    if (isVisible())
        QTimer::singleShot(0, this, [this] { centreOnScreen(this); });
}

// --- frmTecnicos --------------------------------------------------------------------

frmTecnicos::frmTecnicos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTecnicos"));
    setWindowTitle(QStringLiteral("Datos de Técnicos Titulados"));
    setModal(true);
    m_fields[1] = makeField(this, 1, 100);
    m_fields[2] = makeField(this, 2, 50);
    m_fields[3] = makeField(this, 3, 15);
    m_fields[4] = makeField(this, 4, 75, QStringLiteral("Máximo 75 Caracteres"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre:"), m_fields[1]);
    form->addRow(QStringLiteral("Título:"), m_fields[2]);
    form->addRow(QStringLiteral("Nº Colegiado:"), m_fields[3]);
    form->addRow(QStringLiteral("Colegio Oficial:"), m_fields[4]);
    auto* accept = button(this, "Command1", "&Aceptar", "Acepta los cambios y cierra la ventana actual");
    auto* leave = button(this, "Command2", "&Salir", "Cierra la ventana actual");
    connect(accept, &QPushButton::clicked, this, &frmTecnicos::Command1_Click);
    connect(leave, &QPushButton::clicked, this, [this] {
        errors::guarded(logged("frmTecnicos", "Command2_Click", errors::Show::Yes), [&](errors::Step&) { reject(); });
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({accept, leave}));
    resize(560, sizeHint().height());
    centreOnScreen(this);
}

void frmTecnicos::load(qint32 key)
{
    m_key = key;
    if (key == 0)
        return;
    errors::guarded(logged("frmInstaladores", "cmdModificar_Click"), [&](errors::Step& step) {
        step = 10;
        const std::optional<Person> p = loadPerson(db(), PersonKind::Technician, key);
        if (!p)
            return;
        for (int i = 1; i <= 4; ++i)
            if (!p->fields[i - 1].isEmpty())
                m_fields[i]->setText(p->fields[i - 1]);
    });
}

void frmTecnicos::Command1_Click()
{
    bool stored = false;
    errors::guarded(logged("frmTecnicos", "Command1_Click"), [&](errors::Step& step) {
        step = 10;
        if (m_fields[1]->text().isEmpty()) {
            platform::showMessage(QStringLiteral("No puede dejar elnombre del Técnico en blanco. Rellénelo"),
                platform::Icon::Warning, QStringLiteral("Error"));
            return;
        }
        step = 20;
        Person p;
        for (int i = 1; i <= 4; ++i)
            p.fields << m_fields[i]->text();
        m_key = savePerson(db(), PersonKind::Technician, m_key, p);
        stored = true;
    });
    if (stored)
        accept();
}

} // namespace records
