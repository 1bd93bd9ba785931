/*
 * Feeds small RTF texts to the reader and inspects the document it builds: its characters, runs of
 * character format, blocks and block formats. The fixture keeps one document and offers views of
 * it as lists of strings, so that a table of cases can hold the input beside the expected result.
 * The later parts cover long paragraphs split into several blocks, groups that are not shown,
 * broken input and files. Reading replaces what the document held, and refused input leaves it
 * empty, so one document can be read into repeatedly.
 */
#include "app/RtfReader.h"
#include "support/QtPrint.h"

#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A document read from RTF, and ways to look at what the reader built.
class RtfReaderTest : public ::testing::Test {
protected:
    // The result tells whether the input was accepted as RTF at all. Damage after the header does
    // not make it false.
    bool read(const QByteArray& rtf) { return app::readRtf(rtf, m_document); }

    QString plain() const { return m_document.toPlainText(); }

    // The text of every block, in order.
    QStringList blocks() const
    {
        QStringList texts;
        for (QTextBlock b = m_document.begin(); b != m_document.end(); b = b.next())
            texts << b.text();
        return texts;
    }

    QTextBlockFormat blockFormat(int index) const { return m_document.findBlockByNumber(index).blockFormat(); }

    // Every run of text with one character format, as "text|flags size": flags are b, i
    // and u for bold, italic and underline, the size is in points.
    QStringList runs() const
    {
        // Fragments are Qt's own division of a block: neighbouring text of equal format lies in
        // one fragment. The list therefore also shows whether the reader split a run needlessly.
        QStringList out;
        for (QTextBlock b = m_document.begin(); b != m_document.end(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat c = f.charFormat();
                QString flags;
                // Any weight from bold upwards counts as bold.
                if (c.fontWeight() >= QFont::Bold)
                    flags += 'b';
                if (c.fontItalic())
                    flags += 'i';
                if (c.fontUnderline())
                    flags += 'u';
                // There is no blank between flags and size: bold italic "b" at 12 points gives
                // "b|bi12", and plain text at 18.5 points gives "c|18.5".
                out << f.text() + '|' + flags + QString::number(c.fontPointSize());
            }
        }
        return out;
    }

    QTextDocument m_document;
};

// ---- Text and characters ---------------------------------------------------------------

TEST_F(RtfReaderTest, AccentsAndUnicodeReadBackAsTheirCharacters)
{
    ASSERT_TRUE(read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
                     "\\f0\\fs20 Cami\\'f3n: \\'e1\\'f1\\'d3 \\'80 \\u8364? fin}"));
    EXPECT_EQ(plain(), QStringLiteral("Camión: áñÓ € € fin"));
}

TEST_F(RtfReaderTest, HexCharactersFollowWindows1252IncludingItsUpperControlRange)
{
    // Every assigned byte from 0x80 to 0x9F, and Latin-1 on either side of them.
    QByteArray rtf = "{\\rtf1 \\'7e";
    // The five bytes left out have no character in Windows-1252. The other 27 of the 32 are
    // written as hex escapes, such as \'80 for the euro sign.
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
            continue;
        rtf += "\\'" + QByteArray::number(byte, 16);
    }
    rtf += "\\'a0\\'A1\\'ff}";
    ASSERT_TRUE(read(rtf));
    // The raw text is compared because the plain text would turn the no-break space into an
    // ordinary one.
    EXPECT_EQ(m_document.toRawText(), QStringLiteral("~€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\u00A0¡ÿ"));
}

struct TextCase {
    const char* name;
    const char* rtf;
    // In raw text a paragraph end is U+2029 and a no-break space stays as it is, so the cases can
    // tell them apart from a newline and a blank.
    const char16_t* text; // the document's raw text
};

class RtfTextTest : public RtfReaderTest, public ::testing::WithParamInterface<TextCase> { };

TEST_P(RtfTextTest, ReadsTheText)
{
    ASSERT_TRUE(read(GetParam().rtf));
    EXPECT_EQ(m_document.toRawText(), QString::fromUtf16(GetParam().text));
}

