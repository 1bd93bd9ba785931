#include "PickPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace memory {

namespace {

const QString kValueStyle = QStringLiteral("text-align: left; padding: 1px 4px;");
// The highlighted entry: a value (or an editable entry's letter) in the selection's
// colours; an editable entry framed in them over a pale tint of them, so that its text
// stays readable while it is typed into.
const QString kCurrentValueStyle
    = QStringLiteral("background-color: palette(highlight); color: palette(highlighted-text); border: none;");

QString currentEditStyle(const QWidget* widget)
{
    const QColor selection = widget->palette().color(QPalette::Highlight);
    const QColor base = widget->palette().color(QPalette::Base);
    // One part selection to three parts base, per channel: 0 over 255 gives (0 + 765) / 4 = 191.
    const auto mix = [](int a, int b) { return (a + 3 * b) / 4; };
    const QColor tint(
        mix(selection.red(), base.red()), mix(selection.green(), base.green()), mix(selection.blue(), base.blue()));
    return QStringLiteral("border: 2px solid palette(highlight); background-color: %1;").arg(tint.name());
}

Qt::KeyboardModifiers modifiersOf(const QKeyEvent* key)
{
    // Keys of the numeric keypad carry this modifier; without it removed, the keypad's Enter and
    // arrows would not count as plain keys.
    return key->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

PickPanel::PickPanel(const QString& objectName, QWidget* parent) : QFrame(parent), m_layout(new QGridLayout(this))
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    // A child widget does not paint its own background by default, and the host would show through
    // between the entries.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    hide();
    // Listens to the whole application, because the focus can move between widgets this panel does
    // not filter.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

bool PickPanel::opensFromKeyboard(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = modifiersOf(event);
    return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

QString PickPanel::keysHint()
{
    return QStringLiteral("F4 o Alt+↓ muestra los valores");
}

QPushButton* PickPanel::addValue(const QString& caption, const QString& value)
{
    auto* button = new QPushButton(caption, this);
    button->setFlat(true);
    // A click must leave the focus in the anchor, or the field would be treated as left.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kValueStyle);
    const QString written = value.isEmpty() ? caption : value;
    connect(button, &QPushButton::clicked, this, [this, written] { pick(written); });
    // An empty grid already reports one row, so the first entry lands in row 1 and each later one
    // in the row below.
    m_layout->addWidget(button, m_layout->rowCount(), 0, 1, 2);
    m_entries.push_back({button, written, false, kValueStyle});
    return button;
}

// Compares the written value, not the caption, and leaves editable entries as they are. Hidden
// buttons are also skipped by the keyboard, since offered() looks at the same state.
void PickPanel::offer(const QStringList& values)
{
    for (const Entry& entry : m_entries)
        if (!entry.editable)
            entry.widget->setVisible(values.isEmpty() || values.contains(entry.value));
}

void PickPanel::addWidget(QWidget* widget, const QString& letter)
{
    widget->setParent(this);
    widget->installEventFilter(this); // Enter and Escape while it has the focus itself
    // The style is saved here and put back by mark() when the highlight leaves, so a widget must
    // have its own style before it is added.
    m_entries.push_back({widget, letter, true, widget->styleSheet()});
    const int row = m_layout->rowCount();
    if (letter.isEmpty()) {
        m_layout->addWidget(widget, row, 0, 1, 2);
        return;
    }
    auto* caption = new QLabel(letter, this);
    caption->setContentsMargins(2, 0, 2, 0);
    // Kept with the entry so that mark() colours the letter together with its widget.
    m_entries.back().letter = caption;
    m_layout->addWidget(caption, row, 0);
    m_layout->addWidget(widget, row, 1);
}

void PickPanel::addCloseButton()
{
    // Not added to m_entries, so the highlight never stops on it.
    auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(objectName() + QStringLiteral("_Cerrar"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    m_layout->addWidget(close, m_layout->rowCount(), 0, 1, 2, Qt::AlignRight);
}

void PickPanel::showFor(QWidget* anchor, std::function<void(const QString&)> write)
{
    // An old anchor that kept the filter would be taken by eventFilter() for one of the panel's
    // entries.
    if (m_anchor && m_anchor != anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    // Installed again each time, so that the panel sees the anchor's keys before the
    // anchor's other filters (an editing box's moves between cells) while it is shown.
    anchor->installEventFilter(this);
    m_write = std::move(write);
    // A panel moved straight from one field to another is not hidden in between, so the state is
    // reset here as well.
    m_active = false;
    setCurrent(-1);
    if (m_onShow)
        m_onShow();
    // Comes after the callback and before the placing, which needs the final width and height.
    adjustSize();
    QWidget* host = parentWidget();
    // Goes through the window because the anchor need not lie inside the host, and mapTo() accepts
    // only an ancestor.
    QPoint at = anchor->mapTo(host->window(), QPoint(0, anchor->height()));
    at = host->mapFrom(host->window(), at);
    // Kept inside the host so that every value can be reached.
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - width())));
    // With a host 400 high, an anchor 20 high and a panel 120 high, a top at 350 would end at 470.
    // The panel then goes to 350 - 20 - 120 = 210 and ends at 330, the anchor's upper edge. If
    // there is no room above either, it starts at 0.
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

void PickPanel::activate()
{
    if (!isVisible())
        return;
    m_active = true;
    // As a list opens on its current entry: the one that holds the anchor's text.
    int start = -1;
    // An anchor that is gone or is not a line edit gives null, and the highlight then starts on
    // the first entry offered.
    const auto* edit = qobject_cast<const QLineEdit*>(m_anchor.data());
    if (edit && !edit->text().isEmpty())
        for (int i = 0; i < int(m_entries.size()) && start < 0; ++i)
            if (offered(i) && m_entries[std::size_t(i)].value == edit->text())
                start = i;
    setCurrent(start >= 0 ? start : firstOffered());
}

QWidget* PickPanel::current() const
{
    return m_current >= 0 ? m_entries[std::size_t(m_current)].widget : nullptr;
}

bool PickPanel::offered(int entry) const
{
    // Asks whether the entry itself was hidden. isVisible() would also be false for every entry
    // while the panel is hidden.
    return !m_entries[std::size_t(entry)].widget->isHidden();
}

int PickPanel::firstOffered() const
{
    return nextOffered(-1, 1);
}

int PickPanel::lastOffered() const
{
    return nextOffered(int(m_entries.size()), -1);
}

// The next entry offered in `direction` after `from`; `from` itself at either end.
int PickPanel::nextOffered(int from, int direction) const
{
    // With three entries, going on from 2 reaches 3 and stops, so 2 is returned and the highlight
    // stays put. From the outside positions -1 and size() a search without result gives -1.
    for (int i = from + direction; i >= 0 && i < int(m_entries.size()); i += direction)
        if (offered(i))
            return i;
    return from >= 0 && from < int(m_entries.size()) ? from : -1;
}

// Takes -1 for no highlight. The old entry is unmarked before m_current changes, so at most one
// entry is highlighted.
void PickPanel::setCurrent(int entry)
{
    if (entry == m_current)
        return;
    const bool wasEditable = m_current >= 0 && m_entries[std::size_t(m_current)].editable;
    if (m_current >= 0)
        mark(m_entries[std::size_t(m_current)], false);
    m_current = entry;
    const bool editable = m_current >= 0 && m_entries[std::size_t(m_current)].editable;
    if (m_current >= 0)
        mark(m_entries[std::size_t(m_current)], true);
    // Composed characters (dead keys) reach an editable entry only if the input method
    // asks it, not the read-only field that keeps the focus, whether it takes text.
    if (editable != wasEditable)
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void PickPanel::mark(const Entry& entry, bool current)
{
    if (!current) {
        entry.widget->setStyleSheet(entry.styleSheet);
        if (entry.letter)
            entry.letter->setStyleSheet({});
        return;
    }
    // Added after the entry's own declarations, so those stay and the highlight wins where both
    // set the same property. The entry's own style therefore has to end in a form that can be
    // continued.
    entry.widget->setStyleSheet(
        entry.styleSheet + (entry.editable ? currentEditStyle(entry.widget) : kCurrentValueStyle));
    if (entry.letter)
        entry.letter->setStyleSheet(kCurrentValueStyle);
}

PickPanel::KeyAction PickPanel::actionOf(const QKeyEvent* key) const
{
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    const int k = key->key();
    const bool plain = modifiers == Qt::NoModifier;
    if (!m_active) {
        // The arrows up and down work as soon as the panel shows, as F4 would.
        if (opensFromKeyboard(key) || (plain && (k == Qt::Key_Up || k == Qt::Key_Down)))
            return KeyAction::Activate;
        if ((k == Qt::Key_Escape && plain) || (k == Qt::Key_Up && modifiers == Qt::AltModifier))
            return KeyAction::Close;
        return KeyAction::None;
    }
    if (((k == Qt::Key_Escape || k == Qt::Key_F4) && plain) || (k == Qt::Key_Up && modifiers == Qt::AltModifier))
        return KeyAction::Close;
    if (k == Qt::Key_Down && modifiers == Qt::AltModifier)
        return KeyAction::Keep;
    const bool onEditable = m_current >= 0 && m_entries[std::size_t(m_current)].editable;
    const KeyAction typing = onEditable ? KeyAction::Forward : KeyAction::None;
    if (k == Qt::Key_Backtab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return m_current == firstOffered() ? KeyAction::None : KeyAction::Previous;
    if (!plain)
        return typing;
    switch (k) {
    case Qt::Key_Up:
        return KeyAction::Previous;
    case Qt::Key_Down:
        return KeyAction::Next;
    case Qt::Key_Left:
        return onEditable ? typing : KeyAction::Previous;
    case Qt::Key_Right:
        return onEditable ? typing : KeyAction::Next;
    case Qt::Key_Home:
        return onEditable ? typing : KeyAction::First;
    case Qt::Key_End:
        return onEditable ? typing : KeyAction::Last;
    case Qt::Key_Tab:
        // From the last entry Tab leaves the field, as it does without the panel.
        return m_current == lastOffered() ? KeyAction::None : KeyAction::Next;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAction::Choose;
    case Qt::Key_Space:
        return onEditable ? typing : KeyAction::Choose;
    default:
        return typing;
    }
}

bool PickPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible())
        return false;
    if (watched == m_anchor)
        return anchorEvent(event);
    auto* entry = qobject_cast<QWidget*>(watched);
    // Keys forwarded by anchorEvent() pass through this filter as well. The entry does not have
    // the focus then, so they go on to the entry itself.
    if (entry && entry->hasFocus() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
        return entryKey(entry, static_cast<QKeyEvent*>(event));
    return false;
}

bool PickPanel::anchorEvent(QEvent* event)
{
    // Set whenever actionOf() answers Forward, which needs the same conditions: an active panel
    // with an editable entry highlighted.
    QWidget* editing = m_active && m_current >= 0 && m_entries[std::size_t(m_current)].editable
        ? m_entries[std::size_t(m_current)].widget
        : nullptr;
    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
        if (!editing)
            return false;
        QCoreApplication::sendEvent(editing, event);
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyAction action = actionOf(key);
    if (action == KeyAction::None)
        return false;
    if (action == KeyAction::Forward) {
        // Both events of a key are forwarded, and as the same object, so the entry's own
        // acceptance of a ShortcutOverride is what Qt sees.
        QCoreApplication::sendEvent(editing, event);
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is the panel's: no shortcut of the window (Escape leaves it) takes it.
        event->accept();
        return true;
    }
    // Only KeyPress gets this far, so one press moves the highlight one step although two events
    // came for it.
    switch (action) {
    case KeyAction::Activate:
        activate();
        break;
    case KeyAction::Close:
        hide(); // the focus never left the anchor
        break;
    case KeyAction::Previous:
        setCurrent(nextOffered(m_current, -1));
        break;
    case KeyAction::Next:
        setCurrent(nextOffered(m_current, 1));
        break;
    case KeyAction::First:
        setCurrent(firstOffered());
        break;
    case KeyAction::Last:
        setCurrent(lastOffered());
        break;
    case KeyAction::Choose:
        if (m_current >= 0)
            choose(m_current);
        break;
    default:
        break;
    }
    return true;
}

// An editable entry that has the focus itself (clicked into): Enter chooses it, Escape
// closes the panel; both give the focus back to the anchor.
bool PickPanel::entryKey(QWidget* entry, QKeyEvent* key)
{
    const int k = key->key();
    const bool choosing = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (modifiersOf(key) != Qt::NoModifier || (!choosing && k != Qt::Key_Escape))
        return false;
    if (key->type() == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    // A free box has no value, so Enter in it writes nothing here and only closes the panel.
    for (const Entry& e : m_entries)
        if (e.widget == entry && choosing && !e.value.isEmpty())
            write(e.value);
    // Comes before hide(): hiding the widget that holds the focus would let Qt pass it on to
    // another widget.
    returnFocus();
    hide();
    return true;
}

void PickPanel::choose(int entry)
{
    const Entry& e = m_entries[std::size_t(entry)];
    if (!e.editable) {
        // The cast holds because non-editable entries are made only by addValue(). The click runs
        // pick(), which writes the value and hides the panel.
        static_cast<QPushButton*>(e.widget)->click(); // exactly as a click
        return;
    }
    // A description is chosen as its double click chooses it; a free box has written
    // itself through already.
    if (!e.value.isEmpty())
        pick(e.value);
    else
        hide();
}

void PickPanel::returnFocus()
{
    if (m_anchor)
        m_anchor->setFocus(Qt::OtherFocusReason);
}

void PickPanel::hideEvent(QHideEvent* event)
{
    // Every hide(), from a pick, a key, the close button or a focus change, comes through here, so
    // the next showing starts without highlight or keys.
    m_active = false;
    setCurrent(-1);
    QFrame::hideEvent(event);
}

void PickPanel::focusMoved(QWidget* now)
{
    // A null widget means that nothing in the application has the focus, as when another program
    // comes to the front; the panel stays open then.
    if (!isVisible() || !now)
        return;
    if (now == m_anchor || (m_anchor && m_anchor->isAncestorOf(now)) || isAncestorOf(now))
        return;
    hide();
}

} // namespace memory
