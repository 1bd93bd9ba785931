// The memory tabs' behaviour: mirror lists, pick panels, the load forecast and its
// warnings, and the load list total.

#include "MemoryTabs.h"

#include "LoadGrid.h"
#include "PickPanel.h"
#include "common/NumberText.h"
#include "errors/Guarded.h"
#include "memory/LoadForecast.h"
#include "memory/MemoryFields.h"
#include "platform/Services.h"
#include "ui_common/EditFilter.h"
#include "ui_common/EntryHint.h"
#include "ui_common/FillingGuard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace memory {

namespace loads = memory::loads;

namespace {

errors::Operation logged(const QString& name)
{
    return {QStringLiteral("frmInstalaciones"), name};
}

// The fields whose change runs the load forecast.
bool runsForecast(int index)
{
    static const int triggers[] = {26, 28, 29, 31, 33, 34, 35, 37, 38, 39, 47, 48, 49, 51};
    return std::find(std::begin(triggers), std::end(triggers), index) != std::end(triggers);
}

// The fields of the forecast frames, as the calculations read them.
constexpr int kFirstForecastField = 25;
constexpr int kLastForecastField = 53;

bool isLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Leaving for another window or a pop-up is not leaving the field.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

void MemoryTabs::connectMirrors()
{
    // In the order a stored memory selects them.
    m_mirrors = {{cmbMemoria, 3, 4, 85}, {cmbPunto, 4, 2, 87}, {cmbTipo, 5, 3, 89}, {CMBmATERIAL, 7, -1, 0},
        {cmbTipo2, 11, 3, 88}, {cmbMaterial2, 13, -1, 0}, {cmbTipo3, 20, 3, 86}, {Combo1, 75, -1, 0},
        {Combo2, 76, -1, 0}, {cmbSeccion1, 58, -1, 0}, {cmbSeccion2, 59, -1, 0}};
    for (const Mirror& mirror : m_mirrors) {
        const QString name = mirror.list->objectName() + QStringLiteral("_Click");
        connect(mirror.list, &ui_common::ChoiceList::chosen, this, [this, mirror, name](int index) {
            errors::guarded(logged(name), [&](errors::Step& step) {
                step = 10;
                field(mirror.field)->setText(mirror.list->currentText());
                if (mirror.freeEntry >= 0)
                    field(mirror.freeField)->setVisible(index == mirror.freeEntry);
            });
        });
    }
}

void MemoryTabs::connectForecast()
{
    for (int n = 1; n < kMemoryFieldCount; ++n) {
        connect(field(n), &QLineEdit::textChanged, this, [this, n] {
            Q_EMIT changed();
            if (runsForecast(n))
                calculocargas();
        });
    }
    connect(chkNocturna1, &QCheckBox::toggled, this, [this] { calculocargas(); });
    for (int i = 0; i < 3; ++i)
        connect(optCargas[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                errors::guarded(
                    logged(QStringLiteral("optCargas_Click")), [&](errors::Step&) { frmcargas->setCurrentIndex(i); });
        });
    connect(grdCarga, &LoadGrid::cellLeft, this, [this] { CalcularPotencia(); });
    connect(grdCarga, &LoadGrid::changed, this, &MemoryTabs::changed);
    for (int i = 0; i < 3; ++i)
        field(72 + i)->installEventFilter(this);
}

void MemoryTabs::connectEdits()
{
    // The fields tell of every change (above); the lists, options, date and descriptive
    // memory of what the user does to them.
    auto edited = [this] {
        if (m_showing == 0)
            Q_EMIT changed();
    };
    for (ui_common::ChoiceList* list : {cmbMemoria, cmbPunto, cmbTipo, CMBmATERIAL, cmbTipo2, cmbMaterial2, cmbTipo3,
             Combo1, Combo2, cmbSeccion1, cmbSeccion2, cmbMat, cmbTecnicos, cmbGrado1, cmbGrado2})
        connect(list, &QComboBox::activated, this, edited);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{optMemPor[0], optMemPor[1], chkNocturna1})
        connect(button, &QAbstractButton::clicked, this, edited);
    connect(dtfechaM, &QDateEdit::dateChanged, this, edited);
    connect(txtMemDescriptiva, &QPlainTextEdit::textChanged, this, edited);
}

