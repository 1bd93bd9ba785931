#include "RtfReader.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace app {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their Latin-1 values,
// as Windows itself maps them. Every other byte is the same as in Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

char16_t decodeCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Printable bytes that read the same in Latin-1 and Windows-1252, braces and
// backslashes aside.
bool isLatin1Text(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F && byte != '{' && byte != '}' && byte != '\\') || byte >= 0xA0;
}

bool isHighSurrogate(QChar c)
{
    return c.isHighSurrogate();
}

bool isHighSurrogate(QLatin1Char)
{
    return false;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Twips (1/20 point) to pixels at 96 dpi, the unit of QTextBlockFormat margins.
qreal twipsToPixels(int twips)
{
    return twips / 20.0 * 96.0 / 72.0;
}

constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276; // 1638 points, the largest size RTF writers accept
constexpr int kMaxUcSkip = 64;
constexpr int kMaxTwips = 31680; // 22 inches, the largest page RTF allows
constexpr std::size_t kMaxDepth = 1024;
constexpr std::size_t kMaxCachedFormats = 32;

struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = kDefaultHalfPoints;

    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;

    bool operator==(const ParaProps&) const = default;
};

// What a group carries and restores at its closing brace.
struct GroupState {
    CharProps chars;
    ParaProps para;
    int ucSkip = 1;
    bool hidden = false; // \v text
    bool skip = false; // inside a destination that is not shown
};

enum class Word {
    Par,
    Line,
    Tab,
    Pard,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    FontSize,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    Unicode,
    UnicodeSkip,
    Binary,
    Destination,
    Character,
};

struct WordInfo {
    Word word;
    char16_t character = 0; // for Word::Character
};

const std::unordered_map<std::string_view, WordInfo>& words()
{
    static const std::unordered_map<std::string_view, WordInfo> table = {
        {"par", {Word::Par}},
        {"sect", {Word::Par}},
        {"page", {Word::Par}},
        {"line", {Word::Line}},
        {"tab", {Word::Tab}},
        {"pard", {Word::Pard}},
        {"plain", {Word::Plain}},
        {"b", {Word::Bold}},
        {"i", {Word::Italic}},
        {"ul", {Word::Underline}},
        {"uld", {Word::Underline}},
        {"uldb", {Word::Underline}},
        {"ulw", {Word::Underline}},
        {"ulth", {Word::Underline}},
        {"ulnone", {Word::UnderlineNone}},
        {"v", {Word::Hidden}},
        {"fs", {Word::FontSize}},
        {"ql", {Word::AlignLeft}},
        {"qc", {Word::AlignCenter}},
        {"qr", {Word::AlignRight}},
        {"qj", {Word::AlignJustify}},
        {"li", {Word::LeftIndent}},
        {"ri", {Word::RightIndent}},
        {"fi", {Word::FirstLineIndent}},
        {"sb", {Word::SpaceBefore}},
        {"sa", {Word::SpaceAfter}},
        {"u", {Word::Unicode}},
        {"uc", {Word::UnicodeSkip}},
        {"bin", {Word::Binary}},
        {"fonttbl", {Word::Destination}},
        {"colortbl", {Word::Destination}},
        {"stylesheet", {Word::Destination}},
        {"info", {Word::Destination}},
        {"pict", {Word::Destination}},
        {"object", {Word::Destination}},
        {"header", {Word::Destination}},
        {"headerl", {Word::Destination}},
        {"headerr", {Word::Destination}},
        {"headerf", {Word::Destination}},
        {"footer", {Word::Destination}},
        {"footerl", {Word::Destination}},
        {"footerr", {Word::Destination}},
        {"footerf", {Word::Destination}},
        {"footnote", {Word::Destination}},
        {"filetbl", {Word::Destination}},
        {"revtbl", {Word::Destination}},
        {"listtable", {Word::Destination}},
        {"listoverridetable", {Word::Destination}},
        {"rsidtbl", {Word::Destination}},
        {"xe", {Word::Destination}},
        {"tc", {Word::Destination}},
        {"emdash", {Word::Character, 0x2014}},
        {"endash", {Word::Character, 0x2013}},
        {"bullet", {Word::Character, 0x2022}},
        {"lquote", {Word::Character, 0x2018}},
        {"rquote", {Word::Character, 0x2019}},
        {"ldblquote", {Word::Character, 0x201C}},
        {"rdblquote", {Word::Character, 0x201D}},
        {"emspace", {Word::Character, 0x2003}},
        {"enspace", {Word::Character, 0x2002}},
    };
    return table;
}

