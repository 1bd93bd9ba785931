#include "EntryHint.h"

#include "EditFilter.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace ui_common {

namespace {

constexpr int kHintMilliseconds = 2000;

} // namespace

EntryHint::EntryHint(QWidget* field) : QObject(field), m_field(field)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kHintMilliseconds);
    connect(&m_hideTimer, &QTimer::timeout, this, &EntryHint::hide);
    field->installEventFilter(this);
}

void EntryHint::show(const QString& text, Stay stay)
{
    m_lasting = stay == Stay::Lasting;
    if (!m_label) {
        // A window of its own, as a tool tip is, so that no frame or grid cell clips it;
        // still the field's child, found by its name.
        m_label = new QLabel(m_field, Qt::ToolTip | Qt::FramelessWindowHint);
        m_label->setObjectName(QString::fromLatin1(kEditHintName));
        m_label->setAttribute(Qt::WA_ShowWithoutActivating);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setPalette(QToolTip::palette());
        m_label->setFont(QToolTip::font());
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
        m_label->setAutoFillBackground(true);
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setMargin(3);
    }
    QString shown = text;
    m_label->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_label->adjustSize();
    if (m_lasting)
        m_hideTimer.stop();
    else
        m_hideTimer.start();
    if (!m_field->isVisible())
        return;
    // Below the field, or above it where the screen ends.
    QPoint at = m_field->mapToGlobal(QPoint(0, m_field->height() + 1));
    if (const QScreen* screen = m_field->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + m_label->height() > room.bottom())
            at.setY(m_field->mapToGlobal(QPoint(0, 0)).y() - m_label->height() - 1);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_label->width())));
    }
    m_label->move(at);
    m_label->show();
}

bool EntryHint::isShown() const
{
    return m_label && m_label->isVisible();
}

void EntryHint::hide()
{
    m_lasting = false;
    m_hideTimer.stop();
    if (m_label)
        m_label->hide();
}

bool EntryHint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide || (event->type() == QEvent::FocusOut && !m_lasting))
        hide();
    return QObject::eventFilter(watched, event);
}

} // namespace ui_common
