// The reader of the help documents: any bytes are read without harm, and what it makes of
// them, written back as RTF with the same text and formats, reads again as the same
// document.
#include "FuzzCheck.h"

#include "app/RtfReader.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace fuzzing {

namespace {

// Pixels at 96 dpi back to twips, the reader's unit for indents and spacing.
int twips(qreal pixels)
{
    // One pixel is 15 twips, so 48 pixels give 720. Rounding to the nearest matters: a margin held
    // as 47.9999 would be cut to 719 by a plain cast, and the two readings would seem to differ.
    return int(std::lround(pixels * 20.0 * 72.0 / 96.0));
}

// The first block of a document the reader put nothing in keeps Qt's own format.
bool untouched(const QTextBlock& block)
{
    return !block.blockFormat().hasProperty(QTextFormat::BlockAlignment);
}

QString describeChars(const QTextCharFormat& f)
{
    return QStringLiteral("w%1 i%2 u%3 %4pt")
        .arg(f.fontWeight())
        .arg(f.fontItalic())
        .arg(f.fontUnderline())
        .arg(f.fontPointSize());
}

// The text that two readings are compared by: whatever is left out here can change between them
// unnoticed. Lengths go in as whole twips, so floating-point noise in the pixels does not count as
// a difference.
QString describeBlock(const QTextBlock& block)
{
    if (untouched(block))
        return QStringLiteral("untouched ") + visible(block.text());
    const QTextBlockFormat f = block.blockFormat();
    QString out = QStringLiteral("align %1, li %2 ri %3 fi %4 sb %5 sa %6, tabs")
                      .arg(int(f.alignment()))
                      .arg(twips(f.leftMargin()))
                      .arg(twips(f.rightMargin()))
                      .arg(twips(f.textIndent()))
                      .arg(twips(f.topMargin()))
                      .arg(twips(f.bottomMargin()));
    for (const QTextOption::Tab& tab : f.tabPositions())
        out += QStringLiteral(" %1/%2").arg(twips(tab.position)).arg(int(tab.type));
    // An empty paragraph has no fragments, so its character format shows up only through the
    // block's own.
    out += QStringLiteral(", chars ") + describeChars(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        out += QStringLiteral("\n    ") + visible(it.fragment().text()) + u' '
            + describeChars(it.fragment().charFormat());
    return out;
}

QStringList describe(const QTextDocument& document)
{
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        out << describeBlock(b);
    return out;
}

QByteArray charWords(const QTextCharFormat& f)
{
    // \plain resets the character properties, so only those that are on need a word after it.
    QByteArray out = "\\plain";
    if (f.fontWeight() >= QFont::Bold)
        out += "\\b";
    if (f.fontItalic())
        out += "\\i";
    if (f.fontUnderline())
        out += "\\ul";
    // \fs counts half points: 10.5 pt is written as \fs21. The space ends the control word;
    // without it a run starting with "7" would turn \fs21 into \fs217.
    return out + "\\fs" + QByteArray::number(std::lround(f.fontPointSize() * 2)) + ' ';
}

QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += '\\' + QByteArray(1, char(u));
        else if (u == u'\t')
            out += "\\tab ";
        else if (u == QChar::LineSeparator)
            out += "\\line ";
        else if (u >= 0x20 && u < 0x7F)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(int(u)) + '?';
    }
    return out;
}

// The document as RTF: each block a paragraph with its properties, each run of text a
// group with its character properties.
QByteArray written(const QTextDocument& document)
{
    QByteArray out = "{\\rtf1\\ansi\\uc1 ";
    // Written without \pard or \par, since paragraph properties would give the block a format on
    // the second reading, and it would no longer be described as untouched.
    if (document.blockCount() == 1 && untouched(document.begin()))
        return out + escaped(document.begin().text()) + '}';
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out += "\\pard";
        // The mask drops the vertical flags, which would otherwise keep a combined value from
        // matching a case. Left, or no horizontal flag at all, falls to \ql.
        switch (f.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignHCenter:
            out += "\\qc";
            break;
        case Qt::AlignRight:
            out += "\\qr";
            break;
        case Qt::AlignJustify:
            out += "\\qj";
            break;
        default:
            out += "\\ql";
            break;
        }
        out += "\\li" + QByteArray::number(twips(f.leftMargin())) + "\\ri" + QByteArray::number(twips(f.rightMargin()))
            + "\\fi" + QByteArray::number(twips(f.textIndent())) + "\\sb" + QByteArray::number(twips(f.topMargin()))
            + "\\sa" + QByteArray::number(twips(f.bottomMargin())) + '\n';
        // Here \par has to stand inside the braces: the closing brace restores the earlier
        // character properties, so a \par after it would end the paragraph without the ones just
        // set.
        if (b.text().isEmpty()) {
            // An empty paragraph keeps the character properties it was made with.
            out += '{' + charWords(b.charFormat()) + "\\par}\n";
            continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out += '{' + charWords(it.fragment().charFormat()) + escaped(it.fragment().text()) + "}";
        out += "\\par\n";
    }
    return out + '}';
}

} // namespace

void checkRtf(QByteArrayView input)
{
    QTextDocument document;
    // A refused input must leave the document empty, not half filled.
    if (!app::readRtf(input.toByteArray(), document)) {
        FUZZ_EXPECT(document.isEmpty(), QString());
        return;
    }
    const QStringList read = describe(document);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        FUZZ_EXPECT(std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 || c == u'\t'; }),
            visible(text));
    }

    // The first reading is the reference, not the input: damaged bytes may be read in any way, but
    // what came out of them has to survive being written and read once more.
    const QByteArray rtf = written(document);
    QTextDocument again;
    FUZZ_EXPECT(app::readRtf(rtf, again), QString::fromLatin1(rtf));
    const QStringList reread = describe(again);
    FUZZ_EXPECT(reread == read,
        QStringLiteral("read:\n  %1\nwritten:\n%2\nread again:\n  %3")
            .arg(read.join(QStringLiteral("\n  ")), QString::fromLatin1(rtf), reread.join(QStringLiteral("\n  "))));
}

} // namespace fuzzing