bool MemoryTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbMat) {
        if (isLeaving(event))
            QTimer::singleShot(0, this, [this] {
                errors::guarded(logged(QStringLiteral("cmbMat_Validate")), [&](errors::Step&) { acometidaIma(); });
            });
        return false;
    }
    if (watched == cmbGrado1 || watched == cmbGrado2) {
        if (isLeaving(event)) {
            const int line = watched == cmbGrado1 ? 0 : 1;
            QTimer::singleShot(0, this, [this, line] { gradeLeft(line); });
        }
        return false;
    }
    const auto at = std::find(txtMem.begin() + 1, txtMem.end(), watched);
    if (at == txtMem.end())
        return false;
    const int index = int(at - txtMem.begin());
    if (event->type() == QEvent::FocusIn) {
        fieldEntered(index);
    } else if (event->type() == QEvent::KeyPress && PickPanel::opensFromKeyboard(static_cast<QKeyEvent*>(event))) {
        // A shown panel takes these keys itself; this opens a hidden one, as a list opens.
        PickPanel* panel = nullptr;
        errors::guarded(logged(QStringLiteral("txtMem_KeyDown")), [&](errors::Step& step) {
            step = 10;
            panel = showPanelFor(index);
            if (panel)
                panel->activate();
        });
        return panel != nullptr;
    } else if (isLeaving(event)) {
        QTimer::singleShot(0, this, [this, index] { fieldLeft(index); });
    } else if (event->type() == QEvent::MouseButtonDblClick && index >= 72 && index <= 74) {
        frmtipos->pick(QString(QChar(u'D' + (index - 72))));
        return true;
    }
    return false;
}

void MemoryTabs::fieldEntered(int index)
{
    errors::guarded(logged(QStringLiteral("txtMem_GotFocus")), [&](errors::Step& step) {
        step = 10;
        showPanelFor(index);
    });
}

PickPanel* MemoryTabs::showPanelFor(int index)
{
    PickPanel* panel = nullptr;
    if (index == 15) {
        panel = frmSit;
    } else if (index == 60 || index == 61) {
        // The acometida is offered only the highest insulation voltage.
        frmAisla->offer(index == 60 ? QStringList{QStringLiteral("1000")} : QStringList{});
        panel = frmAisla;
    } else if (index == 62 || index == 63) {
        panel = frmtipos;
    } else if (index == 28 || index == 31) {
        const ui_common::ChoiceList* grade = index == 28 ? cmbGrado1 : cmbGrado2;
        panel = grade->currentText() == QString::fromUtf8(loads::kBasicGrade) ? frmbasico : frmelevado;
    } else if (const auto label = pickLabels.find(index); label != pickLabels.end()) {
        panel = label->second;
    }
    if (panel)
        panel->showFor(field(index), [this, index](const QString& value) { field(index)->setText(value); });
    return panel;
}

void MemoryTabs::fieldLeft(int index)
{
    errors::guarded(logged(QStringLiteral("txtMem_LostFocus")), [&](errors::Step& step) {
        step = 10;
        if (index == 27 || index == 30) {
            const ui_common::ChoiceList* grade = index == 27 ? cmbGrado1 : cmbGrado2;
            // Beside the field, not in a message box that would take the keys typed after it.
            if (const auto warning = loads::basicGradeWarning(grade->currentText(), fieldText(index), true))
                ui_common::showFieldHint(field(index), *warning, ui_common::FindingStay::AWhile);
        } else if (index == 37 || index == 38) {
            applyForecast(QStringLiteral("txtMem_LostFocus"), loads::shopsAndOffices, field(index));
        } else if (index == 41 || index == 42) {
            applyForecast(QStringLiteral("txtMem_LostFocus"), loads::officesLeft, field(index));
            calculocargas();
        } else if (index == 44 || index == 45) {
            applyForecast(QStringLiteral("txtMem_LostFocus"), loads::establishmentsLeft, field(index));
            calculocargas();
        } else if (index == 68 || index == 69 || index == 77 || index == 78) {
            step = 20;
            CalculoIII();
        } else if (index >= 79 && index <= 81) {
            step = 30;
            CalculoIII();
            recalculateCircuitTables();
        }
    });
}

