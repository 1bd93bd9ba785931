#include "frmAsistenteBis.h"

#include "DrawingView.h"
#include "PaletteIcons.h"
#include "WizardTreeView.h"
#include "errors/Guarded.h"
#include "frmTexto.h"
#include "frmesquema.h"
#include "platform/Services.h"
#include "schematic/SchematicGenerator.h"
#include "ui_common/EditFilter.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>

#include <algorithm>

namespace schematic {

namespace {

errors::Operation shown(const QString& name)
{
    return {QString::fromLatin1(kWizardWindow), name, errors::Show::Yes};
}

platform::Answer say(const platform::Message& message)
{
    return platform::services().messages().show(message);
}

// The name each level's addition is reported under.
QString additionName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("PonNiv1");
    case 2:
        return QStringLiteral("PonNivel2");
    default:
        return QStringLiteral("PonNivel3");
    }
}

QPushButton* commandButton(QWidget* parent, const QString& caption, const QString& name, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// The preview's size: tall enough for the 200 by 200 window to show its texts.
constexpr QSize kPreviewSize(800, 700);

} // namespace

frmAsistenteBis::frmAsistenteBis(frmesquema& editor)
    : QDialog(&editor, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_editor(editor), m_previewDrawing(new Drawing(this))
{
    setObjectName(QString::fromLatin1(kWizardWindow));
    setWindowTitle(QStringLiteral("Asistente para Esquemas Unifilares"));
    setModal(true);

    // The wizard's controls, in the order Tab visits them.
    m_wizardPage = new QWidget(this);
    m_tree = new WizardTreeView(m_model, m_wizardPage);
    auto* levels = new QHBoxLayout;
    for (int level = 1; level <= 3; ++level) {
        auto* frame = new QGroupBox(QStringLiteral("%1º Nivel").arg(level), m_wizardPage);
        frame->setObjectName(QStringLiteral("fraNivel%1").arg(level));
        buildLevelFrame(level, frame);
        levels->addWidget(frame);
    }
    levels->addWidget(buildSurgeFrame(), 1);

    auto* preview = commandButton(m_wizardPage, QStringLiteral("&Vista Previa"), QStringLiteral("cmdVistaPrevia"),
        QStringLiteral("Muestra cómo quedará el esquema"));
    auto* generate = commandButton(m_wizardPage, QStringLiteral("&Generar Esquema"), QStringLiteral("cmdGenerar"),
        QStringLiteral("Dibuja el esquema en el diseñador de esquemas y cierra el asistente"));
    auto* leave = commandButton(
        m_wizardPage, QStringLiteral("&Salir"), QStringLiteral("cmdSalir"), QStringLiteral("Cierra el asistente"));
    preview->setDefault(true); // Enter outside the tree shows the preview, which changes nothing
    connect(preview, &QPushButton::clicked, this, &frmAsistenteBis::VistaPrevia);
    connect(generate, &QPushButton::clicked, this, &frmAsistenteBis::GenerarEsquema);
    connect(leave, &QPushButton::clicked, this, &frmAsistenteBis::Salir);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(preview);
    commands->addWidget(generate);
    commands->addWidget(leave);

    auto* page = new QVBoxLayout(m_wizardPage);
    page->addWidget(m_tree, 0, Qt::AlignHCenter);
    page->addLayout(levels);
    page->addLayout(commands);
    page->addStretch();

    m_previewFrame = buildPreviewFrame();
    m_pages = new QStackedLayout(this);
    m_pages->addWidget(m_wizardPage);
    m_pages->addWidget(m_previewFrame);
    m_pages->setCurrentWidget(m_wizardPage);

    connect(m_tree, &WizardTreeView::textsRequested, this, &frmAsistenteBis::openTexts);

    errors::guarded(shown(QStringLiteral("Form_Load")), [&](errors::Step& step) {
        step = 10;
        m_previewDrawing->SetWindow(0, 0, 200, 200);
        m_previewDrawing->setLinksShown(false);
        step = 20;
        m_previewFonts.registerOn(*m_previewDrawing);
        step = 30;
        adjustSize();
        move(editor.pos());
    });
    m_addButtons[0][1]->setFocus();
}

frmAsistenteBis::~frmAsistenteBis() = default;

void frmAsistenteBis::buildLevelFrame(int level, QGroupBox* frame)
{
    const QString n = QString::number(level);
    auto picture = [&](int type) {
        auto* b = new QPushButton(frame);
        const bool rcd = type == kResidualCurrentElement;
        b->setObjectName((rcd ? QStringLiteral("cmdDiferencial") : QStringLiteral("cmdMagneto")) + n);
        b->setIcon(elementIcon(rcd ? 12 : 16));
        b->setIconSize(QSize(30, 30));
        b->setFixedSize(44, 40);
        const QString hint = rcd ? QStringLiteral("Añadir un diferencial") : QStringLiteral("Añadir un magnetotérmico");
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        connect(b, &QPushButton::clicked, this, [this, level, type] { addElement(level, type); });
        m_addButtons[size_t(level - 1)][size_t(type - 1)] = b;
        return b;
    };
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(picture(kResidualCurrentElement));
    pictures->addWidget(picture(kBreakerElement));
    pictures->addStretch();

    auto* text = commandButton(frame, QStringLiteral("Texto"), QStringLiteral("cmdTexto") + n,
        QStringLiteral("Modificar el texto del elemento seleccionado"));
    auto* change = commandButton(frame, QStringLiteral("Cambiar"), QStringLiteral("cmdCambiar") + n,
        QStringLiteral("Cambiar el elemento seleccionado entre diferencial y magnetotérmico"));
    auto* remove = commandButton(frame, QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar") + n,
        level == 3 ? QStringLiteral("Eliminar el elemento seleccionado")
                   : QStringLiteral("Eliminar el elemento seleccionado y los que cuelgan de él"));
    for (QPushButton* b : {text, change, remove})
        b->setAccessibleDescription(frame->title());
    connect(text, &QPushButton::clicked, this, [this, level] { editTexts(level); });
    connect(change, &QPushButton::clicked, this, [this, level] { changeType(level); });
    connect(remove, &QPushButton::clicked, this, [this, level] { removeElement(level); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(text);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(frame);
    layout->addLayout(pictures);
    layout->addLayout(buttons);
}

QGroupBox* frmAsistenteBis::buildSurgeFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Protección contra sobretensión"), m_wizardPage);
    frame->setObjectName(QStringLiteral("fraSobretension"));
    m_surgeSymbol = new QCheckBox(QStringLiteral("Añadir sím&bolo"), frame);
    m_surgeSymbol->setObjectName(QStringLiteral("chkSobretension"));
    m_surgeCurrent = new QLineEdit(frame);
    m_surgeCurrent->setObjectName(QStringLiteral("txtIntensidad"));
    m_surgeCurrent->setToolTip(QStringLiteral("Max. 10 caracteres"));
    m_surgeCurrent->setAccessibleName(QStringLiteral("Intensidad"));
    ui_common::installEditFilter(m_surgeCurrent, common::KeyFilter::Any, kMaxSurgeCurrentLength);
    auto* label = new QLabel(QStringLiteral("I&ntensidad"), frame);
    label->setObjectName(QStringLiteral("lblIntensidad"));
    label->setBuddy(m_surgeCurrent);
    connect(m_surgeSymbol, &QCheckBox::toggled, this, [this](bool on) { m_model.setSurgeSymbol(on); });
    // The field, not the signal's text: the field's filter may have cut what was typed.
    connect(m_surgeCurrent, &QLineEdit::textChanged, this, [this] { m_model.setSurgeCurrent(m_surgeCurrent->text()); });

    auto* current = new QHBoxLayout;
    current->addWidget(label);
    current->addWidget(m_surgeCurrent);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_surgeSymbol);
    layout->addLayout(current);
    layout->addStretch();
    return frame;
}

QGroupBox* frmAsistenteBis::buildPreviewFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Vista Preliminar"), this);
    frame->setObjectName(QStringLiteral("fraVistaPrevia"));
    // Sized when shown: the wizard's own size does not take it into account.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview = new DrawingView(m_previewDrawing, frame);
    m_preview->setObjectName(QStringLiteral("flpVistaPrevia"));
    m_preview->setAccessibleName(QStringLiteral("Vista preliminar del esquema"));
    auto* generate = commandButton(frame, QStringLiteral("&Generar"), QStringLiteral("cmdGenerarPrevia"),
        QStringLiteral("Dibuja este esquema en el diseñador de esquemas y cierra el asistente"));
    auto* back = commandButton(
        frame, QStringLiteral("&Volver"), QStringLiteral("cmdVolver"), QStringLiteral("Vuelve al asistente"));
    generate->setDefault(true); // Enter on the preview draws what it shows
    connect(generate, &QPushButton::clicked, this, &frmAsistenteBis::generateFromPreview);
    connect(back, &QPushButton::clicked, this, &frmAsistenteBis::Volver);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generate);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    return frame;
}

