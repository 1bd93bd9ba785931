#include "DepartmentText.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace common::department {

namespace {

// The Latin-1 characters ISO-8859-3 puts another character at.
constexpr char32_t kDifferingInLatin3[]
    = {0xA1, 0xA2, 0xA5, 0xA6, 0xA9, 0xAA, 0xAB, 0xAC, 0xAE, 0xAF, 0xB1, 0xB6, 0xB9, 0xBA, 0xBB, 0xBC, 0xBE, 0xBF, 0xC3,
        0xC5, 0xC6, 0xD0, 0xD5, 0xD8, 0xDD, 0xDE, 0xE3, 0xE5, 0xE6, 0xF0, 0xF5, 0xF8, 0xFD, 0xFE, 0xFF};

// What is written instead: for each character the department cannot read that a user may
// type or paste (from a word processor, mostly), the nearest text it can.
const std::pair<char32_t, const char*> kReplacements[] = {
    // Latin-1 characters ISO-8859-3 lacks.
    {0xA1, ""}, // ¡
    {0xA2, "c"}, // ¢
    {0xA5, "JPY"}, // ¥
    {0xA6, "|"}, // ¦
    {0xA9, "(C)"}, // ©
    {0xAA, ""}, // ª: "1ª" -> "1"
    {0xAB, "\""}, // «
    {0xAC, "-"}, // ¬
    {0xAE, "(R)"}, // ®
    {0xAF, "-"}, // ¯
    {0xB1, "+/-"}, // ±
    {0xB6, ""}, // ¶
    {0xB9, "1"}, // ¹
    {0xBA, ""}, // º: "3º" -> "3"
    {0xBB, "\""}, // »
    {0xBC, "1/4"}, // ¼
    {0xBE, "3/4"}, // ¾
    {0xBF, ""}, // ¿
    {0xC3, "A"}, // Ã
    {0xC5, "A"}, // Å
    {0xC6, "AE"}, // Æ
    {0xD0, "D"}, // Ð
    {0xD5, "O"}, // Õ
    {0xD8, "O"}, // Ø
    {0xDD, "Y"}, // Ý
    {0xDE, "TH"}, // Þ
    {0xE3, "a"}, // ã
    {0xE5, "a"}, // å
    {0xE6, "ae"}, // æ
    {0xF0, "d"}, // ð
    {0xF5, "o"}, // õ
    {0xF8, "o"}, // ø
    {0xFD, "y"}, // ý
    {0xFE, "th"}, // þ
    {0xFF, "y"}, // ÿ
    // Typography of word processors, a kind to a line.
    // clang-format off
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"}, {0x2212, "-"},
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x2032, "'"}, {0x2039, "'"}, {0x203A, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2033, "\""},
    {0x2026, "..."}, {0x2022, "-"},
    {0x2002, " "}, {0x2003, " "}, {0x2007, " "}, {0x2009, " "}, {0x200A, " "}, {0x202F, " "},
    {0x20AC, "EUR"}, // €
    {0x2122, "TM"}, {0x2030, " por mil"},
    {0x0152, "OE"}, {0x0153, "oe"}, {0x0141, "L"}, {0x0142, "l"}, {0x0110, "D"}, {0x0111, "d"},
    // clang-format on
};

} // namespace

bool reads(char32_t c)
{
    if (c < 0x80)
        return true;
    if (c < 0xA0 || c > 0xFF)
        return false;
    return std::find(std::begin(kDifferingInLatin3), std::end(kDifferingInLatin3), c) == std::end(kDifferingInLatin3);
}

bool reads(QChar c)
{
    return !c.isSurrogate() && reads(char32_t(c.unicode()));
}

QString replacement(char32_t c)
{
    if (reads(c))
        return QString::fromUcs4(&c, 1);
    for (const auto& [character, by] : kReplacements)
        if (character == c)
            return QString::fromUtf8(by);
    // A letter with a mark the code page lacks ("č", "ł"): the letter alone, when the
    // department reads it.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString base;
    for (const QChar d : decomposed)
        if (d.category() != QChar::Mark_NonSpacing)
            base += d;
    if (!base.isEmpty() && std::all_of(base.begin(), base.end(), [](QChar d) { return reads(d); }))
        return base;
    return {};
}

QString readableText(const QString& text, std::vector<Replacement>* replaced)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (reads(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        const QString by = replacement(c);
        out += by;
        if (replaced) {
            Replacement r{QString::fromUcs4(&c, 1), by};
            if (std::find(replaced->begin(), replaced->end(), r) == replaced->end())
                replaced->push_back(r);
        }
    }
    return out;
}

std::optional<QString> firstUnreadable(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!reads(c))
            return QString::fromUcs4(&c, 1);
    return std::nullopt;
}

QString describe(const std::vector<Replacement>& replaced)
{
    QStringList parts;
    for (const Replacement& r : replaced)
        parts << (r.by.isEmpty() ? QStringLiteral("«%1» quitado").arg(r.character)
                                 : QStringLiteral("«%1» por «%2»").arg(r.character, r.by));
    return parts.join(QStringLiteral("; "));
}

} // namespace common::department
