#include "EditFilter.h"

#include "EntryHint.h"
#include "common/FieldRules.h"
#include "common/IdentityCodes.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <utility>

namespace ui_common {

namespace {

using common::EditHint;

constexpr char kFilterName[] = "filtroEntrada";

class EditFilter final : public QObject {
public:
    EditFilter(QLineEdit* edit, common::KeyFilter filter, int limit, common::Characters characters)
        : QObject(edit), m_edit(edit), m_filter(filter), m_limit(limit), m_characters(characters),
          m_before(edit->text()), m_hint(new EntryHint(edit))
    {
        setObjectName(QString::fromLatin1(kFilterName));
        // textEdited comes before the textChanged, cursorPositionChanged and selectionChanged
        // of the same edit, so what these remember still describes the field before it.
        connect(edit, &QLineEdit::textEdited, this, &EditFilter::edited);
        // Qt announces the unfiltered change after the filtered one: read the field itself.
        // A text the program sets is a new text: what a hint said of the old one is gone.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            m_before = m_edit->text();
            if (m_inEdit)
                return;
            if (std::exchange(m_userEdited, false))
                return;
            if (m_stay != Stay::Moment)
                hideHint();
        });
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
                    showHint(outcome);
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
        return common::judgeEdit(m_filter, m_limit, before, after, at + int(inserted.size()), m_characters);
    }

    void edited(const QString& text)
    {
        const bool inEdit = std::exchange(m_inEdit, true);
        const bool removed = text.size() < m_before.size() || m_selectionLength > 0;
        const common::EditOutcome outcome
            = common::judgeEdit(m_filter, m_limit, m_before, text, m_edit->cursorPosition(), m_characters);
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
        m_inEdit = inEdit;
        m_userEdited = true;
        if (outcome.hint != EditHint::None)
            showHint(outcome);
        else if (m_stay == Stay::Moment || m_stay == Stay::UntilEdited || removed)
            hideHint(); // a hint on what follows goes when the user corrects the text
    }

    void rememberSelection()
    {
        m_cursor = m_edit->cursorPosition();
        m_selectionStart = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_cursor;
        m_selectionLength = m_edit->hasSelectedText() ? int(m_edit->selectedText().size()) : 0;
    }

public:
    // How long the hint shown stays: a moment; until the next edit (a check's finding);
    // until the text is corrected (a refused key that changes what follows).
    enum class Stay { Moment, UntilEdited, UntilCorrected };

    void showHint(const QString& text, Stay stay, bool aWhile = false)
    {
        m_stay = stay;
        m_hint->show(text,
            stay == Stay::Moment ? EntryHint::Stay::Moment
                : aWhile         ? EntryHint::Stay::AWhile
                                 : EntryHint::Stay::Lasting);
    }

    void hideHint()
    {
        m_stay = Stay::Moment;
        m_hint->hide();
    }

    QString shownHint() const { return m_hint->isShown() ? labelText() : QString(); }

private:
    QString labelText() const
    {
        const QLabel* label = entryHintLabel(m_edit);
        return label ? label->text() : QString();
    }

    void showHint(const common::EditOutcome& outcome)
    {
        // A lasting hint is not covered by a passing one: the problem it names is still there.
        if (!outcome.lasting && m_stay != Stay::Moment && m_hint->isLasting())
            return;
        showHint(common::hintText(outcome, m_limit), outcome.lasting ? Stay::UntilCorrected : Stay::Moment);
    }

    QLineEdit* m_edit;
    common::KeyFilter m_filter;
    int m_limit;
    common::Characters m_characters;
    Stay m_stay = Stay::Moment;
    bool m_inEdit = false; // judging an edit of the user's
    bool m_userEdited = false; // the next textChanged announces an edit of the user's
    QString m_before; // the field's text before the edit being announced
    int m_cursor = 0; // and its cursor and selection
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    EntryHint* m_hint;
};

EditFilter* filterOf(const QLineEdit* edit)
{
    return edit ? edit->findChild<EditFilter*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit, common::Characters characters)
{
    new EditFilter(edit, filter, limit, characters);
}

void showFieldHint(QLineEdit* edit, const QString& text, FindingStay stay)
{
    if (EditFilter* filter = filterOf(edit))
        filter->showHint(text, EditFilter::Stay::UntilEdited, stay == FindingStay::AWhile);
}

void clearFieldHint(QLineEdit* edit)
{
    if (EditFilter* filter = filterOf(edit))
        filter->hideHint();
}

QString shownFieldHint(const QLineEdit* edit)
{
    const EditFilter* filter = filterOf(edit);
    return filter ? filter->shownHint() : QString();
}

void showNifLetter(QLineEdit* digits, QLabel* letter)
{
    const QString text = digits->text();
    const QString found = common::identity::nifLetter(text.toLongLong());
    letter->setText(found);
    if (!text.isEmpty() && found.isEmpty())
        showFieldHint(digits, QStringLiteral("No se puede calcular la letra con un DNI incorrecto"));
}

} // namespace ui_common