QAbstractButton* frmAsistenteBis::addButton(int level, int type) const
{
    if (level < 1 || level > 3 || (type != kBreakerElement && type != kResidualCurrentElement))
        return nullptr;
    return m_addButtons[size_t(level - 1)][size_t(type - 1)];
}

void frmAsistenteBis::showModel()
{
    m_tree->update();
    m_surgeSymbol->setChecked(m_model.surgeProtection().addSymbol);
    m_surgeCurrent->setText(m_model.surgeProtection().current);
}

// --- The level frames

void frmAsistenteBis::addElement(int level, int type)
{
    errors::guarded(shown(additionName(level)), [&](errors::Step& step) {
        step = 10;
        const WizardOutcome added = m_model.add(level, type);
        if (!added.done) {
            if (added.message)
                say(*added.message);
            return;
        }
        step = 20;
        m_tree->update();
        step = 30;
        if (m_model.ShowTextDialog())
            openTexts(added.path);
    });
}

void frmAsistenteBis::editTexts(int level)
{
    errors::guarded(shown(QStringLiteral("cmdTexto_Click")), [&](errors::Step& step) {
        step = 10;
        const WizardOutcome target = m_model.textTarget(level);
        if (!target.done) {
            if (target.message)
                say(*target.message);
            return;
        }
        step = 20;
        openTexts(target.path);
    });
}

