#include "WizardTreeView.h"

#include "PaletteIcons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace schematic {

namespace {

constexpr double kAreaBottomMargin = 60; // twips below the level-3 boxes
// The rows take the area's width less 200 twips: half of that goes to the left, so that the
// boxes stand in the middle of the area.
constexpr double kAreaLeftMargin = 100;

QRect toPixels(const QRectF& twips)
{
    const double s = WizardTreeView::kTwipsPerPixel;
    const QRectF r((twips.left() + kAreaLeftMargin) / s, twips.top() / s, twips.width() / s, twips.height() / s);
    // Every box keeps at least a pixel's width, however many share its level's row.
    return QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
        QSize(std::max(1, int(std::lround(r.width()))), std::max(1, int(std::lround(r.height())))));
}

} // namespace

WizardTreeView::WizardTreeView(WizardModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("picArbol"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Árbol de protecciones"));
    setToolTip(QStringLiteral(
        "Haga clic en un elemento para seleccionarlo y doble clic para modificar su texto.\nCon el teclado: "
        "flechas para moverse entre elementos e Intro para modificar el texto."));
    setFixedSize(sizeHint());
}

QSize WizardTreeView::sizeHint() const
{
    const double height = kLevelBoxTops[2] + kLevelBoxHeight + kAreaBottomMargin;
    return {int(std::ceil(kTreeAreaWidth / kTwipsPerPixel)), int(std::ceil(height / kTwipsPerPixel))};
}

std::vector<ElementBox> WizardTreeView::boxes() const
{
    std::vector<ElementBox> boxes = Redistribuir(m_model, kTreeAreaWidth);
    for (ElementBox& b : boxes)
        b.rect = QRectF(toPixels(b.rect));
    return boxes;
}

QRect WizardTreeView::boxRect(const ElementPath& path) const
{
    for (const ElementBox& b : boxes()) {
        if (b.path == path)
            return b.rect.toRect();
    }
    return {};
}

std::optional<ElementPath> WizardTreeView::elementAt(QPoint point) const
{
    for (const ElementBox& b : boxes()) {
        if (b.rect.toRect().contains(point))
            return b.path;
    }
    return std::nullopt;
}

void WizardTreeView::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const std::vector<ElementBox> all = boxes();
    const std::optional<ElementPath>& selected = m_model.selection();
    for (const ElementBox& b : all) {
        const QRect r = b.rect.toRect();
        p.fillRect(r, b.colour);
        p.setPen(QColor(64, 64, 64));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const int side = std::min(r.width(), r.height()) - 4;
        if (side > 2) {
            const QIcon icon = elementIcon(b.type == kResidualCurrentElement ? 12 : 16);
            icon.paint(&p, QRect(QPoint(0, 0), QSize(side, side)).translated(r.center() - QPoint(side / 2, side / 2)),
                Qt::AlignCenter);
        }
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        if (selected) {
            for (const ElementBox& b : all) {
                if (b.path == *selected)
                    focus.rect = b.rect.toRect().adjusted(2, 2, -2, -2);
            }
        }
        focus.backgroundColor = palette().color(QPalette::Base);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void WizardTreeView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<ElementPath> path = elementAt(event->position().toPoint())) {
        m_model.select(*path);
        update();
        Q_EMIT selectionChanged();
    }
}

void WizardTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<ElementPath> path = elementAt(event->position().toPoint())) {
        m_model.select(*path);
        update();
        Q_EMIT selectionChanged();
        Q_EMIT textsRequested(*path);
    }
}

void WizardTreeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        selectFromKeyboard(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken even with nothing selected: Enter here never presses a button of the window.
        if (m_model.selection())
            Q_EMIT textsRequested(*m_model.selection());
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void WizardTreeView::selectFromKeyboard(int key)
{
    const std::optional<ElementPath> current = m_model.selection();
    std::optional<ElementPath> next;
    if (!current) {
        if (!m_model.elements().empty())
            next = ElementPath{0};
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Along the whole row of the level, across parents, in the order of the boxes.
        std::vector<ElementPath> row;
        for (const ElementBox& b : Redistribuir(m_model, kTreeAreaWidth)) {
            if (b.path.level() == current->level())
                row.push_back(b.path);
        }
        const auto at = std::find(row.begin(), row.end(), *current);
        if (at != row.end()) {
            if (key == Qt::Key_Left && at != row.begin())
                next = *(at - 1);
            else if (key == Qt::Key_Right && at + 1 != row.end())
                next = *(at + 1);
        }
    } else if (key == Qt::Key_Up) {
        if (current->level() == 2)
            next = ElementPath{current->level1};
        else if (current->level() == 3)
            next = ElementPath{current->level1, current->level2};
    } else if (m_model.childCount(*current) > 0) {
        if (current->level() == 1)
            next = ElementPath{current->level1, 0};
        else if (current->level() == 2)
            next = ElementPath{current->level1, current->level2, 0};
    }
    if (next && m_model.select(*next)) {
        update();
        Q_EMIT selectionChanged();
    }
}

} // namespace schematic