void MemoryTabs::gradeLeft(int line)
{
    const QString name = line == 0 ? QStringLiteral("cmbGrado1_lostfocus") : QStringLiteral("cmbGrado2_lostfocus");
    errors::guarded(logged(name), [&](errors::Step& step) {
        step = 10;
        ui_common::ChoiceList* leaving = line == 0 ? cmbGrado1 : cmbGrado2;
        const ui_common::ChoiceList* other = line == 0 ? cmbGrado2 : cmbGrado1;
        if (leaving->hasCurrent() && leaving->currentIndex() == other->currentIndex()) {
            leaving->choose(-1);
            hintBesideList(leaving, QString::fromUtf8(loads::kEqualGradesMessage));
            return;
        }
        step = 20;
        const int surface = line == 0 ? 27 : 30;
        if (const auto warning = loads::basicGradeWarning(leaving->currentText(), fieldText(surface), false))
            hintBesideList(leaving, *warning);
    });
}

void MemoryTabs::clearGradeLine(int line)
{
    (line == 0 ? cmbGrado1 : cmbGrado2)->choose(-1);
    const int first = line == 0 ? 26 : 29;
    for (int n = first; n < first + 3; ++n)
        field(n)->clear();
    chkNocturna1->setChecked(false);
}

void MemoryTabs::hintBesideList(ui_common::ChoiceList* list, const QString& text)
{
    static const QString name = QStringLiteral("pistaLista");
    auto* hint = static_cast<ui_common::EntryHint*>(list->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (!hint) {
        hint = new ui_common::EntryHint(list);
        hint->setObjectName(name);
        connect(list, &QComboBox::currentIndexChanged, hint, &ui_common::EntryHint::hide);
    }
    hint->show(text, ui_common::EntryHint::Stay::AWhile);
}

void MemoryTabs::applyForecast(
    const QString& operation, const std::function<std::optional<QString>(loads::Fields&)>& step, QLineEdit* leftField)
{
    errors::guarded(logged(operation), [&](errors::Step& at) {
        at = 10;
        loads::Fields fields;
        for (int n = kFirstForecastField; n <= kLastForecastField; ++n)
            fields[MemoryField(n)] = fieldText(n);
        const loads::Fields before = fields;
        const std::optional<QString> warning = step(fields);
        at = 20;
        // Only what the step changed: a field written here may run the forecast again,
        // whose results must not be overwritten with the texts from before it.
        for (const auto& [name, text] : fields)
            if (before.at(name) != text)
                field(indexOf(name))->setText(text);
        if (warning && leftField)
            ui_common::showFieldHint(leftField, *warning, ui_common::FindingStay::AWhile);
        else if (warning)
            platform::showMessage(*warning, platform::Icon::Warning, QString::fromUtf8(loads::kReviewTitle));
    });
}

void MemoryTabs::calculocargas()
{
    const bool night = chkNocturna1->isChecked();
    applyForecast(QStringLiteral("calculocargas"), [night](loads::Fields& f) -> std::optional<QString> {
        loads::calculocargas(f, night);
        return std::nullopt;
    });
}

void MemoryTabs::CalcularPotencia()
{
    errors::guarded(logged(QStringLiteral("CalcularPotencia")), [&](errors::Step& step) {
        step = 10;
        lblPotencia->setText(common::numberText(loads::totalOfLoadList(grdCarga->rows())));
    });
}

void MemoryTabs::ComprobarCargas(const QString& forecastPower)
{
    errors::guarded(logged(QStringLiteral("ComprobarCargas")), [&](errors::Step& step) {
        step = 10;
        loads::Fields fields;
        for (MemoryField total : {MemoryField::BuildingTotal, MemoryField::OfficeBuildingTotal})
            fields[total] = fieldText(indexOf(total));
        for (const QString& warning : loads::checkAgainstForecastPower(fields, forecastPower))
            platform::showMessage(warning, platform::Icon::Information, QString::fromUtf8(loads::kPowerCheckTitle));
    });
}

} // namespace memory
