#include "EditFilter.h"

#include "EntryHint.h"
#include "common/FieldRules.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace ui_common {

namespace {

using common::EditHint;

class EditFilter final : public QObject {
public:
    EditFilter(QLineEdit* edit, common::KeyFilter filter, int limit)
        : QObject(edit), m_edit(edit), m_filter(filter), m_limit(limit), m_before(edit->text()),
          m_hint(new EntryHint(edit))
    {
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
        // A refused key or paste never reaches the field, which keeps its selection and its
        // undo steps; the other edits (context menu, drop) are judged once made.
        if (event->type() == QEvent::KeyPress) {
            if (const auto inserted = insertedBy(static_cast<QKeyEvent*>(event))) {
                const common::EditOutcome outcome = judge(*inserted);
                if (outcome.refused) {
                    showHint(outcome.hint);
                    return true;
                }
            }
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

    void showHint(EditHint hint) { m_hint->show(common::hintText(hint, m_limit)); }

    void hideHint() { m_hint->hide(); }

    QLineEdit* m_edit;
    common::KeyFilter m_filter;
    int m_limit;
    QString m_before; // the field's text before the edit being announced
    int m_cursor = 0; // and its cursor and selection
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    EntryHint* m_hint;
};

} // namespace

void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit)
{
    new EditFilter(edit, filter, limit);
}

} // namespace ui_common
