#include "PickPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace memory {

PickPanel::PickPanel(const QString& objectName, QWidget* parent) : QFrame(parent), m_layout(new QGridLayout(this))
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

QPushButton* PickPanel::addValue(const QString& caption, const QString& value)
{
    auto* button = new QPushButton(caption, this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
    const QString written = value.isEmpty() ? caption : value;
    connect(button, &QPushButton::clicked, this, [this, written] { pick(written); });
    m_layout->addWidget(button, m_layout->rowCount(), 0, 1, 2);
    m_values.emplace_back(button, written);
    return button;
}

void PickPanel::offer(const QStringList& values)
{
    for (const auto& [button, written] : m_values)
        button->setVisible(values.isEmpty() || values.contains(written));
}

void PickPanel::addWidget(QWidget* widget, const QString& letter)
{
    widget->setParent(this);
    const int row = m_layout->rowCount();
    if (letter.isEmpty()) {
        m_layout->addWidget(widget, row, 0, 1, 2);
        return;
    }
    m_layout->addWidget(new QLabel(letter, this), row, 0);
    m_layout->addWidget(widget, row, 1);
}

void PickPanel::addCloseButton()
{
    auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(objectName() + QStringLiteral("_Cerrar"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    m_layout->addWidget(close, m_layout->rowCount(), 0, 1, 2, Qt::AlignRight);
}

void PickPanel::showFor(QWidget* anchor, std::function<void(const QString&)> write)
{
    m_anchor = anchor;
    m_write = std::move(write);
    if (m_onShow)
        m_onShow();
    adjustSize();
    QWidget* host = parentWidget();
    QPoint at = anchor->mapTo(host->window(), QPoint(0, anchor->height()));
    at = host->mapFrom(host->window(), at);
    // Kept inside the host so that every value can be reached.
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - width())));
    if (at.y() + height() > host->height())
        at.setY(std::max(0, at.y() - anchor->height() - height()));
    move(at);
    raise();
    show();
}

void PickPanel::pick(const QString& value)
{
    write(value);
    hide();
}

void PickPanel::write(const QString& value)
{
    if (m_write)
        m_write(value);
}

void PickPanel::focusMoved(QWidget* now)
{
    if (!isVisible() || !now)
        return;
    if (now == m_anchor || (m_anchor && m_anchor->isAncestorOf(now)) || isAncestorOf(now))
        return;
    hide();
}

} // namespace memory
