// The field rules on what users type or paste: a judged edit never lets in a character the
// field's filter refuses (those of a stored value shown whole stay), keeps the limit, and
// always lets a deletion through; the checks on leaving a field say why they fail and
// rewrite a decimal only once.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "common/FieldRules.h"
#include "common/NumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace fuzzing {

using common::EditHint;
using common::EditOutcome;
using common::FieldCheck;
using common::KeyFilter;

namespace {

constexpr KeyFilter kFilters[]
    = {KeyFilter::Any, KeyFilter::Digits, KeyFilter::DigitsAndCapitals, KeyFilter::DigitsAndComma};
constexpr FieldCheck kChecks[]
    = {FieldCheck::None, FieldCheck::Telephone, FieldCheck::Postcode, FieldCheck::Nif, FieldCheck::Decimal};

// How many of each character the filter refuses a text holds.
QHash<QChar, int> refused(KeyFilter filter, const QString& text)
{
    QHash<QChar, int> out;
    for (const QChar c : text) {
        if (!common::accepts(filter, c))
            ++out[c];
    }
    return out;
}

bool allAccepted(KeyFilter filter, const QString& text)
{
    return std::all_of(text.begin(), text.end(), [filter](QChar c) { return common::accepts(filter, c); });
}

struct Edit {
    KeyFilter filter;
    int limit;
    QString before;
    QString after;
    int cursor;

