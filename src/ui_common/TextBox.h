#pragma once

#include "common/FieldRules.h"

#include <QPlainTextEdit>

namespace ui_common {

class EntryHint;

// A box of several lines of plain text that takes no control character but line breaks,
// typed, pasted or dropped: a pasted or dropped text with one is refused whole, and the
// box says why in a hint beside it (as a one-line field's, found by entryHintLabel). Tab moves
// to the next field. In a box of one paragraph Enter types nothing and pasted line breaks
// become blanks. Text the program puts there (a stored value) is shown whole.
class TextBox : public QPlainTextEdit {
public:
    explicit TextBox(common::BoxLines lines, QWidget* parent = nullptr);

    // A box whose text goes into the expediente keeps only what the Industry department
    // reads: the rest is replaced as it is typed or pasted, and the hint says by what.
    void setCharacters(common::Characters characters) { m_characters = characters; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showHint(const common::BoxInsertion& judged);

    common::BoxLines m_lines;
    common::Characters m_characters = common::Characters::Any;
    EntryHint* m_hint;
};

} // namespace ui_common
