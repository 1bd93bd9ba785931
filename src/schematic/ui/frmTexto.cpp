/*
 * Builds a modal dialog for the texts of one wizard element and hands them back to the model. The
 * constructor loads each text slot of the element's path into its own line edit, and accept()
 * gathers the same slots by the same numbers and passes them on in one call to
 * WizardModel::acceptTexts. Nothing reaches the model before that call, so leaving through
 * reject() drops the edits with the dialog. The model is held by reference and must outlive the
 * dialog.
 */
#include "frmTexto.h"

#include "errors/Guarded.h"
#include "ui_common/EditFilter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace schematic {

namespace {

const QString kWindowName = QStringLiteral("frmTexto");

// The captions of the fields, with their keys.
QString caption(int slot)
{
    // The ampersands give Alt keys that reach the line edits through the labels' buddies. I, S, N
    // and D here must stay different from M, A and C on the check box and the buttons.
    switch (slot) {
    case kCurrentSlot:
        return QStringLiteral("&Intensidad");
    case kSectionSlot:
        return QStringLiteral("&Sección");
    case kConduitSlot:
        return QStringLiteral("Ca&nalización");
    default:
        return QStringLiteral("&Descripción");
    }
}

} // namespace

frmTexto::frmTexto(WizardModel& model, const ElementPath& path, QWidget* wizard)
    : QDialog(wizard), m_model(model), m_path(path)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Texto de los Elementos"));
    setModal(true);

    auto* heading = new QLabel(
        QStringLiteral("Introduzca el texto que desea que aparezca acompañando a este elemento en el esquema."), this);
    heading->setObjectName(QStringLiteral("lblTitulo"));
    heading->setWordWrap(true);

    // Levels 1 and 2 get the description field too, only hidden, so accept() can read every slot
    // without asking for the level.
    const bool withDescription = path.level() == 3;
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    for (int slot = 0; slot < kTextSlots; ++slot) {
        auto* edit = new QLineEdit(model.text(path, slot), this);
        edit->setObjectName(QStringLiteral("txtTexto(%1)").arg(slot));
        edit->setAccessibleName(textSlotLabel(slot));
        ui_common::installEditFilter(edit, common::KeyFilter::Any, kMaxElementTextLength);
        auto* label = new QLabel(caption(slot), this);
        label->setObjectName(QStringLiteral("lblTexto(%1)").arg(slot));
        label->setBuddy(edit);
        grid->addWidget(label, slot, 0);
        grid->addWidget(edit, slot, 1);
        const bool shown = slot != kDescriptionSlot || withDescription;
        label->setVisible(shown);
        edit->setVisible(shown);
        m_fields[size_t(slot)] = edit;
        m_labels[size_t(slot)] = label;
    }

    m_showText = new QCheckBox(QStringLiteral("&Mostrar texto"), this);
    m_showText->setObjectName(QStringLiteral("chkMostrar"));
    m_showText->setToolTip(QStringLiteral("Muestra la ventana de texto al introducir un elemento en el esquema."));
    m_showText->setChecked(model.ShowTextDialog());
    grid->addWidget(m_showText, kTextSlots, 1);

    auto* accept = new QPushButton(QStringLiteral("&Aceptar"), this);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    connect(accept, &QPushButton::clicked, this, &frmTexto::accept);
    connect(cancel, &QPushButton::clicked, this, &frmTexto::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addSpacing(8);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 6, 9, 6);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addStretch();

    // The fields first, then "Mostrar texto", then the buttons.
    QWidget* previous = m_fields[0];
    for (int slot = 1; slot < kTextSlots; ++slot) {
        setTabOrder(previous, m_fields[size_t(slot)]);
        previous = m_fields[size_t(slot)];
    }
    setTabOrder(previous, m_showText);
    setTabOrder(m_showText, accept);
    setTabOrder(accept, cancel);
    m_fields[0]->setFocus();

    // The heading wraps, so the height the layout needs depends on the width and is asked for at
    // kWidth. A level-2 dialog whose layout needs 195 pixels gets 195 instead of 180; one that
    // needs 170 stays at 180.
    const int height = withDescription ? kTallHeight : kShortHeight;
    setFixedSize(kWidth, std::max(height, layout->totalHeightForWidth(kWidth)));
    // Comes after setFixedSize(), because the centring uses the final width().
    placeOver(wizard);
}

void frmTexto::placeOver(QWidget* wizard)
{
    if (!wizard)
        return;
    const QRect w = wizard->frameGeometry();
    // For a wizard at (100, 100), 800 wide and 600 high, the 440-wide dialog goes to x = 100 + 400
    // - 220 = 280 and y = 100 + 300 - 20 = 380.
    move(w.left() + w.width() / 2 - width() / 2, w.top() + w.height() / 2 - 20);
}

void frmTexto::accept()
{
    errors::guarded({kWindowName, QStringLiteral("cmdAceptar_Click"), errors::Show::Yes}, [&](errors::Step& step) {
        step = 10;
        std::array<QString, kTextSlots> texts;
        for (int slot = 0; slot < kTextSlots; ++slot)
            texts[size_t(slot)] = m_fields[size_t(slot)]->text();
        m_model.acceptTexts(m_path, texts, m_showText->isChecked());
    });
    QDialog::accept();
}

} // namespace schematic
