#include "EditFilter.h"

#include "common/FieldRules.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace ui_common {

namespace {

using common::EditHint;

constexpr int kHintMilliseconds = 2000;

class EditFilter final : public QObject {
public:
    EditFilter(QLineEdit* edit, common::KeyFilter filter, int limit)
        : QObject(edit), m_edit(edit), m_filter(filter), m_limit(limit), m_before(edit->text())
    {
        m_hideTimer.setSingleShot(true);
        m_hideTimer.setInterval(kHintMilliseconds);
        connect(&m_hideTimer, &QTimer::timeout, this, &EditFilter::hideHint);
        // textEdited comes before the textChanged, cursorPositionChanged and selectionChanged
        // of the same edit, so what these remember still describes the field before it.
        connect(edit, &QLineEdit::textEdited, this, &EditFilter::edited);
        // Qt announces the unfiltered change after the filtered one: read the field itself.
        connect(edit, &QLineEdit::textChanged, this, [this] { m_before = m_edit->text(); });
        connect(edit, &QLineEdit::cursorPositionChanged, this, &EditFilter::rememberSelection);
        connect(edit, &QLineEdit::selectionChanged, this, &EditFilter::rememberSelection);
        rememberSelection();
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A refused key or paste never reaches the field, which keeps its selection and
            // its undo steps; the other edits (context menu, drop) are judged once made.
            if (const auto inserted = insertedBy(static_cast<QKeyEvent*>(event))) {
                const common::EditOutcome outcome = judge(*inserted);
                if (outcome.refused) {
                    showHint(outcome.hint);
                    return true;
                }
            }
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hideHint();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The text a key would put into the field: its character, or the clipboard's text for
    // the paste keys.
    std::optional<QString> insertedBy(const QKeyEvent* key) const
    {
        if (m_edit->isReadOnly())
            return std::nullopt;
        if (key->matches(QKeySequence::Paste))
            return QGuiApplication::clipboard()->text();
        const QString text = key->text();
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // As the line edit decides: Control (alone or with Shift) makes a shortcut, not text.
        if (text.isEmpty() || !text.front().isPrint() || modifiers == Qt::ControlModifier
            || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            return std::nullopt;
        return text;
    }

    common::EditOutcome judge(const QString& inserted) const
    {
        const QString before = m_edit->text();
        QString after = before;
        int at = m_edit->cursorPosition();
        if (m_edit->hasSelectedText()) {
            at = m_edit->selectionStart();
            after.remove(at, m_edit->selectedText().size());
        }
        after.insert(at, inserted);
        return common::judgeEdit(m_filter, m_limit, before, after, at + int(inserted.size()));
    }

    void edited(const QString& text)
    {
        const common::EditOutcome outcome
            = common::judgeEdit(m_filter, m_limit, m_before, text, m_edit->cursorPosition());
        if (outcome.refused) {
            const int cursor = m_cursor;
            const int selectionStart = m_selectionStart;
            const int selectionLength = m_selectionLength;
            m_edit->setText(outcome.text);
            if (selectionLength > 0 && cursor == selectionStart)
                m_edit->setSelection(selectionStart + selectionLength, -selectionLength);
            else if (selectionLength > 0)
                m_edit->setSelection(selectionStart, selectionLength);
            else
                m_edit->setCursorPosition(cursor);
        } else if (outcome.text != text) {
            m_edit->setText(outcome.text);
            m_edit->setCursorPosition(outcome.cursor);
        }
        if (outcome.hint == EditHint::None)
            hideHint();
        else
            showHint(outcome.hint);
    }

    void rememberSelection()
    {
        m_cursor = m_edit->cursorPosition();
        m_selectionStart = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_cursor;
        m_selectionLength = m_edit->hasSelectedText() ? int(m_edit->selectedText().size()) : 0;
    }

    void showHint(EditHint hint)
    {
        if (!m_hint) {
            // A window of its own, as a tool tip is, so that no frame or grid cell clips it;
            // still the field's child, found by its name.
            m_hint = new QLabel(m_edit, Qt::ToolTip | Qt::FramelessWindowHint);
            m_hint->setObjectName(QString::fromLatin1(kEditHintName));
            m_hint->setAttribute(Qt::WA_ShowWithoutActivating);
            m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_hint->setPalette(QToolTip::palette());
            m_hint->setFont(QToolTip::font());
            m_hint->setForegroundRole(QPalette::ToolTipText);
            m_hint->setBackgroundRole(QPalette::ToolTipBase);
            m_hint->setAutoFillBackground(true);
            m_hint->setFrameStyle(QFrame::Box | QFrame::Plain);
            m_hint->setMargin(3);
        }
        m_hint->setText(common::hintText(hint, m_limit));
        m_hint->adjustSize();
        m_hideTimer.start();
        if (!m_edit->isVisible())
            return;
        // Below the field, or above it where the screen ends.
        QPoint at = m_edit->mapToGlobal(QPoint(0, m_edit->height() + 1));
        if (const QScreen* screen = m_edit->screen()) {
            const QRect room = screen->availableGeometry();
            if (at.y() + m_hint->height() > room.bottom())
                at.setY(m_edit->mapToGlobal(QPoint(0, 0)).y() - m_hint->height() - 1);
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_hint->width())));
        }
        m_hint->move(at);
        m_hint->show();
    }

    void hideHint()
    {
        m_hideTimer.stop();
        if (m_hint)
            m_hint->hide();
    }

    QLineEdit* m_edit;
    common::KeyFilter m_filter;
    int m_limit;
    QString m_before; // the field's text before the edit being announced
    int m_cursor = 0; // and its cursor and selection
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    QLabel* m_hint = nullptr;
    QTimer m_hideTimer;
};

} // namespace

void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit)
{
    new EditFilter(edit, filter, limit);
}

} // namespace ui_common
