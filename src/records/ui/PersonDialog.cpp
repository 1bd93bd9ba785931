#include "PersonDialog.h"

#include "MasterWindowParts.h"
#include "common/IdentityCodes.h"
#include "platform/Services.h"
#include "records/MasterData.h"
#include "ui_common/EditFilter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace records {

using namespace parts;

PersonDialog::PersonDialog(PersonKind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    if (isInstaller()) {
        setObjectName(QStringLiteral("frmDatosEmpleados"));
        setWindowTitle(QStringLiteral("Datos de Empleados"));
        m_letter = new QLabel(this);
        m_letter->setObjectName(QStringLiteral("lblLetra"));
        m_letter->setMinimumWidth(16);
        m_basic = new QRadioButton(QStringLiteral("Básica"), this);
        m_basic->setObjectName(QStringLiteral("optBasica"));
        m_basic->setChecked(true);
        m_specialist = new QRadioButton(QStringLiteral("Especialista"), this);
        m_specialist->setObjectName(QStringLiteral("optEspec"));
    } else {
        setObjectName(QStringLiteral("frmTecnicos"));
        setWindowTitle(QStringLiteral("Datos de Técnicos Titulados"));
    }
    setModal(true);
    build();
    resize(560, sizeHint().height());
    centreOnScreen(this);
}

void PersonDialog::build()
{
    const std::vector<PersonField>& fields = personFields(m_kind);
    for (const PersonField& f : fields)
        m_fields[f.index] = makeField(this, f.index, f.limit, f.hint, f.filter,
            f.filed ? common::Characters::Department : common::Characters::Any);

    auto* form = new QFormLayout;
    for (const PersonField& f : fields) {
        QLineEdit* edit = m_fields[f.index];
        const QString label = f.label + u':';
        if (f.check == PersonCheck::Nif && m_letter) {
            connect(edit, &QLineEdit::textChanged, this, [this, edit] {
                errors::guarded(logged(module(), QStringLiteral("txtDatos_Change")),
                    [&](errors::Step&) { ui_common::showNifLetter(edit, m_letter); });
            });
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(m_letter);
            row->addStretch();
            form->addRow(label, row);
        } else if (!f.note.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(new QLabel(f.note));
            form->addRow(label, row);
        } else {
            form->addRow(label, edit);
        }
        if (checkedOnLeaving(f.check))
            edit->installEventFilter(this);
    }
    auto* accept = button(this, "Command1", "&Aceptar", "Acepta los cambios y cierra la ventana actual");
    // The installer's hint reads "ventan": the text its users have always seen.
    auto* leave
        = button(this, "Command2", "&Salir", isInstaller() ? "Cierra la ventan actual" : "Cierra la ventana actual");
    connect(accept, &QPushButton::clicked, this, &PersonDialog::Command1_Click);
    accept->setDefault(true); // Enter accepts, from whichever field
    if (isInstaller()) {
        // The buttons take no focus, so that pressing them does not count as leaving a field.
        accept->setFocusPolicy(Qt::NoFocus);
        leave->setFocusPolicy(Qt::NoFocus);
        connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        connect(leave, &QPushButton::clicked, this, [this] {
            errors::guarded(logged(module(), QStringLiteral("Command2_Click"), errors::Show::Yes),
                [&](errors::Step&) { reject(); });
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (isInstaller()) {
        auto* category = new QGroupBox(QStringLiteral("Categoría"));
        auto* c = new QHBoxLayout(category);
        c->addWidget(m_basic);
        c->addWidget(m_specialist);
        layout->addWidget(category);
    }
    layout->addLayout(buttonRow({accept, leave}));
}

void PersonDialog::load(qint32 key)
{
    m_key = key;
    if (key == 0)
        return;
    errors::guarded(
        logged(QStringLiteral("frmInstaladores"), QStringLiteral("cmdModificar_Click")), [&](errors::Step& step) {
            step = 10;
            const std::optional<Person> p = loadPerson(db(), m_kind, key);
            if (!p)
                return;
            for (const PersonField& f : personFields(m_kind)) {
                QString value = (*p).*f.member;
                if (f.check == PersonCheck::Nif)
                    value.truncate(f.limit); // the digits; the letter is worked out again
                if (!value.isEmpty())
                    m_fields[f.index]->setText(value);
            }
            if (isInstaller())
                (p->specialist ? m_specialist : m_basic)->setChecked(true);
        });
}

Person PersonDialog::typed() const
{
    Person p;
    for (const PersonField& f : personFields(m_kind)) {
        QString text = m_fields.at(f.index)->text();
        // Fewer than eight digits are a number with its leading zeros left out.
        if (f.check == PersonCheck::Nif && !text.isEmpty() && m_letter && !m_letter->text().isEmpty())
            text = common::identity::paddedNif(text) + m_letter->text();
        p.*f.member = text;
    }
    if (isInstaller())
        p.specialist = m_specialist->isChecked();
    return p;
}

bool PersonDialog::Comprobar()
{
    bool ok = false;
    errors::guarded(logged(module(), QStringLiteral("Comprobar")), [&](errors::Step& step) {
        step = 10;
        const QStringList problems = personProblems(m_kind, typed());
        for (const QString& problem : problems)
            platform::showMessage(problem, platform::Icon::Warning, QStringLiteral("Error"));
        ok = problems.isEmpty();
    });
    return ok;
}

void PersonDialog::Command1_Click()
{
    bool stored = false;
    errors::guarded(logged(module(), QStringLiteral("Command1_Click")), [&](errors::Step& step) {
        step = 10;
        if (!Comprobar())
            return;
        step = 20;
        m_key = savePerson(db(), m_kind, m_key, typed());
        stored = true;
    });
    if (stored)
        accept();
}

bool PersonDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_validating = false;
    } else if (event->type() == QEvent::FocusOut && !m_validating) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const auto& [index, edit] : m_fields)
                if (edit == watched)
                    QTimer::singleShot(0, this, [this, index = index] { txtDatos_LostFocus(index); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PersonDialog::txtDatos_LostFocus(int index)
{
    // Only one field at a time puts the focus back: two fields left short must not pass
    // the focus to each other for ever.
    if (m_validating || !isVisible())
        return;
    errors::guarded(logged(module(), QStringLiteral("txtDatos_LostFocus")), [&](errors::Step& step) {
        step = 10;
        const PersonField* f = findPersonField(m_kind, index);
        if (!f)
            return;
        QLineEdit* edit = m_fields.at(index);
        const QString problem = leaveProblem(f->check, edit->text());
        if (problem.isEmpty())
            return;
        // Beside the field, not in a message box that would take the keys typed after
        // leaving it; the focus goes back so that it is corrected.
        ui_common::showFieldHint(edit, problem);
        m_validating = true;
        edit->setFocus(Qt::OtherFocusReason);
    });
}

void PersonDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // An installer's window stays where it opened: centred on the screen.
    if (isInstaller() && isVisible())
        QTimer::singleShot(0, this, [this] { centreOnScreen(this); });
}

} // namespace records