void frmAsistenteBis::openTexts(const ElementPath& path)
{
    errors::guarded(shown(QStringLiteral("Texto")), [&](errors::Step& step) {
        step = 10;
        if (!m_model.element(path))
            return;
        frmTexto dialog(m_model, path, this);
        step = 20;
        dialog.exec();
        m_tree->update();
    });
}

void frmAsistenteBis::changeType(int level)
{
    errors::guarded(shown(QStringLiteral("Cambiar")), [&](errors::Step& step) {
        step = 10;
        const WizardOutcome changed = m_model.Cambiar(level);
        if (!changed.done && changed.message)
            say(*changed.message);
        step = 20;
        m_tree->update();
    });
}

void frmAsistenteBis::removeElement(int level)
{
    errors::guarded(shown(QStringLiteral("Eliminar")), [&](errors::Step& step) {
        step = 10;
        const WizardOutcome check = m_model.removalCheck(level);
        if (!check.message)
            return;
        if (!check.done) {
            say(*check.message);
            return;
        }
        step = 20;
        if (say(*check.message) != platform::Answer::Yes)
            return;
        step = 30;
        m_model.Eliminar(level);
        m_tree->update();
    });
}

// --- Preview, generation, leaving

void frmAsistenteBis::VistaPrevia()
{
    errors::guarded(shown(GeneratorLayout::preview().operation), [&](errors::Step& step) {
        step = 10;
        if (const std::optional<platform::Message> refusal = m_model.Comprobar()) {
            say(*refusal);
            return;
        }
        step = 20;
        showPreviewFrame();
        step = 30;
        drawPreview(*m_previewDrawing, m_previewFonts, m_model);
        m_preview->update();
    });
}

