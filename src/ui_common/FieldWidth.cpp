#include "FieldWidth.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

namespace ui_common {

QChar widestCharacter(common::KeyFilter filter)
{
    switch (filter) {
    case common::KeyFilter::Digits:
    case common::KeyFilter::DigitsAndComma:
    case common::KeyFilter::Money:
        return u'0';
    case common::KeyFilter::Any:
    case common::KeyFilter::DigitsAndCapitals:
        break;
    }
    return u'W';
}

int fieldWidthFor(const QLineEdit* edit, int count, QChar sample)
{
    // As QLineEdit measures its own size hint: the text, the cursor's margin on each side,
    // the text and content margins and one pixel for the cursor, then the style's frame
    // around them.
    const QFontMetrics metrics = edit->fontMetrics();
    const QMargins text = edit->textMargins();
    const QMargins content = edit->contentsMargins();
    const int cursorMargin = 2;
    const int inner = metrics.horizontalAdvance(QString(count, sample)) + 2 * cursorMargin + text.left() + text.right()
        + content.left() + content.right() + 1;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize outer
        = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, metrics.height()), edit);
    return outer.width();
}

void fitToLimit(QLineEdit* edit, int limit, QChar sample)
{
    if (!edit || limit <= 0)
        return;
    if (limit > kMostCharacters) {
        edit->setMinimumWidth(fieldWidthFor(edit, kFreeTextCharacters, sample));
        edit->setMaximumWidth(QWIDGETSIZE_MAX);
        edit->setSizePolicy(QSizePolicy::Expanding, edit->sizePolicy().verticalPolicy());
        return;
    }
    edit->setFixedWidth(fieldWidthFor(edit, std::max(limit, kFewestCharacters), sample));
}

namespace {

class ColumnStretcher final : public QObject {
public:
    explicit ColumnStretcher(QTableView* table) : QObject(table), m_table(table)
    {
        const int columns = table->model() ? table->model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c)
            m_least.push_back(table->columnWidth(c));
        table->viewport()->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_table->viewport())
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        int total = 0;
        int last = -1;
        for (int c = 0; c < int(m_least.size()); ++c)
            if (!m_table->isColumnHidden(c)) {
                total += m_least[std::size_t(c)];
                last = c;
            }
        if (total <= 0)
            return;
        const int room = std::max(0, m_table->viewport()->width() - total);
        int given = 0;
        for (int c = 0; c < int(m_least.size()); ++c) {
            if (m_table->isColumnHidden(c))
                continue;
            const int least = m_least[std::size_t(c)];
            const int share = c == last ? room - given : int(qint64(room) * least / total);
            given += share;
            m_table->setColumnWidth(c, least + share);
        }
    }

    QTableView* m_table;
    std::vector<int> m_least;
};

} // namespace

void stretchColumnsToWidth(QTableView* table)
{
    if (table)
        new ColumnStretcher(table);
}

} // namespace ui_common
