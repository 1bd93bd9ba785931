#include "EditFilter.h"

#include "common/FieldRules.h"

#include <QLineEdit>

#include <memory>

namespace ui_common {

void installEditFilter(QLineEdit* edit, common::KeyFilter filter, int limit)
{
    auto previous = std::make_shared<QString>(edit->text());
    // An edit is announced before the change, so `previous` still holds the text before it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, filter, limit, previous](const QString& text) {
        int cursor = edit->cursorPosition();
        const QString filtered = common::filteredEdit(filter, limit, *previous, text, cursor);
        if (filtered != text) {
            edit->setText(filtered);
            edit->setCursorPosition(cursor);
        }
    });
    // Qt announces the unfiltered change after the filtered one: read the field itself.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, previous] { *previous = edit->text(); });
}

} // namespace ui_common
