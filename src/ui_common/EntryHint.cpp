#include "EntryHint.h"

#include "EditFilter.h"

#include <QEvent>
#include <QLabel>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

namespace ui_common {

namespace {

constexpr int kHintMilliseconds = 2000;
constexpr int kFindingMilliseconds = 8000;
constexpr char kLabelProperty[] = "pistaEntradaEtiqueta";

} // namespace

QLabel* entryHintLabel(const QWidget* field)
{
    return field ? qobject_cast<QLabel*>(field->property(kLabelProperty).value<QObject*>()) : nullptr;
}

EntryHint::EntryHint(QWidget* field) : QObject(field), m_field(field)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kHintMilliseconds);
    connect(&m_hideTimer, &QTimer::timeout, this, &EntryHint::hide);
    field->installEventFilter(this);
}

EntryHint::~EntryHint()
{
    delete m_label.data(); // a child of the window, which may outlive the field
}

void EntryHint::show(const QString& text, Stay stay)
{
    m_lasting = stay != Stay::Moment;
    QWidget* host = m_field->window();
    if (!m_label) {
        m_label = new QLabel(host);
        m_label->setObjectName(QString::fromLatin1(kEditHintName));
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_label->setFocusPolicy(Qt::NoFocus);
        m_label->hide();
        m_field->setProperty(kLabelProperty, QVariant::fromValue(static_cast<QObject*>(m_label.data())));
        m_label->setPalette(QToolTip::palette());
        m_label->setFont(QToolTip::font());
        m_label->setForegroundRole(QPalette::ToolTipText);
        m_label->setBackgroundRole(QPalette::ToolTipBase);
        m_label->setAutoFillBackground(true);
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setMargin(3);
    } else if (m_label->parentWidget() != host) {
        m_label->setParent(host); // the field went into another window
    }
    QString shown = text;
    m_label->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_label->adjustSize();
    if (stay == Stay::Lasting)
        m_hideTimer.stop();
    else
        m_hideTimer.start(stay == Stay::AWhile ? kFindingMilliseconds : kHintMilliseconds);
    if (!m_field->isVisible())
        return;
    // Below the field, or above it where the window ends.
    QPoint at = m_field->mapTo(host, QPoint(0, m_field->height() + 1));
    const QRect room = host->rect();
    if (at.y() + m_label->height() > room.bottom())
        at.setY(m_field->mapTo(host, QPoint(0, 0)).y() - m_label->height() - 1);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_label->width())));
    m_label->move(at);
    m_label->raise();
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