const TextCase kTextCases[] = {
    {"EscapedSymbols", "{\\rtf1 a\\\\b\\{c\\}d}", u"a\\b{c}d"},
    {"NonBreakingSpaceAndHyphenOptionalHyphenIgnored", "{\\rtf1 a\\~b\\_c op\\-cional}", u"a\u00A0b\u2011c opcional"},
    {"LineEndsInTheSourceAreNotText", "{\\rtf1 uno\r\ndos\ntres\r}", u"unodostres"},
    {"OneSpaceEndsAControlWordTheNextIsText", "{\\rtf1\\b  dos}", u" dos"},
    {"ANonLetterEndsAControlWord", "{\\rtf1\\b0x\\i-y\\fs20;z}", u"x-y;z"},
    {"HexCharacterKeepsTheSpaceAfterIt", "{\\rtf1 \\'e9 t\\'e9}", u"é té"},
    {"SourceBytesAboveAsciiAreWindows1252", "{\\rtf1 caf\xe9 \x93x\x94}", u"café “x”"},
    {"UnknownControlWordsShowNothing", "{\\rtf1 a\\foo b\\bar12 c\\baz-3 d}", u"abcd"},
    {"TabsAndTypographicCharacters",
        "{\\rtf1 a\\tab b\\emdash\\endash\\bullet\\lquote x\\rquote\\ldblquote y\\rdblquote}", u"a\tb—–•‘x’“y”"},
    {"UnicodeSkipsOneFallbackByDefault", "{\\rtf1 \\u241?and\\u250 u}", u"ñandú"},
    {"NegativeUnicodeIsSixteenBitsUnsigned", "{\\rtf1 \\u-255?\\u-4064?}", u"\uFF01\uF020"},
    {"UnicodeWithoutFallback", "{\\rtf1\\uc0\\u241 n}", u"ñn"},
    {"UnicodeSkipsSeveralFallbacks", "{\\rtf1\\uc2\\u8364 EU!}", u"€!"},
    {"HexFallbacksCountAsOneCharacterEach", "{\\rtf1\\uc2\\u8364\\'80\\'80x}", u"€x"},
    {"AControlWordFallbackCountsAsOne", "{\\rtf1\\u233\\'e9 x\\u233\\emdash y}", u"é xéy"},
    {"FallbackCountIsScopedByTheGroup", "{\\rtf1{\\uc2\\u241 xx}\\u241 yz}", u"ññz"},
    {"ABraceEndsTheFallback", "{\\rtf1 {\\uc3\\u241 a}bcd}", u"ñbcd"},
    {"SurrogatePairsMakeOneCharacter", "{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
    {"BackslashNewlineIsAParagraph", "{\\rtf1 a\\\nb}", u"a\u2029b"},
    {"SectionAndPageBreaksEndParagraphs", "{\\rtf1 a\\sect b\\page c}", u"a\u2029b\u2029c"},
};

// The case name becomes part of the test name, so it must be unique in its table and consist of
// letters and digits, without blanks.
INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfTextTest, ::testing::ValuesIn(kTextCases), [](const auto& info) { return std::string(info.param.name); });

// ---- Character formats -----------------------------------------------------------------

struct StyleCase {
    const char* name;
    const char* rtf;
    // The expected runs in the form that runs() gives, in document order.
    QStringList runs;
};

class RtfStyleTest : public RtfReaderTest, public ::testing::WithParamInterface<StyleCase> { };

TEST_P(RtfStyleTest, FormatsLandOnTheirCharacters)
{
    ASSERT_TRUE(read(GetParam().rtf));
    // The whole list is compared, so a surplus run fails as well as a wrong format.
    EXPECT_EQ(runs(), GetParam().runs);
}

