#include "EditFilter.h"

#include "FieldRules.h"

#include <QLineEdit>

#include <memory>

namespace records {

void installEditFilter(QLineEdit* edit, KeyFilter filter, int limit)
{
    auto previous = std::make_shared<QString>(edit->text());
    // An edit is announced before the change, so `previous` still holds the text before it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, filter, limit, previous](const QString& text) {
        int cursor = edit->cursorPosition();
        const QString filtered = filteredEdit(filter, limit, *previous, text, cursor);
        if (filtered != text) {
            edit->setText(filtered);
            edit->setCursorPosition(cursor);
        }
    });
    // Qt announces the unfiltered change after the filtered one: read the field itself.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, previous] { *previous = edit->text(); });
}

} // namespace records
