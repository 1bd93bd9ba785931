#include "TextBox.h"

#include "EntryHint.h"

#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace ui_common {

TextBox::TextBox(common::BoxLines lines, QWidget* parent)
    : QPlainTextEdit(parent), m_lines(lines), m_hint(new EntryHint(this))
{
    setTabChangesFocus(true);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || (event->key() == Qt::Key_J && event->modifiers() == Qt::ControlModifier);
    if (enter && m_lines == common::BoxLines::OneParagraph) {
        event->accept();
        return;
    }
    // The box types a key's text when it starts with a printable character or a tab (with
    // Control too); Enter and the editing keys carry control characters the box does not type.
    const QString text = event->text();
    if (!enter && !text.isEmpty() && !isReadOnly() && (text.front().isPrint() || text.front() == u'\t')) {
        const common::BoxInsertion judged = common::judgeBoxInsertion(m_lines, text, m_characters);
        if (judged.refused || judged.hint == common::EditHint::Department) {
            if (!judged.refused)
                insertPlainText(judged.text);
            showHint(judged);
            event->accept();
            return;
        }
    }
    m_hint->hide();
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    const common::BoxInsertion judged = common::judgeBoxInsertion(m_lines, source->text(), m_characters);
    if (judged.refused) {
        showHint(judged);
        return;
    }
    if (judged.hint == common::EditHint::Department)
        showHint(judged);
    else
        m_hint->hide();
    insertPlainText(judged.text);
    ensureCursorVisible();
}

void TextBox::showHint(const common::BoxInsertion& judged)
{
    common::EditOutcome outcome;
    outcome.hint = judged.hint;
    outcome.replaced = judged.replaced;
    m_hint->show(common::hintText(outcome, 0));
}

} // namespace ui_common