// Sizes are in half points: \fs37 is 18.5 points, and \fs24 is the default 12. A group restores
// the format it began with at its closing brace, even after \plain inside it. The case with \b0,
// \i0 and \fs24 sets what already holds and has an empty group, so the text must remain one run.
const StyleCase kStyleCases[] = {
    {"DefaultIsTwelvePointsPlain", "{\\rtf1 abc}", {"abc|12"}},
    {"BoldGroupEndsAtItsBrace", "{\\rtf1 a{\\b bc}d}", {"a|12", "bc|b12", "d|12"}},
    {"ItalicSwitchesOffWithZero", "{\\rtf1 \\i ab\\i0 c\\i1 d}", {"ab|i12", "c|12", "d|i12"}},
    {"UnderlineSwitchesOffWithZeroOrNone", "{\\rtf1 a\\ul b\\ulnone c\\ul d\\ul0 e}",
        {"a|12", "b|u12", "c|12", "d|u12", "e|12"}},
    {"SizeIsInHalfPoints", "{\\rtf1\\fs20 ab{\\fs37 c}d}", {"ab|10", "c|18.5", "d|10"}},
    {"NestedGroupsRestoreTheirParents", "{\\rtf1 {\\b a{\\i b{\\ul\\fs16 c}d}e}f}",
        {"a|b12", "b|bi12", "c|biu8", "d|bi12", "e|b12", "f|12"}},
    {"PlainResetsEverything", "{\\rtf1\\b\\i\\ul\\fs40 a\\plain b}", {"a|biu20", "b|12"}},
    {"PlainInsideAGroupIsUndoneAtItsEnd", "{\\rtf1\\b a{\\plain b}c}", {"a|b12", "b|12", "c|b12"}},
    {"SwitchesThatChangeNothingKeepOneRun", "{\\rtf1 a\\b0 b\\i0\\fs24 c{}d}", {"abcd|12"}},
    {"FormatsSpanParagraphs", "{\\rtf1\\b a\\par b\\b0 c}", {"a|b12", "b|b12", "c|12"}},
};

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfStyleTest, ::testing::ValuesIn(kStyleCases), [](const auto& info) { return std::string(info.param.name); });

// ---- Paragraphs ------------------------------------------------------------------------

TEST_F(RtfReaderTest, ParGivesSeparateBlocksWithoutAnEmptyFirstOrLast)
{
    // The last \par is followed just by a line end and the closing brace. It ends "tres" and must
    // not open a fourth, empty block.
    ASSERT_TRUE(read("{\\rtf1\\pard uno\\par dos\\par\ntres\\par\n}"));
    EXPECT_EQ(blocks(), QStringList({"uno", "dos", "tres"}));
}

TEST_F(RtfReaderTest, ConsecutiveParsKeepTheEmptyParagraphs)
{
    // Here the first \par ends a paragraph that has no text, and the doubled one leaves another
    // between "uno" and "dos".
    ASSERT_TRUE(read("{\\rtf1\\par uno\\par\\par dos}"));
    EXPECT_EQ(blocks(), QStringList({"", "uno", "", "dos"}));
}

TEST_F(RtfReaderTest, AnEmptyParagraphTakesTheSizeOfItsText)
{
    // So that a blank line in large type is as tall as its neighbours.
    ASSERT_TRUE(read("{\\rtf1\\fs40 a\\par\\par b}"));
    // Block 1 is the blank one. It has no fragment to carry a format, so the size is read from the
    // block's own character format: \fs40 is 20 points.
    EXPECT_EQ(m_document.findBlockByNumber(1).charFormat().fontPointSize(), 20);
}

TEST_F(RtfReaderTest, LineBreaksStayInsideTheBlock)
{
    ASSERT_TRUE(read("{\\rtf1 uno\\line dos\\par tres}"));
    // The break is the character U+2028 inside the text, so there are two blocks and not three.
    EXPECT_EQ(blocks(), QStringList({QStringLiteral("uno\u2028dos"), "tres"}));
}

struct AlignmentCase {
    const char* name;
    const char* rtf;
    std::vector<Qt::Alignment> alignments; // one per block
};

class RtfAlignmentTest : public RtfReaderTest, public ::testing::WithParamInterface<AlignmentCase> { };

TEST_P(RtfAlignmentTest, BlocksTakeTheirAlignment)
{
    ASSERT_TRUE(read(GetParam().rtf));
    const auto& expected = GetParam().alignments;
    // Fatal, since the loop below indexes blocks by the expected number.
    ASSERT_EQ(m_document.blockCount(), int(expected.size()));
    // The mask removes vertical flags, which do not matter here.
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(blockFormat(i).alignment() & Qt::AlignHorizontal_Mask, expected[i]) << "block " << i;
}