    QString describe(const EditOutcome& out) const
    {
        return QStringLiteral("filter %1, limit %2, %3 -> %4, cursor %5: refused %6, text %7, cursor %8, hint %9")
            .arg(int(filter))
            .arg(limit)
            .arg(visible(before), visible(after))
            .arg(cursor)
            .arg(out.refused)
            .arg(visible(out.text))
            .arg(out.cursor)
            .arg(int(out.hint));
    }
};

// What holds of any edit, whatever the user did.
EditOutcome judgeAny(const Edit& e)
{
    const EditOutcome out = common::judgeEdit(e.filter, e.limit, e.before, e.after, e.cursor);
    const QString context = e.describe(out);
    FUZZ_EXPECT(out.cursor >= 0 && out.cursor <= out.text.size(), context);
    FUZZ_EXPECT((out.hint == EditHint::None) == common::hintText(out.hint, e.limit).isEmpty(), context);
    if (out.refused) {
        FUZZ_EXPECT(out.text == e.before, context);
        FUZZ_EXPECT(out.hint != EditHint::None, context);
    }
    // Nothing refused gets in: what is left of them was in the field already.
    const QHash<QChar, int> had = refused(e.filter, e.before);
    const QHash<QChar, int> has = refused(e.filter, out.text);
    for (auto it = has.begin(); it != has.end(); ++it)
        FUZZ_EXPECT(it.value() <= had.value(it.key()), context);
    if (e.limit > 0 && !out.refused)
        FUZZ_EXPECT(out.text.size() <= std::max<qsizetype>(e.limit, e.before.size()), context);
    // The text is what the user made of it, or a part cut out of that.
    if (!out.refused && out.text != e.after) {
        FUZZ_EXPECT(out.hint == EditHint::Limit && out.text.size() < e.after.size(), context);
        qsizetype prefix = 0;
        while (prefix < out.text.size() && out.text[prefix] == e.after[prefix])
            ++prefix;
        FUZZ_EXPECT(e.after.endsWith(QStringView(out.text).mid(prefix)), context);
    }
    return out;
}

// Inserting `inserted` at `at` over `removed` characters of the field's text, the cursor
// after the insertion: a key, a paste or a drop.
void checkInsertion(
    KeyFilter filter, int limit, const QString& before, qsizetype at, qsizetype removed, const QString& inserted)
{
    const QString after = before.left(at) + inserted + before.mid(at + removed);
    const Edit e{filter, limit, before, after, int(at + inserted.size())};
    const EditOutcome out = judgeAny(e);
    const QString context = e.describe(out);
    if (removed == 0 && !allAccepted(filter, inserted))
        FUZZ_EXPECT(out.refused, context); // refused whole, never filtered
    if (!allAccepted(filter, inserted) || removed != 0)
        return;
    // An accepted insertion is cut at the limit, keeping its start; a field already at or
    // past the limit, as loaded, takes nothing more.
    const qsizetype allowed = limit > 0 ? std::max<qsizetype>(limit, before.size()) : after.size();
    const qsizetype kept = std::max<qsizetype>(0, std::min(inserted.size(), allowed - before.size()));
    if (kept == 0 && !inserted.isEmpty()) {
        FUZZ_EXPECT(out.refused && out.hint == EditHint::Limit, context);
        return;
    }
    FUZZ_EXPECT(!out.refused, context);
    FUZZ_EXPECT(out.text == before.left(at) + inserted.left(kept) + before.mid(at), context);
    FUZZ_EXPECT(out.cursor == at + kept, context);
    FUZZ_EXPECT((out.hint == EditHint::Limit) == (kept < inserted.size()), context);
}

// Deleting is always accepted, whatever the field held.
void checkDeletion(KeyFilter filter, int limit, const QString& before, qsizetype at, qsizetype removed)
{
    const QString after = QString(before).remove(at, removed);
    const Edit e{filter, limit, before, after, int(at)};
    const EditOutcome out = judgeAny(e);
    FUZZ_EXPECT(!out.refused && out.text == after && out.cursor == at && out.hint == EditHint::None, e.describe(out));
}

void checkOnLeaving(const QString& text)
{
    for (const FieldCheck check : kChecks) {
        const common::CheckOutcome out = common::checkField(check, text);
        const QString context = QStringLiteral("check %1 of %2: ok %3, message %4, rewritten %5 (%6)")
                                    .arg(int(check))
                                    .arg(visible(text))
                                    .arg(out.ok)
                                    .arg(out.message, visible(out.rewrittenText))
                                    .arg(out.rewrite);
        FUZZ_EXPECT(out.ok == out.message.isEmpty() && out.ok == out.title.isEmpty(), context);
        if (text.isEmpty())
            FUZZ_EXPECT(out.ok && !out.rewrite, context);
        if (!out.rewrite)
            continue;
        FUZZ_EXPECT(check == FieldCheck::Decimal && out.rewrittenText != text, context);
        // Two decimals of the number read (the whole text read as a number, as the check
        // reads it), and a rewritten text is left as it is.
        const double value = common::parseNumber(text).value_or(common::valueOf(text));
        const double rewritten = common::valueOf(out.rewrittenText);
        FUZZ_EXPECT(std::isfinite(value) && std::fabs(rewritten - value) <= 0.005 + 1e-12 * std::fabs(value), context);
        FUZZ_EXPECT(!common::checkField(check, out.rewrittenText).rewrite, context);
    }
}

} // namespace

// The input: a line of numbers (filter, limit, position, length, cursor), the field's text
// on the next line, and the rest as what the user types, pastes or makes of the text.
void checkFieldRules(QByteArrayView input)
{
    FuzzInput in(input);
    const auto [filterIndex, limitNumber, position, length, cursor] = FuzzInput::numbers<5>(in.line());
    const QString before = in.textLine();
    const QString typed = QString::fromUtf8(in.rest());

    const KeyFilter filter = kFilters[std::abs(filterIndex) % 4];
    const int limit = std::abs(limitNumber) % 100;
    const qsizetype at = std::abs(position) % (before.size() + 1);
    const qsizetype removed = std::abs(length) % (before.size() - at + 1);

    checkInsertion(filter, limit, before, at, removed, typed);
    checkInsertion(filter, limit, before, at, 0, typed);
    checkDeletion(filter, limit, before, at, removed);
    // The rest taken as the whole text after an edit, the cursor anywhere.
    judgeAny({filter, limit, before, typed, cursor});

    checkOnLeaving(before);
    checkOnLeaving(typed);
}

} // namespace fuzzing