void frmAsistenteBis::GenerarEsquema()
{
    errors::guarded(shown(GeneratorLayout::generation().operation), [&](errors::Step& step) {
        step = 10;
        if (!m_model.FromPreview() && say(wizard_messages::suggestPreview()) == platform::Answer::Yes) {
            VistaPrevia();
            return;
        }
        step = 20;
        if (say(wizard_messages::confirmGeneration()) != platform::Answer::Yes) {
            m_model.setFromPreview(false);
            return;
        }
        step = 30;
        if (const std::optional<platform::Message> refusal = m_model.Comprobar()) {
            say(*refusal);
            return;
        }
        step = 40;
        // "Limpiar Pantalla": the undo copy, then the drawing cleared.
        QAction* clearScreen = m_editor.action(QStringLiteral("mnuLimpiar"));
        if (!clearScreen)
            throw errors::AppError(errors::kInternalError, QStringLiteral("El diseñador no tiene «Limpiar Pantalla»."));
        clearScreen->trigger();
        step = 50;
        const GeneratedSchematic drawn
            = generateSchematic(m_editor.surface(), m_editor.fonts(), m_model, GeneratorLayout::generation());
        // A failure was reported by the generation; what it drew stays, and so does the
        // wizard with its tree.
        if (!drawn.complete)
            return;
        step = 60;
        m_editor.surface().ClearSelection();
        m_model.clear();
        done(Accepted);
    });
}

void frmAsistenteBis::generateFromPreview()
{
    m_model.setFromPreview(true);
    GenerarEsquema();
}

void frmAsistenteBis::Salir()
{
    errors::guarded(shown(QStringLiteral("cmdSalir_Click")), [&](errors::Step& step) {
        step = 10;
        if (say(wizard_messages::exitConfirmation()) != platform::Answer::Yes)
            return;
        step = 20;
        m_model.clear();
        done(Rejected);
    });
}

void frmAsistenteBis::Volver()
{
    errors::guarded(shown(QStringLiteral("cmdVolver_Click")), [&](errors::Step& step) {
        step = 10;
        hidePreviewFrame();
    });
}

bool frmAsistenteBis::previewShown() const
{
    return m_pages->currentWidget() == m_previewFrame;
}

void frmAsistenteBis::showPreviewFrame()
{
    if (previewShown())
        return;
    m_sizeBeforePreview = size();
    m_pages->setCurrentWidget(m_previewFrame);
    QSize wanted = kPreviewSize.expandedTo(m_sizeBeforePreview);
    if (const QScreen* s = screen()) {
        // Inside the screen, from where the window's top is.
        const int decoration = frameGeometry().height() - height();
        const int room = s->availableGeometry().bottom() - frameGeometry().top() - decoration;
        wanted.setHeight(std::max(m_sizeBeforePreview.height(), std::min(wanted.height(), room)));
    }
    resize(wanted);
    if (auto* back = m_previewFrame->findChild<QPushButton*>(QStringLiteral("cmdVolver")))
        back->setFocus();
}

void frmAsistenteBis::hidePreviewFrame()
{
    if (!previewShown())
        return;
    m_pages->setCurrentWidget(m_wizardPage);
    resize(m_sizeBeforePreview);
    if (auto* b = m_wizardPage->findChild<QPushButton*>(QStringLiteral("cmdVistaPrevia")))
        b->setFocus();
}

void frmAsistenteBis::reject()
{
    // Escape: back from the preview, else "Salir" with its question.
    if (previewShown())
        Volver();
    else
        Salir();
}

void frmAsistenteBis::closeEvent(QCloseEvent* event)
{
    // The close box asks as "Salir" does; done() closes without coming here.
    event->ignore();
    Salir();
}

} // namespace schematic