// A block takes the alignment in force when its paragraph ends, so in "a\qr\par b" the "a" is
// right-aligned although \qr comes after it. The value then carries over to "b", until \pard or
// the end of the enclosing group. In "{\qc a\par}b" the group ends after the first paragraph, so
// "b" is left-aligned again.
const AlignmentCase kAlignmentCases[] = {
    {"PardQcCentres", "{\\rtf1\\pard\\qc centrado\\par\\pard izquierda\\par}", {Qt::AlignHCenter, Qt::AlignLeft}},
    {"EachAlignment", "{\\rtf1\\qr a\\par\\qj b\\par\\qc c\\par\\ql d}",
        {Qt::AlignRight, Qt::AlignJustify, Qt::AlignHCenter, Qt::AlignLeft}},
    {"AlignmentLastsUntilPard", "{\\rtf1\\qc a\\par b\\par\\pard c}",
        {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft}},
    {"TheEndOfTheParagraphDecides", "{\\rtf1 a\\qr\\par b}", {Qt::AlignRight, Qt::AlignRight}},
    {"AGroupScopesParagraphProperties", "{\\rtf1{\\qc a\\par}b\\par}", {Qt::AlignHCenter, Qt::AlignLeft}},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfAlignmentTest, ::testing::ValuesIn(kAlignmentCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfReaderTest, IndentsAndSpacingAreTwipsAsPixelsAtNinetySixDpi)
{
    // 1440 twips are one inch, 96 pixels.
    ASSERT_TRUE(read("{\\rtf1\\li720\\ri1440\\fi-360\\sb240\\sa120 sangrado\\par\\pard normal}"));
    // One pixel is 1440 / 96 = 15 twips, so 720 gives 48, 1440 gives 96, -360 gives -24, 240 gives
    // 16 and 120 gives 8. A negative first-line indent stays negative.
    const QTextBlockFormat first = blockFormat(0);
    EXPECT_DOUBLE_EQ(first.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 96);
    EXPECT_DOUBLE_EQ(first.textIndent(), -24);
    EXPECT_DOUBLE_EQ(first.topMargin(), 16);
    EXPECT_DOUBLE_EQ(first.bottomMargin(), 8);
    // The \pard before the second paragraph clears the values. Without it they would carry over.
    const QTextBlockFormat second = blockFormat(1);
    EXPECT_DOUBLE_EQ(second.leftMargin(), 0);
    EXPECT_DOUBLE_EQ(second.textIndent(), 0);
    EXPECT_DOUBLE_EQ(second.topMargin(), 0);
    EXPECT_DOUBLE_EQ(second.bottomMargin(), 0);
}

// ---- Long paragraphs ---------------------------------------------------------------------

// A paragraph as RTF and as the text it shows: `head`, then `repeats` times a piece, then
// `tail`, each given as RTF and as text.
struct LongParagraph {
    QByteArray rtf;
    QString text;

    // Both forms are built side by side, so the expected text never depends on the reader. Pieces
    // may contain control words that have no counterpart in the text.
    LongParagraph(std::pair<QByteArray, QString> head, std::pair<QByteArray, QString> piece, int repeats,
        std::pair<QByteArray, QString> tail = {})
        : rtf("{\\rtf1\\ansi " + head.first), text(head.second)
    {
        for (int i = 0; i < repeats; ++i) {
            rtf += piece.first;
            text += piece.second;
        }
        // The closing \par ends the paragraph and adds nothing to the text. A caller that wants a
        // further paragraph has to take off the final brace.
        rtf += tail.first + "\\par}";
        text += tail.second;
    }
};

TEST_F(RtfReaderTest, ALongParagraphIsBuiltInPiecesThatKeepEveryCharacterInOrder)
{
    using app::kLongestPiece;
    using app::kParagraphPiece;
    // A single letter makes the length in characters equal to the number of repeats, so the limits
    // can be hit exactly.
    const std::pair<QByteArray, QString> x{"x", QStringLiteral("x")};
    const std::pair<QByteArray, QString> smile{"\\u-10179?\\u-8704?", QString::fromUtf8("\xF0\x9F\x98\x80")};
    struct Case {
        const char* what;
        LongParagraph paragraph;
        int pieces;
        bool atBlanks; // every piece but the last ends at a blank
    };
    // The words come to 24 * 500 = 12000 characters. In the surrogate case the leading "a" puts
    // the pairs at odd offsets, so a cut after an even number of units would fall inside one. Text
    // of exactly kLongestPiece stays whole, and one character more makes two pieces. A blank that
    // ends the text just where a cut is allowed must not leave an empty piece behind it.
    const Case cases[] = {
        {"words", {{}, {"Palabra {\\b larga} de prueba ", QStringLiteral("Palabra larga de prueba ")}, 500}, 6, true},
        {"no blank", {{}, {"abcdefghij", QStringLiteral("abcdefghij")}, 1000}, 3, false},
        {"surrogate pairs across the cut", {{"a", QStringLiteral("a")}, smile, 3000}, 2, false},
        {"just the longest", {{}, x, kLongestPiece}, 1, false},
        {"one more", {{}, x, kLongestPiece + 1}, 2, false},
        {"a blank ends it", {{}, x, kParagraphPiece, {" ", QStringLiteral(" ")}}, 1, false},
        {"and a short one", {{}, x, 10}, 1, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(read(c.paragraph.rtf)) << c.what;
        const QStringList pieces = blocks();
        EXPECT_EQ(pieces.size(), c.pieces) << c.what;
        // Joined without a separator: a cut may neither lose nor add a character, and the blank at
        // a cut stays with the piece before it.
        EXPECT_EQ(pieces.join(QString()), c.paragraph.text) << c.what;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString& piece = pieces[i];
            EXPECT_FALSE(piece.isEmpty()) << c.what << " " << i;
            EXPECT_LE(piece.size(), kLongestPiece) << c.what << " " << i;
            // A string that starts with a low surrogate has lost its first half to the piece
            // before.
            EXPECT_FALSE(piece.front().isLowSurrogate()) << c.what << " " << i; // no pair cut
            // The last piece is exempt because it holds whatever remains, which may be short and
            // need not end at a blank.
            if (c.atBlanks && i + 1 < pieces.size()) {
                EXPECT_TRUE(piece.endsWith(u' ')) << c.what << " " << i;
                // A blank is used for a cut only once the piece has reached kParagraphPiece, so
                // text with blanks is not cut into needlessly small blocks.
                EXPECT_GE(piece.size(), kParagraphPiece) << c.what << " " << i;
            }
        }
    }
}

TEST_F(RtfReaderTest, ThePiecesOfAParagraphShowAsOneAndTheNextParagraphStartsAfresh)
{
    // The indent and spacing are set at the start, the alignment only at the end.
    const LongParagraph longOne({"\\fi360\\sb240\\sa120 ", {}}, {"palabra ", {}}, 1000, {"\\qc", {}});
    // Removing the last character takes off the closing brace, so a second paragraph fits into the
    // same RTF group. The blank before "Segundo" ends the \par word and is not text.
    ASSERT_TRUE(read(longOne.rtf.chopped(1) + " Segundo p\\'e1rrafo corto.\\par}"));
    const int count = m_document.blockCount();
    ASSERT_EQ(count, 5); // 8000 characters in four pieces, and the short paragraph
    // Runs over the pieces of the long paragraph and leaves out the last block, which is the short
    // one.
    for (int i = 0; i + 1 < count; ++i) {
        const QTextBlockFormat piece = blockFormat(i);
        // The \qc comes after the whole text, when earlier pieces are already built, and still has
        // to reach them.
        EXPECT_EQ(piece.alignment(), Qt::AlignHCenter) << i;
        // The first-line indent and the space above belong to the first piece alone, or each cut
        // would look like a new paragraph. 360 twips are 24 pixels.
        EXPECT_DOUBLE_EQ(piece.textIndent(), i == 0 ? 24 : 0) << i;
        EXPECT_DOUBLE_EQ(piece.topMargin(), i == 0 ? 16 : 0) << i;
        // The space below goes to the last piece, block 3 of the five, for the same reason.
        EXPECT_DOUBLE_EQ(piece.bottomMargin(), i == count - 2 ? 8 : 0) << i;
    }
    EXPECT_EQ(blocks().back(), QStringLiteral("Segundo párrafo corto."));
    // No \pard stands between the two paragraphs, so the second takes over the properties as they
    // were set, not as they were divided among the pieces.
    const QTextBlockFormat next = blockFormat(count - 1);
    EXPECT_DOUBLE_EQ(next.textIndent(), 24);
    EXPECT_DOUBLE_EQ(next.topMargin(), 16);
    EXPECT_DOUBLE_EQ(next.bottomMargin(), 8);
}

TEST_F(RtfReaderTest, ALongDocumentKeepsEveryParagraphAndMergesRuns)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 5000; ++i)
        rtf += "P\\'e1rrafo {\\b n\\'fam.} " + QByteArray::number(i) + " de prueba.\\par\n";
    rtf += "}";
    ASSERT_TRUE(read(rtf));
    ASSERT_EQ(m_document.blockCount(), 5000);
    // A block deep in the document is checked by its number, which would be wrong if an earlier
    // paragraph had been lost or doubled.
    EXPECT_EQ(m_document.findBlockByNumber(4321).text(), QStringLiteral("Párrafo núm. 4321 de prueba."));
    int fragments = 0;
    for (auto it = m_document.findBlockByNumber(17).begin(); !it.atEnd(); ++it)
        ++fragments;
    // "Párrafo ", the bold "núm." and " 17 de prueba." make three. The hex escapes inside the
    // words must not start new fragments.
    EXPECT_EQ(fragments, 3);
}