class RtfParser {
public:
    RtfParser(const QByteArray& rtf, QTextDocument& document)
        : m_data(rtf.constData()), m_size(rtf.size()), m_cursor(&document)
    {
        m_stack.reserve(32);
        m_stack.emplace_back();
    }

    // Reads from the opening brace at `start` to the closing brace of that group, or to
    // the end of the bytes when the document is cut short.
    void run(qsizetype start)
    {
        m_pos = start;
        m_cursor.beginEditBlock();
        while (m_pos < m_size && !m_finished) {
            const char c = m_data[m_pos];
            switch (c) {
            case '{':
                ++m_pos;
                openGroup();
                break;
            case '}':
                ++m_pos;
                closeGroup();
                break;
            case '\\':
                ++m_pos;
                readControl();
                break;
            default:
                readText();
                break;
            }
        }
        if (m_paragraphOpen)
            closeParagraph();
        m_cursor.endEditBlock();
    }

private:
    GroupState& state() { return m_stack.back(); }

    bool showing() const { return !m_stack.back().skip && !m_stack.back().hidden; }

    void openGroup()
    {
        m_skipChars = 0;
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflowDepth;
            return;
        }
        m_stack.push_back(m_stack.back());
    }

    void closeGroup()
    {
        m_skipChars = 0;
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        // Closing the document's own group ends the reading; its state stays for the
        // end of the last paragraph.
        if (m_stack.size() > 2) {
            m_stack.pop_back();
            return;
        }
        m_finished = true;
    }

    // Plain text up to the next brace or backslash. CR and LF are not text in RTF.
    void readText()
    {
        while (m_pos < m_size) {
            const unsigned char byte = static_cast<unsigned char>(m_data[m_pos]);
            if (byte == '{' || byte == '}' || byte == '\\')
                return;
            if (m_skipChars == 0 && isLatin1Text(byte)) {
                qsizetype end = m_pos + 1;
                while (end < m_size && isLatin1Text(static_cast<unsigned char>(m_data[end])))
                    ++end;
                appendLatin1(QLatin1StringView(m_data + m_pos, end - m_pos));
                m_pos = end;
                continue;
            }
            ++m_pos;
            if (byte == '\r' || byte == '\n')
                continue;
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            appendChar(decodeCp1252(byte));
        }
    }

    void readControl()
    {
        if (m_pos >= m_size)
            return;
        const char c = m_data[m_pos];
        if (isLetter(c)) {
            readControlWord();
            return;
        }
        ++m_pos;
        if (c == '\'') {
            readHexCharacter();
            return;
        }
        if (consumeSkippedChar())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            appendChar(char16_t(c));
            break;
        case '~':
            appendChar(0x00A0);
            break;
        case '_':
            appendChar(0x2011);
            break;
        case '*':
            state().skip = true;
            break;
        case '\r':
        case '\n':
            paragraphBreak();
            break;
        default:
            // \- optional hyphen, \| \: and unknown symbols show nothing.
            break;
        }
    }

    void readHexCharacter()
    {
        int value = -1;
        if (m_pos + 1 < m_size) {
            const int high = hexValue(m_data[m_pos]);
            const int low = hexValue(m_data[m_pos + 1]);
            if (high >= 0 && low >= 0) {
                value = high * 16 + low;
                m_pos += 2;
            }
        }
        if (consumeSkippedChar() || value < 0)
            return;
        appendChar(decodeCp1252(static_cast<unsigned char>(value)));
    }

    void readControlWord()
    {
        const qsizetype begin = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        const std::string_view name(m_data + begin, std::size_t(m_pos - begin));

        bool hasParam = false;
        bool negative = false;
        std::int64_t value = 0;
        if (m_pos < m_size && m_data[m_pos] == '-' && m_pos + 1 < m_size && isDigit(m_data[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            hasParam = true;
            if (value < INT32_MAX)
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        value = std::min<std::int64_t>(value, INT32_MAX);
        const int param = int(negative ? -value : value);
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;

        const auto& table = words();
        const auto found = table.find(name);
        const bool isUnicode = found != table.end() && found->second.word == Word::Unicode;
        // \bin data is raw bytes whatever happens; any other word may be a fallback
        // character of a preceding \u and is then skipped.
        if (found != table.end() && found->second.word == Word::Binary) {
            if (hasParam && param > 0)
                m_pos += std::min<qsizetype>(param, m_size - m_pos);
            return;
        }
        if (!isUnicode && consumeSkippedChar())
            return;
        if (found == table.end())
            return;
        applyWord(found->second, hasParam, param);
    }

    void applyWord(const WordInfo& info, bool hasParam, int param)
    {
        GroupState& s = state();
        const bool on = !hasParam || param != 0;
        switch (info.word) {
        case Word::Par:
            paragraphBreak();
            break;
        case Word::Line:
            appendChar(QChar::LineSeparator);
            break;
        case Word::Tab:
            appendChar(u'\t');
            break;
        case Word::Character:
            appendChar(info.character);
            break;
        case Word::Pard:
            s.para = ParaProps();
            break;
        case Word::Plain:
            s.chars = CharProps();
            s.hidden = false;
            break;
        case Word::Bold:
            s.chars.bold = on;
            break;
        case Word::Italic:
            s.chars.italic = on;
            break;
        case Word::Underline:
            s.chars.underline = on;
            break;
        case Word::UnderlineNone:
            s.chars.underline = false;
            break;
        case Word::Hidden:
            s.hidden = on;
            break;
        case Word::FontSize:
            s.chars.halfPoints = (hasParam && param > 0) ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        case Word::AlignLeft:
            s.para.alignment = Qt::AlignLeft;
            break;
        case Word::AlignCenter:
            s.para.alignment = Qt::AlignHCenter;
            break;
        case Word::AlignRight:
            s.para.alignment = Qt::AlignRight;
            break;
        case Word::AlignJustify:
            s.para.alignment = Qt::AlignJustify;
            break;
        case Word::LeftIndent:
            s.para.leftTwips = twips(hasParam, param);
            break;
        case Word::RightIndent:
            s.para.rightTwips = twips(hasParam, param);
            break;
        case Word::FirstLineIndent:
            s.para.firstLineTwips = twips(hasParam, param);
            break;
        case Word::SpaceBefore:
            s.para.beforeTwips = std::max(0, twips(hasParam, param));
            break;
        case Word::SpaceAfter:
            s.para.afterTwips = std::max(0, twips(hasParam, param));
            break;
        case Word::Unicode:
            if (hasParam) {
                const int code = param < 0 ? param + 65536 : param;
                if (code >= 0 && code <= 0xFFFF)
                    appendChar(char16_t(code));
            }
            m_skipChars = s.ucSkip;
            break;
        case Word::UnicodeSkip:
            s.ucSkip = hasParam ? std::clamp(param, 0, kMaxUcSkip) : 1;
            break;
        case Word::Destination:
            s.skip = true;
            break;
        case Word::Binary:
            break;
        }
    }

    static int twips(bool hasParam, int param) { return hasParam ? std::clamp(param, -kMaxTwips, kMaxTwips) : 0; }

    // True when the token just read is one of the fallback characters after \u.
    bool consumeSkippedChar()
    {
        if (m_skipChars <= 0)
            return false;
        --m_skipChars;
        return true;
    }

    void appendChar(char16_t c)
    {
        if (c < 0x20 && c != u'\t')
            return;
        if (startAppend()) {
            const QChar character(c);
            appendShown(QStringView(&character, 1));
        }
    }

    void appendLatin1(QLatin1StringView text)
    {
        if (startAppend())
            appendShown(text);
    }

    // Text of the open paragraph, cut into pieces as it grows.
    template <class View> void appendShown(View text)
    {
        while (!text.isEmpty()) {
            if (m_pieceFull)
                startPiece();
            const qsizetype taken = pieceRoom(text);
            m_pending.append(text.first(taken));
            m_pieceLength += taken;
            text = text.sliced(taken);
        }
    }

    // How much of text goes into the open piece; marks the piece full when it ends there.
    template <class View> qsizetype pieceRoom(View text)
    {
        const qsizetype room = kLongestPiece - m_pieceLength;
        // Only as far as the piece may go: the text may be a long run with no blank.
        const qsizetype blank = text.first(std::min(text.size(), room))
                                    .indexOf(u' ', std::max<qsizetype>(0, kParagraphPiece - m_pieceLength));
        if (blank >= 0) {
            m_pieceFull = true;
            return blank + 1; // the blank ends the piece, where it does not show
        }
        if (text.size() < room)
            return text.size();
        m_pieceFull = true;
        return room > 0 && isHighSurrogate(text[room - 1]) ? room - 1 : room;
    }

    // A new block for the rest of the open paragraph.
    void startPiece()
    {
        flushText();
        if (m_firstPiece < 0)
            m_firstPiece = m_cursor.blockNumber();
        m_cursor.setBlockFormat(blockFormat(piece(m_openPara, m_cursor.blockNumber() == m_firstPiece, false)));
        m_cursor.insertBlock(blockFormat(piece(m_openPara, false, true)), charFormat(state().chars));
        m_pieceLength = 0;
        m_pieceFull = false;
    }

    // The properties of one piece of a paragraph built as several blocks.
    static ParaProps piece(ParaProps para, bool first, bool last)
    {
        if (!first) {
            para.firstLineTwips = 0;
            para.beforeTwips = 0;
        }
        if (!last)
            para.afterTwips = 0;
        return para;
    }

    // Gets the pending text ready for more in the current character format; false when
    // the text is not shown.
    bool startAppend()
    {
        if (!showing())
            return false;
        if (!m_paragraphOpen)
            openParagraph();
        const CharProps& chars = state().chars;
        if (!m_pending.isEmpty() && !(chars == m_pendingChars))
            flushText();
        m_pendingChars = chars;
        return true;
    }

    void paragraphBreak()
    {
        if (!showing())
            return;
        if (!m_paragraphOpen)
            openParagraph();
        closeParagraph();
    }

    void openParagraph()
    {
        const QTextBlockFormat block = blockFormat(state().para);
        const QTextCharFormat chars = charFormat(state().chars);
        m_openPara = state().para;
        m_pieceLength = 0;
        m_pieceFull = false;
        m_firstPiece = -1;
        if (m_firstBlock) {
            // The document starts with one empty block: the first paragraph uses it.
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            m_firstBlock = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
        m_paragraphOpen = true;
    }

    // The paragraph takes the properties in effect at its end, as RTF has it, in every piece.
    void closeParagraph()
    {
        flushText();
        if (!(state().para == m_openPara)) {
            if (m_firstPiece < 0) {
                m_cursor.setBlockFormat(blockFormat(state().para));
            } else {
                const int last = m_cursor.blockNumber();
                for (QTextBlock block = m_cursor.document()->findBlockByNumber(m_firstPiece); block.isValid();
                     block = block.next()) {
                    const int number = block.blockNumber();
                    QTextCursor(block).setBlockFormat(
                        blockFormat(piece(state().para, number == m_firstPiece, number == last)));
                    if (number == last)
                        break;
                }
            }
        }
        m_paragraphOpen = false;
    }

    void flushText()
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, charFormat(m_pendingChars));
        m_pending.clear();
    }

    // Documents use a handful of formats over and over: each is built once.
    template <class Props, class Format, class Make>
    static Format cached(std::vector<std::pair<Props, Format>>& cache, const Props& props, Make make)
    {
        for (const auto& [known, format] : cache) {
            if (known == props)
                return format;
        }
        if (cache.size() >= kMaxCachedFormats)
            cache.erase(cache.begin());
        return cache.emplace_back(props, make(props)).second;
    }

    QTextCharFormat charFormat(const CharProps& chars) { return cached(m_charFormats, chars, makeCharFormat); }

    QTextBlockFormat blockFormat(const ParaProps& para) { return cached(m_blockFormats, para, makeBlockFormat); }

    static QTextCharFormat makeCharFormat(const CharProps& chars)
    {
        QTextCharFormat format;
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontPointSize(chars.halfPoints / 2.0);
        return format;
    }

    static QTextBlockFormat makeBlockFormat(const ParaProps& para)
    {
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        format.setLeftMargin(twipsToPixels(para.leftTwips));
        format.setRightMargin(twipsToPixels(para.rightTwips));
        format.setTextIndent(twipsToPixels(para.firstLineTwips));
        // A hanging first line has an implicit tab stop at the left indent, where the
        // following lines start: "1.\tText" lines the text up with its continuation.
        if (para.firstLineTwips < 0 && para.leftTwips > 0)
            format.setTabPositions({QTextOption::Tab(twipsToPixels(-para.firstLineTwips), QTextOption::LeftTab)});
        format.setTopMargin(twipsToPixels(para.beforeTwips));
        format.setBottomMargin(twipsToPixels(para.afterTwips));
        return format;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    std::size_t m_overflowDepth = 0;
    int m_skipChars = 0;
    bool m_finished = false;
    bool m_firstBlock = true;
    bool m_paragraphOpen = false;
    ParaProps m_openPara; // the properties the open paragraph was created with
    qsizetype m_pieceLength = 0; // characters in the open paragraph's last piece
    bool m_pieceFull = false; // the next character starts a new piece
    int m_firstPiece = -1; // block number of the first piece, once the paragraph is cut
    QString m_pending;
    CharProps m_pendingChars;
    std::vector<std::pair<CharProps, QTextCharFormat>> m_charFormats;
    std::vector<std::pair<ParaProps, QTextBlockFormat>> m_blockFormats;
};

// The offset of the document's opening brace, or -1 when the bytes are not RTF.
qsizetype rtfStart(const QByteArray& rtf)
{
    qsizetype pos = 0;
    while (pos < rtf.size() && (rtf[pos] == ' ' || rtf[pos] == '\t' || rtf[pos] == '\r' || rtf[pos] == '\n'))
        ++pos;
    if (!QByteArrayView(rtf).sliced(pos).startsWith("{\\rtf"))
        return -1;
    const qsizetype after = pos + 5;
    if (after < rtf.size() && isLetter(rtf[after]))
        return -1;
    return pos;
}

} // namespace

bool readRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    const qsizetype start = rtfStart(rtf);
    if (start < 0)
        return false;

    // Loading is not an edit the user could undo; without the undo stack it is faster.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    RtfParser(rtf, document).run(start);
    document.setUndoRedoEnabled(undo);
    return true;
}

bool readRtfFile(const QString& path, QTextDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.clear();
        return false;
    }
    return readRtf(file.readAll(), document);
}

} // namespace app