// ---- Destinations that are not shown ---------------------------------------------------

struct SkipCase {
    // The visible text around a skipped group is part of the expectation, so skipping too much
    // fails like skipping too little.
    const char* name;
    const char* rtf;
    const char* text;
};

class RtfSkipTest : public RtfReaderTest, public ::testing::WithParamInterface<SkipCase> { };

TEST_P(RtfSkipTest, LeavesNoText)
{
    ASSERT_TRUE(read(GetParam().rtf));
    EXPECT_EQ(plain(), QString::fromUtf8(GetParam().text));
}

// Skipping follows nested groups to the matching brace. In the binary case \bin5 takes the five
// bytes "{}\}x" as data, so the braces among them do not count and the next one closes the group.
// Of a field, the starred instruction is dropped and the result shown. Paragraph ends inside a
// skipped group make no blocks, which is why "a" and "b" have a single break between them.
const SkipCase kSkipCases[] = {
    {"FontTable", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}Hola}", "Hola"},
    {"ColorTable", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Hola}", "Hola"},
    {"StyleSheet", "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b Titulo 1;}}Hola}", "Hola"},
    {"Info", "{\\rtf1{\\info{\\title Ayuda}{\\author Yo}}Hola}", "Hola"},
    {"StarredGroupsWithNestedGroups", "{\\rtf1{\\*\\generator Writer;}{\\*\\x{a}{b{c}}}Hola}", "Hola"},
    {"Picture", "{\\rtf1 Ho{\\pict\\pngblip\\picw10 89504e470d0a}la}", "Hola"},
    {"ObjectHeaderAndFooter", "{\\rtf1{\\object{\\*\\objdata 0102}}{\\header Cabecera}{\\footer P\\'e1gina}Hola}",
        "Hola"},
    {"BinaryDataWithBraces", "{\\rtf1 Ho{\\*\\blob\\bin5 {}\\}x}la}", "Hola"},
    {"HiddenText", "{\\rtf1 Ho{\\v oculto}la\\v  tampoco\\v0 !}", "Hola!"},
    {"FieldShowsItsResult", "{\\rtf1 Ver {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt el enlace}}.}",
        "Ver el enlace."},
    {"ParagraphsInsideASkippedGroup", "{\\rtf1 a{\\info\\par\\par}\\par b}", "a\nb"},
};

INSTANTIATE_TEST_SUITE_P(
    Rtf, RtfSkipTest, ::testing::ValuesIn(kSkipCases), [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfReaderTest, TextAfterASkippedGroupKeepsTheEnclosingFormat)
{
    // The \b0 stands inside the skipped group and must not reach the text after it. "a" and "b"
    // also have to join into one bold run.
    ASSERT_TRUE(read("{\\rtf1\\b a{\\fonttbl\\b0 x}b}"));
    EXPECT_EQ(runs(), QStringList({"ab|b12"}));
}

// ---- Input that is not RTF, or is broken -----------------------------------------------

class RtfNotRtfTest : public RtfReaderTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(RtfNotRtfTest, IsRefusedAndLeavesTheDocumentEmpty)
{
    // The old text is put in first, because a document that was empty from the start would pass
    // without the reader clearing it.
    m_document.setPlainText(QStringLiteral("anterior"));
    EXPECT_FALSE(read(GetParam()));
    EXPECT_TRUE(m_document.isEmpty());
}

// The opening must be a brace directly followed by the control word rtf in lower case. "{\rt" is
// too short, "{\rtfx" is another word, and a blank after the brace or text before it is refused
// too.
INSTANTIATE_TEST_SUITE_P(Rtf, RtfNotRtfTest,
    ::testing::Values("", "   ", "Hola", "rtf1 Hola}", "{\\rt", "{\\RTF1 x}", "{\\rtfx Hola}", "x{\\rtf1 Hola}",
        "{ \\rtf1 Hola}", "<html><body>Hola</body></html>"));

TEST_F(RtfReaderTest, LeadingWhitespaceIsAllowedAndTheOldContentIsReplaced)
{
    m_document.setPlainText(QStringLiteral("anterior"));
    // Blanks, line ends and tabs before the first brace are skipped, unlike a blank between the
    // brace and the header.
    ASSERT_TRUE(read(" \r\n\t{\\rtf1 nuevo}"));
    EXPECT_EQ(plain(), QStringLiteral("nuevo"));
    EXPECT_EQ(m_document.blockCount(), 1);
}

TEST_F(RtfReaderTest, ReadingIsNotAnEditToUndo)
{
    ASSERT_TRUE(read("{\\rtf1 uno\\par dos}"));
    // Undo must be switched on after reading, but with nothing on its stack, or a user could undo
    // the loading itself.
    EXPECT_TRUE(m_document.isUndoRedoEnabled());
    EXPECT_FALSE(m_document.isUndoAvailable());
}

struct BrokenCase {
    const char* name;
    // A byte array and not a C string, because one case contains a zero byte that would end a C
    // string.
    QByteArray rtf;
    const char* text;
};

class RtfBrokenTest : public RtfReaderTest, public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(RtfBrokenTest, ReadsWhatItCan)
{
    // Broken input is still accepted once the header has been recognised. The reader keeps the
    // text it can make out.
    ASSERT_TRUE(read(GetParam().rtf));
    EXPECT_EQ(plain(), QString::fromUtf8(GetParam().text));
}

QByteArray nested(int depth, const char* inner)
{
    // A depth of 2 around "x" gives "{{x}}". The groups are balanced, so text placed after them is
    // back in the enclosing group.
    return QByteArray(depth, '{') + inner + QByteArray(depth, '}');
}

const BrokenCase kBrokenCases[] = {
    {"OnlyTheHeader", "{\\rtf", ""},
    {"UnclosedGroups", "{\\rtf1 {\\b abc{\\i d", "abcd"},
    {"EndsInABackslash", "{\\rtf1 ab\\", "ab"},
    {"EndsInAHexEscape", "{\\rtf1 ab\\'", "ab"},
    {"HalfAHexEscape", "{\\rtf1 ab\\'4", "ab4"},
    {"HexEscapeWithoutHex", "{\\rtf1 ab\\'zz}", "abzz"},
    {"EndsInAUnicodeWord", "{\\rtf1 ab\\u", "ab"},
    {"EndsInAMinusSign", "{\\rtf1 ab\\u-", "ab"},
    {"OutOfRangeUnicode", "{\\rtf1 a\\u99999?b}", "ab"},
    {"HugeFallbackCount", "{\\rtf1\\uc99999999999\\u65 abcdefgh}", "A"},
    {"HugeParameters", "{\\rtf1\\fs99999999999999999999\\li-99999999999 a}", "a"},
    {"BinaryLongerThanTheData", "{\\rtf1 a\\bin999999 xyz", "a"},
    {"NegativeBinaryLength", "{\\rtf1 a\\bin-5 b}", "ab"},
    {"TextAfterTheDocumentIsIgnored", "{\\rtf1 a}b}}}{{c", "a"},
    {"NulAndControlBytes",
        QByteArray("{\\rtf1 a\0\x01\x1f"
                   "b}",
            13),
        "ab"},
    {"VeryDeepNesting", "{\\rtf1 " + nested(100000, "x") + "y}", "xy"},
    {"LongControlWord", "{\\rtf1 a\\" + QByteArray(100000, 'q') + " b}", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Rtf, RtfBrokenTest, ::testing::ValuesIn(kBrokenCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtfReaderTest, FormatsSetBeyondAVeryDeepNestingStillEndWithTheirGroups)
{
    // Bold is set in the innermost of 3000 groups. Were the state not restored at such depth, "y"
    // would be bold as well.
    ASSERT_TRUE(read("{\\rtf1 " + nested(3000, "\\b x") + "y}"));
    EXPECT_EQ(runs(), QStringList({"x|b12", "y|12"}));
}

TEST_F(RtfReaderTest, RandomTokenSoupNeverBreaksTheReader)
{
    static const char* const kPieces[] = {
        "{",
        "}",
        "\\",
        "\\'",
        "\\'e",
        "9",
        "-",
        " ",
        "\r\n",
        "\\u",
        "\\uc",
        "\\bin",
        "\\b",
        "\\par",
        "\\line",
        "\\*",
        "\\fonttbl",
        "\\fs",
        "\\qc",
        "\\pard",
        "\\plain",
        "x",
        "\xf1",
        "\\\\",
        "\\{",
        "\\~",
        "\\v",
    };
    // A fixed seed gives the same 500 inputs on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The multiplication is meant to overflow. For unsigned 32-bit numbers it wraps around in
        // a defined way.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped before the remainders are taken.
        return seed >> 8;
    };
    for (int round = 0; round < 500; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        // Lengths run from 0 to 199 pieces, so the bare header can occur too.
        const int length = int(next() % 200);
        for (int i = 0; i < length; ++i)
            rtf += kPieces[next() % std::size(kPieces)];
        // Each input begins with a complete header, so it must be accepted whatever follows. The
        // input is printed on failure.
        ASSERT_TRUE(read(rtf)) << rtf.toStdString();
        EXPECT_GE(m_document.blockCount(), 1);
    }
}

// ---- Files -----------------------------------------------------------------------------

TEST_F(RtfReaderTest, AMissingFileIsRefusedAndLeavesTheDocumentEmpty)
{
    QTemporaryDir dir;
    m_document.setPlainText(QStringLiteral("anterior"));
    // The new temporary directory is empty, so the path is sure not to exist. A file that cannot
    // be opened is treated like refused input: false, and the old text gone.
    EXPECT_FALSE(app::readRtfFile(dir.path() + "/no-existe.rtf", m_document));
    EXPECT_TRUE(m_document.isEmpty());
}

TEST_F(RtfReaderTest, AFileIsReadLikeItsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/ayuda.rtf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi Ayuda r\\'e1pida\\par}");
    // Closing writes the buffered bytes out. The reader opens the file by its path and would
    // otherwise find it empty or incomplete.
    file.close();
    EXPECT_TRUE(app::readRtfFile(path, m_document));
    EXPECT_EQ(plain(), QStringLiteral("Ayuda rápida"));

    // The same path is written again without RTF. The document still holds the text of the first
    // reading, which the refusal must remove.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Texto sin formato");
    file.close();
    EXPECT_FALSE(app::readRtfFile(path, m_document));
    EXPECT_TRUE(m_document.isEmpty());
}

} // namespace
