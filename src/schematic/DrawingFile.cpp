/*
 * Writes a drawing's content as lines of text and reads such lines back, with one set of rules for
 * both directions. Saving runs unwritable(), then appends header, window, grid, fonts, layers with
 * their shapes, and an end line. Loading checks the header and looks for the end line, then Reader
 * takes the lines from Lines in that same order and splits them with Fields. Trouble in a line is
 * thrown as Damage and becomes an AppError naming the file. LoadDrawing replaces the drawing's
 * content as its last step, so a refused file leaves it as it was.
 */
#include "DrawingFile.h"

#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace schematic {

namespace {

// The first word of the file. It is compared before the version, so a foreign file is reported as
// not being a drawing rather than as damaged.
const QByteArray kMagic = QByteArrayLiteral("parvenza-dibujo");

// --- What a content may hold: the one set of rules of the writer and the reader

// A fault of a content: the shape it is about (0 when it is about the layer or the whole
// content) and a Spanish reason, without a capital or a full stop.
struct Fault {
    // In the faults of layerFault this is the number of a shape present in the layer; finishLayer
    // uses it as an index to find that shape's line.
    int shape = 0;
    QString reason;
};

// Corners may come in either order, as Window::rect() sorts them out. What is refused is a
// coordinate that is not finite or a side of length zero.
std::optional<QString> windowFault(const Window& w)
{
    if (!std::isfinite(w.x1) || !std::isfinite(w.y1) || !std::isfinite(w.x2) || !std::isfinite(w.y2))
        return QStringLiteral("la ventana tiene un número que no es finito");
    if (w.x1 == w.x2 || w.y1 == w.y2)
        return QStringLiteral("la ventana no tiene anchura o altura");
    return std::nullopt;
}

std::optional<QString> gridFault(const Grid& g)
{
    // Infinity would pass the comparison with 0, so finiteness is tested on its own.
    if (!std::isfinite(g.spacing) || !(g.spacing > 0))
        return QStringLiteral("el paso de la rejilla debe ser un número mayor que 0");
    if (g.mode < 0 || g.mode > 2)
        return QStringLiteral("el modo de rejilla %1 no existe").arg(g.mode);
    return std::nullopt;
}

std::optional<QString> fontFault(int handle, const FontSpec& f)
{
    static const QRegularExpression styles(QStringLiteral("^(N|[BIU]+)$"));
    if (f.family.isEmpty())
        return QStringLiteral("la fuente %1 no tiene nombre").arg(handle);
    if (!std::isfinite(f.size) || !(f.size > 0))
        return QStringLiteral("el tamaño de la fuente %1 debe ser un número mayor que 0").arg(handle);
    if (!styles.match(f.style).hasMatch())
        return QStringLiteral("el estilo \"%1\" de la fuente %2 no existe (N, o B, I y U)").arg(f.style).arg(handle);
    return std::nullopt;
}

// Covers the floating-point values of a Shape. to_chars would write an infinity or a NaN as a
// word, which Fields::real refuses on the way back.
bool finite(const Shape& s)
{
    if (!std::isfinite(s.angle) || !std::isfinite(s.dotSize))
        return false;
    return std::all_of(
        s.points.begin(), s.points.end(), [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

// The first fault of a layer's shapes, in the order of their numbers: each shape on its
// own, then the groups (members and owners agree, no shape in two groups, no cycle), then
// the glued ends.
std::optional<Fault> layerFault(const Layer& layer, int fontCount)
{
    const auto& shapes = layer.shapes;
    // Index 0 is unused, so the numbers run from 1 to slots - 1. An empty slot is a number without
    // a shape, and the loops pass over it.
    const int slots = int(shapes.size());
    // Takes numbers straight from members, owners and glue, so it must cope with negative, zero
    // and too large values before shapes is indexed.
    const auto present = [&](int n) { return n > 0 && n < slots && shapes[size_t(n)].has_value(); };
    const auto isGroup = [&](int n) { return present(n) && shapes[size_t(n)]->kind == kGroup; };

    for (int n = 1; n < slots; ++n) {
        if (!shapes[size_t(n)])
            continue;
        const Shape& s = *shapes[size_t(n)];
        // Owners, members and glue refer to a shape by its index, while appendShape writes
        // s.number, so the two must agree.
        if (s.number != n)
            return Fault{n, QStringLiteral("la figura %1 lleva el número %2").arg(n).arg(s.number)};
        if (!isShapeKind(s.kind))
            return Fault{n, QStringLiteral("el tipo de figura %1 no existe").arg(s.kind)};
        // A negative capacity means any number of points, here limited by kMaxPointsPerShape.
        // Fewer points than the capacity pass; a group has capacity 0 and may hold none of its
        // own.
        if (s.points.size() > (pointCapacity(s.kind) < 0 ? kMaxPointsPerShape : pointCapacity(s.kind)))
            return Fault{
                n, QStringLiteral("una figura de tipo %1 no puede tener %2 puntos").arg(s.kind).arg(s.points.size())};
        if (!finite(s))
            return Fault{n, QStringLiteral("la figura %1 tiene un número que no es finito").arg(n)};
        // Handle 0 is the default font and handle h is entry h - 1, so with 3 fonts the handles 0
        // to 3 pass.
        if (s.font < 0 || s.font > fontCount)
            return Fault{n, QStringLiteral("la fuente %1 no existe").arg(s.font)};
        if (s.anchor < kAnchorStart || s.anchor > kAnchorEnd)
            return Fault{n, QStringLiteral("la alineación de texto %1 no existe").arg(s.anchor)};
        if (s.lineStyle < kSolid || s.lineStyle > kDashDot)
            return Fault{n, QStringLiteral("el estilo de línea %1 no existe").arg(s.lineStyle)};
        // Bits 0 to 8 stand for the nine connection points. The shift leaves something over when
        // one of the bits 9 to 15 is set, which the loop in appendShape would drop.
        if (s.disabledPoints >> kConnectionPoints)
            return Fault{n, QStringLiteral("la figura %1 desactiva puntos de conexión que no existen").arg(n)};
        // Because of this, the next loop can treat whatever has members as a group.
        if (s.kind != kGroup && !s.members.isEmpty())
            return Fault{n, QStringLiteral("la figura %1 tiene miembros y no es un grupo").arg(n)};
    }

    // listedBy[m]: the group whose members name m.
    std::vector<int> listedBy(size_t(std::max(slots, 0)), 0);
    for (int g = 1; g < slots; ++g) {
        if (!shapes[size_t(g)])
            continue;
        for (int m : shapes[size_t(g)]->members) {
            if (m == g)
                return Fault{g, QStringLiteral("el grupo %1 se tiene a sí mismo por miembro").arg(g)};
            if (!present(m))
                return Fault{g, QStringLiteral("el miembro %1 del grupo %2 no existe").arg(m).arg(g)};
            // Tested before the next case, which would otherwise report one group as two. If
            // groups 2 and 5 both name 7, listedBy[7] is 2 when 5 is reached, and the fault is put
            // on 5.
            if (listedBy[size_t(m)] == g)
                return Fault{g, QStringLiteral("la figura %1 está dos veces en el grupo %2").arg(m).arg(g)};
            if (listedBy[size_t(m)] != 0)
                return Fault{g,
                    QStringLiteral("la figura %1 está en dos grupos, el %2 y el %3")
                        .arg(m)
                        .arg(listedBy[size_t(m)])
                        .arg(g)};
            listedBy[size_t(m)] = g;
        }
    }
    // The other direction: the owner a shape names must be the group that lists it. Being listed
    // without naming an owner, naming something that is not a group, and naming a group that does
    // not list the shape get separate messages.
    for (int n = 1; n < slots; ++n) {
        if (!shapes[size_t(n)])
            continue;
        const int owner = shapes[size_t(n)]->owner;
        if (owner == -1) {
            if (listedBy[size_t(n)] != 0)
                return Fault{n,
                    QStringLiteral("la figura %1 es miembro del grupo %2 pero no dice estar en él")
                        .arg(n)
                        .arg(listedBy[size_t(n)])};
            continue;
        }
        if (!isGroup(owner))
            return Fault{n, QStringLiteral("la figura %1 dice estar en el grupo %2, que no existe").arg(n).arg(owner)};
        if (listedBy[size_t(n)] != owner)
            return Fault{n,
                QStringLiteral("la figura %1 dice estar en el grupo %2, que no la tiene entre sus miembros")
                    .arg(n)
                    .arg(owner)};
    }
    // Owners and members agree: each shape has at most one owner, and a cycle is a chain of
    // owners that comes back to where it started. 0 not seen, 1 on the chain being followed,
    // 2 known to end outside every group.
    std::vector<char> state(size_t(std::max(slots, 0)), 0);
    std::vector<int> chain;
    // A chain stops at a shape without an owner, at one already settled, or at one of its own. If
    // group 2 is owned by 3 and 3 by 2, the chain from 2 marks both and comes back to 2 in state
    // 1, which is the fault. Settled shapes are not walked again, so the work grows with the
    // number of shapes and not with the depth of the groups.
    for (int n = 1; n < slots; ++n) {
        chain.clear();
        int at = n;
        while (present(at) && state[size_t(at)] == 0) {
            state[size_t(at)] = 1;
            chain.push_back(at);
            at = shapes[size_t(at)]->owner;
        }
        if (present(at) && state[size_t(at)] == 1)
            return Fault{at, QStringLiteral("el grupo %1 está dentro de sí mismo a través de sus miembros").arg(at)};
        // Settles the chain before the next one starts; left at 1, it would make a later chain
        // that joins it look like a cycle.
        for (int c : chain)
            state[size_t(c)] = 2;
    }

    for (int n = 1; n < slots; ++n) {
        if (!shapes[size_t(n)])
            continue;
        const Shape& s = *shapes[size_t(n)];
        for (int end = 0; end < 2; ++end) {
            const Glue& g = s.glue[size_t(end)];
            // A free end must be wholly empty. Shape 0 with a point other than 0 goes on and fails
            // as a missing shape, because appendShape writes nothing for shape 0 and the point
            // would be lost.
            if (g.shape == 0 && g.point == 0)
                continue;
            if (g.shape == n)
                return Fault{
                    n, QStringLiteral("el extremo %1 de la figura %2 está enlazado a ella misma").arg(end).arg(n)};
            if (!present(g.shape))
                return Fault{n,
                    QStringLiteral("el extremo %1 de la figura %2 está enlazado a la figura %3, que no existe")
                        .arg(end)
                        .arg(n)
                        .arg(g.shape)};
            if (g.point < 0 || g.point >= kConnectionPoints)
                return Fault{n,
                    QStringLiteral("el extremo %1 de la figura %2 está enlazado al punto de conexión %3, que no existe")
                        .arg(end)
                        .arg(n)
                        .arg(g.point)};
        }
    }
    return std::nullopt;
}

// --- Writing

void appendNumber(QByteArray& out, double v)
{
    // The longest form a double takes here, such as -1.7976931348623157e+308, has 24 characters,
    // so the buffer suffices and result.ec needs no test. to_chars ignores the locale, so the
    // decimal sign is a point.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v); // shortest that reads back the same
    out.append(buffer, result.ptr - buffer);
}

void appendInt(QByteArray& out, qint64 v)
{
    // A qint64 takes at most 20 characters with its sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr - buffer);
}

void appendColour(QByteArray& out, QRgb c)
{
    static const char digits[] = "0123456789abcdef";
    // Takes four bits at a time from the top, so the digits are alpha, red, green, blue: qRgb(0,
    // 0, 255) gives ff0000ff. Leading zeros are kept because Fields::colour demands eight digits.
    for (int shift = 28; shift >= 0; shift -= 4)
        out.append(digits[(c >> shift) & 0xf]);
}

// Quoted; quote, backslash, line breaks, tabs, other control characters and halves of
// surrogate pairs that stand alone escaped, everything else as UTF-8.
void appendString(QByteArray& out, const QString& s)
{
    out.append('"');
    qsizetype run = 0; // start of the characters not yet written
    const auto flush = [&](qsizetype end) {
        if (end > run)
            out.append(QStringView(s).sliced(run, end - run).toUtf8());
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // A proper pair stays in the run, and toUtf8 turns it into one four-byte character. A half
        // on its own has no UTF-8 form and goes on to be escaped.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Line breaks have to be escaped because Lines cuts at LF without regard to quotes; a raw
        // one would split the shape's line in two.
        const char* escape = c == u'"' ? "\\\""
            : c == u'\\'               ? "\\\\"
            : c == u'\n'               ? "\\n"
            : c == u'\r'               ? "\\r"
            : c == u'\t'               ? "\\t"
                                       : nullptr;
        // An ordinary character just lengthens the run, and flush writes it together with its
        // neighbours.
        if (!escape && c >= 0x20 && c != 0x7f && !QChar::isSurrogate(c))
            continue;
        flush(i);
        run = i + 1;
        if (escape) {
            out.append(escape);
        } else {
            out.append("\\u{");
            out.append(QByteArray::number(uint(c), 16));
            out.append('}');
        }
    }
    flush(s.size());
    out.append('"');
}

void appendShape(QByteArray& out, const Shape& s)
{
    // The reader starts from a default Shape too, so a field left out here comes back as its
    // default. Changing a default in Shape would therefore change how files already written are
    // read.
    static const Shape kDefault;
    out.append("figura ");
    appendInt(out, s.number);
    out.append(' ');
    appendInt(out, s.kind);
    // The count goes first, since the coordinates are plain words with no end mark of their own.
    if (!s.points.isEmpty()) {
        out.append(" puntos ");
        appendInt(out, s.points.size());
        for (const QPointF& p : s.points) {
            out.append(' ');
            appendNumber(out, p.x());
            out.append(' ');
            appendNumber(out, p.y());
        }
    }
    if (!s.name.isEmpty()) {
        out.append(" nombre ");
        appendString(out, s.name);
    }
    if (!s.text.isEmpty()) {
        out.append(" texto ");
        appendString(out, s.text);
    }
    if (s.font != kDefault.font) {
        out.append(" fuente ");
        appendInt(out, s.font);
    }
    if (s.anchor != kDefault.anchor) {
        out.append(" ancla ");
        appendInt(out, s.anchor);
    }
    // The sign of a zero angle counts too: -0 is written.
    if (s.angle != 0 || std::signbit(s.angle)) {
        out.append(" angulo ");
        appendNumber(out, s.angle);
    }
    if (s.lineColour != kDefault.lineColour) {
        out.append(" linea ");
        appendColour(out, s.lineColour);
    }
    // Presence is what counts: no field means no fill, while a fill is written whatever its
    // colour.
    if (s.fillColour) {
        out.append(" relleno ");
        appendColour(out, *s.fillColour);
    }
    if (s.lineStyle != kDefault.lineStyle) {
        out.append(" estilo ");
        appendInt(out, s.lineStyle);
    }
    if (s.dotSize != kDefault.dotSize) {
        out.append(" diametro ");
        appendNumber(out, s.dotSize);
    }
    if (s.owner != kDefault.owner) {
        out.append(" grupo ");
        appendInt(out, s.owner);
    }
    if (!s.members.isEmpty()) {
        out.append(" miembros ");
        appendInt(out, s.members.size());
        for (int m : s.members) {
            out.append(' ');
            appendInt(out, m);
        }
    }
    if (s.disabledPoints != 0) {
        // The set bits go out as a list of indices with its length in front: a mask of 5 (bits 0
        // and 2) is written as "desactivados 2 0 2".
        QList<int> disabled;
        for (int k = 0; k < kConnectionPoints; ++k) {
            if (s.disabledPoints & (1u << k))
                disabled.append(k);
        }
        out.append(" desactivados ");
        appendInt(out, disabled.size());
        for (int k : disabled) {
            out.append(' ');
            appendInt(out, k);
        }
    }
    for (int end = 0; end < 2; ++end) {
        const Glue& g = s.glue[size_t(end)];
        // unwritable() has made sure that an end with shape 0 has point 0 as well, so leaving it
        // out loses nothing.
        if (g.shape == 0)
            continue;
        out.append(end == 0 ? " enlace0 " : " enlace1 ");
        appendInt(out, g.shape);
        out.append(' ');
        appendInt(out, g.point);
    }
    out.append('\n');
}

// Why the file could not hold a content as it is, when it could not: what the reader would
// refuse.
std::optional<QString> unwritable(const DrawingContent& content)
{
    // Reader calls the same windowFault, gridFault, fontFault and layerFault, so a rule changed in
    // one of them holds for writing and reading together.
    if (const auto fault = windowFault(content.window))
        return fault;
    if (const auto fault = gridFault(content.grid))
        return fault;
    for (size_t i = 0; i < content.fonts.size(); ++i) {
        if (const auto fault = fontFault(int(i) + 1, content.fonts[i]))
            return fault;
    }
    if (!content.layers.count(kDrawingLayer))
        return QStringLiteral("no tiene la capa del dibujo");
    if (content.layers.size() > size_t(kMaxLayers))
        return QStringLiteral("tiene más de %1 capas").arg(kMaxLayers);
    qint64 numbers = 0;
    qint64 points = 0;
    for (const auto& [number, layer] : content.layers) {
        if (number < 1 || number > kMaxShapeNumber)
            return QStringLiteral("la capa %1 no tiene un número válido").arg(number);
        // Index 0 takes a slot of its own, hence the + 1.
        if (layer.shapes.size() > size_t(kMaxShapeNumber) + 1)
            return QStringLiteral("la capa %1 pasa de %2 figuras").arg(number).arg(kMaxShapeNumber);
        // Counts slots, the empty ones and index 0 included, because the reader adds up the same
        // slot counts from the layer lines and allocates them.
        numbers += qint64(layer.shapes.size());
        for (const auto& shape : layer.shapes)
            points += shape ? shape->points.size() : 0;
        if (const auto fault = layerFault(layer, int(content.fonts.size())))
            return QStringLiteral("en la capa %1, %2").arg(number).arg(fault->reason);
    }
    if (numbers > kMaxShapeNumbersInAll)
        return QStringLiteral("sus capas pasan de %1 números de figura").arg(kMaxShapeNumbersInAll);
    if (points > kMaxPointsInAll)
        return QStringLiteral("sus figuras pasan de %1 puntos").arg(kMaxPointsInAll);
    return std::nullopt;
}

// --- Reading

// A line (or the file) that cannot be read: line 0 when it is about the file as a whole.
struct Damage {
    int line;
    QString reason;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// A token as a message shows it: at most 40 characters, control characters as "?".
QString shown(QByteArrayView token)
{
    // The cut is at 40 bytes and can split a character; fromUtf8 then puts a replacement character
    // in its place, which does for a message.
    QString s = QString::fromUtf8(token.first(std::min<qsizetype>(token.size(), 40)));
    for (QChar& c : s) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return token.size() > 40 ? s + QStringLiteral("…") : s;
}

// Whether bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing beyond
// U+10FFFF.
bool validUtf8(QByteArrayView bytes)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const unsigned char c = uchar(bytes[i]);
        // extra is how many bytes follow, and least the smallest code that needs this length. The
        // bytes C0 80 decode to 0, which is below 0x80, and are refused as overlong.
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1, code = c & 0x1f, least = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, code = c & 0x0f, least = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last byte needed is at i + extra, so a sequence cut off by the end of the text is
        // refused before reading past it.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = uchar(bytes[i + k]);
            if ((d & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

// What a field is, for messages: a text, or a function that makes it only when a message
// needs it.
template <typename What> QString described(const What& what)
{
    // Point coordinates pass a function, so that a drawing with many points does not format a
    // description for each of them when nothing is wrong.
    if constexpr (std::is_invocable_v<const What&>)
        return what();
    else
        return QString(what);
}

// The fields of one line, read in turn. A field that is missing or cannot be read throws
// Damage for the line.
class Fields {
public:
    // Keeps a view and not a copy, so the bytes must outlive this object and the words it returns.
    Fields(QByteArrayView line, int number) : m_line(line), m_number(number) { }

    [[noreturn]] void fail(const QString& reason) const { throw Damage{m_number, reason}; }

    bool atEnd()
    {
        skipSpaces();
        return m_at >= m_line.size();
    }

    // The next run of characters up to a space; empty at the end of the line.
    QByteArrayView word()
    {
        skipSpaces();
        const qsizetype start = m_at;
        while (m_at < m_line.size() && !isSpace(m_line[m_at]))
            ++m_at;
        return m_line.sliced(start, m_at - start);
    }

    template <typename What> QByteArrayView required(const What& what)
    {
        const QByteArrayView w = word();
        if (w.isEmpty())
            fail(QStringLiteral("falta %1").arg(described(what)));
        return w;
    }

    template <typename What> qint64 integer(qint64 least, qint64 most, const What& what)
    {
        const QByteArrayView w = required(what);
        qint64 v = 0;
        const auto result = std::from_chars(w.data(), w.data() + w.size(), v);
        // A number too long for 64 bits is still a whole number, so it gets the message about its
        // range and not the one for text such as 12x, where ptr stops before the end of the word.
        // from_chars accepts no leading plus sign.
        if (result.ec == std::errc::result_out_of_range && result.ptr == w.data() + w.size())
            fail(QStringLiteral("%1 no puede ser %2").arg(described(what), shown(w)));
        if (result.ec != std::errc() || result.ptr != w.data() + w.size())
            fail(QStringLiteral("«%1» no es un número entero (%2)").arg(shown(w), described(what)));
        if (v < least || v > most)
            fail(QStringLiteral("%1 no puede ser %2").arg(described(what), shown(w)));
        return v;
    }

    template <typename What> int number(int least, int most, const What& what)
    {
        // The cast keeps the value, because both bounds are int.
        return int(integer(least, most, what));
    }

    template <typename What> double real(const What& what)
    {
        const QByteArrayView w = required(what);
        double v = 0;
        // from_chars ignores the locale: 2.5 is read whole, while 2,5 stops at the comma and is
        // refused below.
        const auto result = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range && result.ptr == w.data() + w.size())
            fail(QStringLiteral("el número «%1» está fuera de los límites (%2)").arg(shown(w), described(what)));
        if (result.ec != std::errc() || result.ptr != w.data() + w.size())
            fail(QStringLiteral("«%1» no es un número (%2)").arg(shown(w), described(what)));
        // from_chars accepts the words inf and nan, so they come this far and are refused here.
        if (!std::isfinite(v))
            fail(QStringLiteral("el número «%1» no es finito (%2)").arg(shown(w), described(what)));
        return v;
    }

    template <typename What> QRgb colour(const What& what)
    {
        const QByteArrayView w = required(what);
        QRgb v = 0;
        const bool hex = w.size() == 8 && std::all_of(w.begin(), w.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        // The digits are checked beforehand because from_chars would also accept a shorter word or
        // stop early at a bad character. Eight digits fill the 32 bits exactly.
        if (!hex || std::from_chars(w.data(), w.data() + w.size(), v, 16).ec != std::errc())
            fail(
                QStringLiteral("«%1» no es un color de ocho cifras hexadecimales (%2)").arg(shown(w), described(what)));
        return v;
    }

    template <typename What> QString string(const What& what)
    {
        skipSpaces();
        if (m_at >= m_line.size())
            fail(QStringLiteral("falta %1").arg(described(what)));
        if (m_line[m_at] != '"')
            fail(QStringLiteral("%1 debe ir entre comillas").arg(described(what)));
        ++m_at;
        QString out;
        qsizetype run = m_at; // start of the bytes not yet decoded
        // A run ends at a quote or a backslash. Neither byte occurs inside a multi-byte UTF-8
        // character, so checking run by run does not split a valid one.
        const auto flush = [&](qsizetype end) {
            const QByteArrayView bytes = m_line.sliced(run, end - run);
            if (!validUtf8(bytes))
                fail(QStringLiteral("%1 no es texto UTF-8 válido").arg(described(what)));
            out += QString::fromUtf8(bytes);
        };
        while (true) {
            if (m_at >= m_line.size())
                fail(QStringLiteral("%1 no tiene comillas de cierre").arg(described(what)));
            const char c = m_line[m_at];
            if (c == '"') {
                flush(m_at);
                ++m_at;
                break;
            }
            // This includes the tab: outside quotes it separates fields, but inside them it must
            // be written as \t.
            if (uchar(c) < 0x20 || c == 0x7f)
                fail(QStringLiteral("%1 tiene un carácter de control sin escribir como \\u{…}").arg(described(what)));
            if (c != '\\') {
                ++m_at;
                continue;
            }
            flush(m_at);
            // A backslash as the last byte of the line has no character after it to read.
            if (m_at + 1 >= m_line.size())
                fail(QStringLiteral("%1 no tiene comillas de cierre").arg(described(what)));
            const char e = m_line[m_at + 1];
            m_at += 2;
            switch (e) {
            case '"':
                out += u'"';
                break;
            case '\\':
                out += u'\\';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u':
                out += escaped(what);
                break;
            default:
                fail(QStringLiteral("%1 tiene la secuencia \\%2, que no existe")
                         .arg(described(what), shown(QByteArrayView(&e, 1))));
            }
            // The escape is already in out, so the next run starts behind it.
            run = m_at;
        }
        // Without this, "a""b" would be read as two fields with nothing between them.
        if (m_at < m_line.size() && !isSpace(m_line[m_at]))
            fail(QStringLiteral("falta un espacio tras %1").arg(described(what)));
        return out;
    }

    void end()
    {
        if (!atEnd())
            fail(QStringLiteral("sobra «%1» al final de la línea").arg(shown(word())));
    }

private:
    void skipSpaces()
    {
        while (m_at < m_line.size() && isSpace(m_line[m_at]))
            ++m_at;
    }

    // \u{X}, after its "\u": one to six hexadecimal digits, a code point or a lone half of
    // a surrogate pair.
    template <typename What> QString escaped(const What& what)
    {
        const qsizetype close = m_line.indexOf('}', m_at);
        const QByteArrayView digits = close > m_at ? m_line.sliced(m_at + 1, close - m_at - 1) : QByteArrayView();
        quint32 code = 0;
        const bool ok = m_at < m_line.size() && m_line[m_at] == '{' && close > m_at && !digits.isEmpty()
            && digits.size() <= 6 && std::all_of(digits.begin(), digits.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
               });
        if (!ok || std::from_chars(digits.data(), digits.data() + digits.size(), code, 16).ec != std::errc()
            || code > 0x10ffff)
            fail(QStringLiteral("%1 tiene una secuencia \\u{…} que no es válida").arg(described(what)));
        m_at = close + 1;
        // A lone half goes in as a single code unit, the way appendString found it. fromUcs4 takes
        // whole code points and makes two units of those above U+FFFF.
        if (code >= 0xd800 && code <= 0xdfff)
            return QString(QChar(char16_t(code)));
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }

    QByteArrayView m_line;
    int m_number;
    qsizetype m_at = 0;
};

// The lines of the bytes, one at a time; a CR before an LF belongs to the line break.
class Lines {
public:
    explicit Lines(QByteArrayView bytes) : m_bytes(bytes) { }

    bool next()
    {
        // A line break at the very end of the bytes does not start another, empty line.
        if (m_at >= m_bytes.size())
            return false;
        const qsizetype lf = m_bytes.indexOf('\n', m_at);
        const qsizetype end = lf < 0 ? m_bytes.size() : lf;
        m_line = m_bytes.sliced(m_at, end - m_at);
        if (lf >= 0 && m_line.endsWith('\r'))
            m_line.chop(1);
        m_at = lf < 0 ? m_bytes.size() : lf + 1;
        ++m_number;
        return true;
    }

    QByteArrayView line() const { return m_line; }
    int number() const { return m_number; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    QByteArrayView m_line;
    int m_number = 0;
};

bool isEndLine(QByteArrayView line)
{
    // The number 0 does not matter, as word() throws no Damage. The first word is enough here;
    // Reader refuses whatever follows it on the line.
    Fields f(line, 0);
    return f.word() == "fin";
}

class Reader {
public:
    // A new DrawingContent comes with a layer 1. Left in, it would hide a missing layer 1 from the
    // check at the end of read().
    explicit Reader(QByteArrayView bytes) : m_lines(bytes) { m_content.layers.clear(); }

    DrawingContent read()
    {
        m_lines.next(); // the header, read by the caller
        // The stage says what may come next: the window and the grid once, then fonts, then layers
        // with their shapes. The fonts have to be complete before the first layer because
        // finishLayer checks handles against their count.
        enum { Window, Grid, Fonts, Layers, Done } stage = Window;
        while (m_lines.next()) {
            Fields f(m_lines.line(), m_lines.number());
            const QByteArrayView kind = f.word();
            // Tested before the empty line, so a blank line after the end is refused too, with
            // this message.
            if (stage == Done)
                f.fail(QStringLiteral("hay más líneas tras el final del dibujo"));
            if (kind.isEmpty())
                f.fail(QStringLiteral("la línea está vacía"));
            if (stage == Window) {
                if (kind != "ventana")
                    f.fail(QStringLiteral("se esperaba la ventana del dibujo"));
                readWindow(f);
                stage = Grid;
            } else if (stage == Grid) {
                if (kind != "rejilla")
                    f.fail(QStringLiteral("se esperaba la rejilla del dibujo"));
                readGrid(f);
                stage = Fonts;
            } else if (kind == "fuente") {
                if (stage != Fonts)
                    f.fail(QStringLiteral("las fuentes van antes de las capas"));
                readFont(f);
            } else if (kind == "capa") {
                // Checks the layer read so far before readLayer points m_layer and m_shapeLines at
                // the next one.
                finishLayer();
                readLayer(f);
                stage = Layers;
            } else if (kind == "figura") {
                if (stage != Layers)
                    f.fail(QStringLiteral("una figura va tras la línea de su capa"));
                readShape(f);
            } else if (kind == "fin") {
                f.end();
                // The last layer has no further layer line after it to set off its check.
                finishLayer();
                stage = Done;
            } else if (kind == "ventana" || kind == "rejilla") {
                f.fail(QStringLiteral("«%1» está repetida o fuera de su sitio").arg(shown(kind)));
            } else {
                f.fail(QStringLiteral("«%1» no es una línea de un dibujo").arg(shown(kind)));
            }
        }
        if (stage != Done)
            throw Damage{m_lines.number(), QStringLiteral("se esperaba el final del dibujo")};
        if (!m_content.layers.count(kDrawingLayer))
            throw Damage{0, QStringLiteral("no tiene la capa del dibujo (la capa 1)")};
        // This empties the reader, so read() serves once per Reader.
        return std::move(m_content);
    }

private:
    void readWindow(Fields& f)
    {
        Window& w = m_content.window;
        w.x1 = f.real(QStringLiteral("la x1 de la ventana"));
        w.y1 = f.real(QStringLiteral("la y1 de la ventana"));
        w.x2 = f.real(QStringLiteral("la x2 de la ventana"));
        w.y2 = f.real(QStringLiteral("la y2 de la ventana"));
        f.end();
        if (const auto fault = windowFault(w))
            f.fail(*fault);
    }

    void readGrid(Fields& f)
    {
        Grid& g = m_content.grid;
        g.spacing = f.real(QStringLiteral("el paso de la rejilla"));
        g.colour = f.colour(QStringLiteral("el color de la rejilla"));
        g.visible = f.number(0, 1, QStringLiteral("la rejilla visible (0 o 1)")) == 1;
        g.mode = f.number(0, 2, QStringLiteral("el modo de la rejilla"));
        f.end();
        if (const auto fault = gridFault(g))
            f.fail(*fault);
    }

    void readFont(Fields& f)
    {
        // A handle is not stored but follows from the position in the list, so a gap or a swap
        // accepted here would give texts another font.
        const int expected = int(m_content.fonts.size()) + 1;
        const int handle = f.number(1, std::numeric_limits<int>::max(), QStringLiteral("el número de la fuente"));
        if (handle != expected)
            f.fail(QStringLiteral("la fuente %1 está fuera de su orden: se esperaba la %2").arg(handle).arg(expected));
        FontSpec font;
        font.family = f.string(QStringLiteral("el nombre de la fuente"));
        font.size = f.real(QStringLiteral("el tamaño de la fuente"));
        font.style = f.string(QStringLiteral("el estilo de la fuente"));
        f.end();
        if (const auto fault = fontFault(handle, font))
            f.fail(*fault);
        m_content.fonts.push_back(std::move(font));
    }

    void readLayer(Fields& f)
    {
        const int number = f.number(1, kMaxShapeNumber, QStringLiteral("el número de la capa"));
        // The writer puts layers in rising order. Insisting on it makes a comparison with the
        // previous layer enough to find a repeated one.
        if (m_layer && number == m_layerNumber)
            f.fail(QStringLiteral("la capa %1 está repetida").arg(number));
        if (m_layer && number < m_layerNumber)
            f.fail(QStringLiteral("la capa %1 está fuera de su orden, tras la %2").arg(number).arg(m_layerNumber));
        if (m_content.layers.size() >= size_t(kMaxLayers))
            f.fail(QStringLiteral("el dibujo pasa de %1 capas").arg(kMaxLayers));
        Layer layer;
        layer.name = f.string(QStringLiteral("el nombre de la capa"));
        layer.flags = f.number(
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), QStringLiteral("las marcas de la capa"));
        // The number of slots, not of shapes. With 4, shapes 1 to 3 may follow, and those that do
        // not stay as empty slots, so the layer still shows which numbers were used.
        const int next = f.number(0, kMaxShapeNumber + 1, QStringLiteral("el siguiente número de figura de la capa"));
        f.end();
        m_numbers += next;
        // Tested before the resize, so that a short file with large counts does not allocate them.
        if (m_numbers > kMaxShapeNumbersInAll)
            f.fail(QStringLiteral("las capas pasan de %1 números de figura").arg(kMaxShapeNumbersInAll));
        layer.shapes.resize(size_t(next));
        m_layerNumber = number;
        // Elements of a std::map stay where they are when others are inserted, so the pointer
        // holds while the layer is being read.
        m_layer = &(m_content.layers[number] = std::move(layer));
        m_shapeLines.assign(size_t(next), 0);
        m_lastShape = 0;
    }

    void readShape(Fields& f)
    {
        // read() lets shape lines through in the Layers stage alone, so m_layer is set here.
        const int slots = int(m_layer->shapes.size());
        const int number = f.number(1, kMaxShapeNumber, QStringLiteral("el número de la figura"));
        if (number >= slots)
            f.fail(QStringLiteral("la figura %1 pasa del siguiente número de su capa, %2").arg(number).arg(slots));
        if (number == m_lastShape)
            f.fail(QStringLiteral("la figura %1 está repetida").arg(number));
        if (number < m_lastShape)
            f.fail(QStringLiteral("la figura %1 está fuera de su orden, tras la %2").arg(number).arg(m_lastShape));
        Shape s;
        s.number = number;
        // Read with the whole int range, because layerFault knows the kinds and refuses an unknown
        // one when the layer ends. Font, anchor and line style are handled the same way.
        s.kind = f.number(
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), QStringLiteral("el tipo de la figura"));
        QList<QByteArrayView> seen;
        while (!f.atEnd()) {
            const QByteArrayView key = f.word();
            // The fields may come in any order, but once: a second "puntos" would append to the
            // first. The views in seen point into the file's bytes, which outlive the list.
            if (seen.contains(key))
                f.fail(QStringLiteral("el dato «%1» está repetido").arg(shown(key)));
            seen.append(key);
            readShapeField(f, key, s);
        }
        m_layer->shapes[size_t(number)] = std::move(s);
        // Kept because layerFault runs when the layer ends, and by then the current line is a
        // different one.
        m_shapeLines[size_t(number)] = m_lines.number();
        m_lastShape = number;
    }

    void readShapeField(Fields& f, QByteArrayView key, Shape& s)
    {
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        if (key == "puntos") {
            const int count = f.number(0, kMaxPointsPerShape, QStringLiteral("el número de puntos"));
            // The total runs over all layers and is tested before the points of this shape are
            // read.
            m_points += count;
            if (m_points > kMaxPointsInAll)
                f.fail(QStringLiteral("las figuras pasan de %1 puntos").arg(kMaxPointsInAll));
            for (int i = 0; i < count; ++i) {
                const double x = f.real([i] { return QStringLiteral("la x del punto %1").arg(i); });
                const double y = f.real([i] { return QStringLiteral("la y del punto %1").arg(i); });
                s.points.append(QPointF(x, y));
            }
        } else if (key == "nombre") {
            s.name = f.string(QStringLiteral("el nombre"));
        } else if (key == "texto") {
            s.text = f.string(QStringLiteral("el texto"));
        } else if (key == "fuente") {
            s.font = f.number(least, most, QStringLiteral("la fuente"));
        } else if (key == "ancla") {
            s.anchor = f.number(least, most, QStringLiteral("la alineación"));
        } else if (key == "angulo") {
            s.angle = f.real(QStringLiteral("el ángulo"));
        } else if (key == "linea") {
            s.lineColour = f.colour(QStringLiteral("el color de línea"));
        } else if (key == "relleno") {
            s.fillColour = f.colour(QStringLiteral("el color de relleno"));
        } else if (key == "estilo") {
            s.lineStyle = f.number(least, most, QStringLiteral("el estilo de línea"));
        } else if (key == "diametro") {
            s.dotSize = f.real(QStringLiteral("el diámetro"));
        } else if (key == "grupo") {
            // -1, no group, is accepted although the writer leaves it out; 0 is neither a group
            // nor the mark for none.
            s.owner = f.number(-1, kMaxShapeNumber, QStringLiteral("el grupo"));
            if (s.owner == 0)
                f.fail(QStringLiteral("el grupo no puede ser 0"));
        } else if (key == "miembros") {
            // Whether the members exist is left to layerFault, since a group may name shapes that
            // stand on later lines.
            const int count = f.number(0, kMaxShapeNumber, QStringLiteral("el número de miembros"));
            for (int i = 0; i < count; ++i)
                s.members.append(f.number(1, kMaxShapeNumber, QStringLiteral("un miembro")));
        } else if (key == "desactivados") {
            // Rebuilds the mask from the list of indices: 0 and 2 give 1 | 4 = 5.
            const int count = f.number(0, kConnectionPoints, QStringLiteral("el número de puntos desactivados"));
            for (int i = 0; i < count; ++i)
                s.disabledPoints |= quint16(
                    1u << f.number(0, kConnectionPoints - 1, QStringLiteral("un punto de conexión desactivado")));
        } else if (key == "enlace0" || key == "enlace1") {
            Glue& g = s.glue[key == "enlace0" ? 0 : 1];
            // A free end has no field at all, so 0 is out of range here.
            g.shape = f.number(1, kMaxShapeNumber, QStringLiteral("la figura del enlace"));
            g.point = f.number(0, kConnectionPoints - 1, QStringLiteral("el punto de conexión del enlace"));
        } else {
            f.fail(QStringLiteral("«%1» no es un dato de figura").arg(shown(key)));
        }
    }

    // The checks that need the whole layer, with the line of the shape at fault.
    void finishLayer()
    {
        // No layer is open before the first layer line, nor at the end line of a file without
        // layers.
        if (!m_layer)
            return;
        if (const auto fault = layerFault(*m_layer, int(m_content.fonts.size())))
            throw Damage{m_shapeLines[size_t(fault->shape)], fault->reason};
    }

    Lines m_lines;
    DrawingContent m_content;
    Layer* m_layer = nullptr;
    int m_layerNumber = 0;
    int m_lastShape = 0;
    // Slots and points so far over the whole file; unlike the members around them, they are not
    // reset for a new layer.
    qint64 m_numbers = 0;
    qint64 m_points = 0;
    std::vector<int> m_shapeLines; // of the current layer, by shape number
};

QString native(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

[[noreturn]] void refuse(const QString& description)
{
    throw errors::AppError(kBadDrawingFile, description);
}

} // namespace

QByteArray drawingFileBytes(const DrawingContent& content)
{
    // Checked before the first byte is made, so the append functions can rely on the rules without
    // testing them again.
    if (const auto reason = unwritable(content))
        throw errors::AppError(kBadDrawingCall, QStringLiteral("El dibujo no se puede guardar: %1.").arg(*reason));
    QByteArray out;
    out.append(kMagic).append(' ');
    appendInt(out, kDrawingFormatVersion);
    out.append('\n');

    const Window& w = content.window;
    out.append("ventana");
    for (double v : {w.x1, w.y1, w.x2, w.y2}) {
        out.append(' ');
        appendNumber(out, v);
    }
    out.append('\n');

    const Grid& g = content.grid;
    out.append("rejilla ");
    appendNumber(out, g.spacing);
    out.append(' ');
    appendColour(out, g.colour);
    out.append(g.visible ? " 1 " : " 0 ");
    appendInt(out, g.mode);
    out.append('\n');

    for (size_t i = 0; i < content.fonts.size(); ++i) {
        const FontSpec& f = content.fonts[i];
        out.append("fuente ");
        appendInt(out, qint64(i) + 1);
        out.append(' ');
        appendString(out, f.family);
        out.append(' ');
        appendNumber(out, f.size);
        out.append(' ');
        appendString(out, f.style);
        out.append('\n');
    }

    // The map yields the layers by rising number and the vector its shapes likewise, which is the
    // order Reader insists on.
    for (const auto& [number, layer] : content.layers) {
        out.append("capa ");
        appendInt(out, number);
        out.append(' ');
        appendString(out, layer.name);
        out.append(' ');
        appendInt(out, layer.flags);
        out.append(' ');
        appendInt(out, qint64(layer.shapes.size()));
        out.append('\n');
        for (const auto& shape : layer.shapes) {
            if (shape)
                appendShape(out, *shape);
        }
    }
    out.append("fin\n");
    return out;
}

DrawingContent readDrawingFile(const QByteArray& bytes, const QString& nameForMessages)
{
    const QString name = native(nameForMessages);
    if (bytes.isEmpty())
        refuse(QStringLiteral("El fichero \"%1\" está vacío: no es un dibujo de esquema.").arg(name));
    // LoadDrawing asks for the size before it reads the file; this test covers callers that bring
    // their own bytes.
    if (bytes.size() > kMaxDrawingFileBytes)
        refuse(QStringLiteral("El fichero \"%1\" es demasiado grande para ser un dibujo de esquema.").arg(name));

    Lines lines(bytes);
    lines.next();
    Fields header(lines.line(), 1);
    if (header.word() != kMagic)
        refuse(QStringLiteral("El fichero \"%1\" no es un dibujo de esquema.").arg(name));
    const QByteArrayView version = header.word();
    const bool digits = !version.isEmpty()
        && std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A later format may differ after the first line, so its number is judged before the rest is
    // looked at. A number too big for an int counts as later too.
    if (digits && header.atEnd()) {
        int v = 0;
        const auto result = std::from_chars(version.data(), version.data() + version.size(), v);
        if (result.ec != std::errc() || v > kDrawingFormatVersion)
            refuse(QStringLiteral("El fichero \"%1\" es de una versión posterior del programa (formato %2) y esta no "
                                  "lo puede abrir.")
                       .arg(name, shown(version)));
    }

    try {
        // digits is tested first, so front() is not called on an empty version. A leading zero is
        // refused, which rules out 0 as well as 01.
        if (!digits || !header.atEnd() || version.front() == '0')
            throw Damage{1, QStringLiteral("la versión del formato no es válida")};
        // A file cut short would otherwise be reported as damaged at the line where it breaks off.
        // Looking for the end line first gives it a message of its own; refuse throws an AppError,
        // which passes by the catch below.
        bool ended = false;
        while (!ended && lines.next())
            ended = isEndLine(lines.line());
        if (!ended)
            refuse(QStringLiteral("El fichero \"%1\" está incompleto: le falta su final.").arg(name));
        // Reader starts again from the first byte, since lines has already moved on to the end
        // line.
        return Reader(bytes).read();
    } catch (const Damage& damage) {
        if (damage.line > 0)
            refuse(QStringLiteral("El fichero \"%1\" está dañado (línea %2: %3).")
                       .arg(name)
                       .arg(damage.line)
                       .arg(damage.reason));
        refuse(QStringLiteral("El fichero \"%1\" está dañado: %2.").arg(name, damage.reason));
    }
}

void SaveDrawing(const Drawing& drawing, const QString& path)
{
    // drawingFileBytes makes the same check, but its message cannot name the file.
    if (const auto reason = unwritable(drawing.content()))
        throw errors::AppError(kBadDrawingCall,
            QStringLiteral("El dibujo no se puede guardar en el fichero \"%1\": %2.").arg(native(path), *reason));
    const QByteArray bytes = drawingFileBytes(drawing.content());
    const auto failure = [&](const QString& reason) {
        return errors::AppError(errors::kFileError,
            QStringLiteral("No se ha podido guardar el dibujo en el fichero \"%1\": %2").arg(native(path), reason));
    };
    // The bytes go to a temporary file, and a failure before commit leaves the earlier drawing at
    // the path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (file.write(bytes) != bytes.size())
        throw failure(file.errorString());
    if (!file.commit())
        throw failure(file.errorString());
}

void LoadDrawing(Drawing& drawing, const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        refuse(QStringLiteral("El fichero \"%1\" no existe.").arg(native(path)));
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("No se puede leer el fichero \"%1\": %2").arg(native(path), file.errorString()));
    // Asked before readAll, so that an oversized file is not brought into memory.
    if (file.size() > kMaxDrawingFileBytes)
        refuse(
            QStringLiteral("El fichero \"%1\" es demasiado grande para ser un dibujo de esquema.").arg(native(path)));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got without reporting an error, so a read that failed partway
    // shows up here.
    if (file.error() != QFileDevice::NoError)
        refuse(QStringLiteral("No se puede leer el fichero \"%1\": %2").arg(native(path), file.errorString()));
    DrawingContent content = readDrawingFile(bytes, path);

    // The drawing's fonts keep their handles; the file's others follow them.
    std::vector<FontSpec> fonts = drawing.content().fonts;
    // handle[h] is the new handle for the file's handle h; entry 0 stays 0, the default font. If
    // the drawing has fonts A and B and the file has B and C, handle becomes 0, 2, 3 and the
    // merged list is A, B, C.
    std::vector<int> handle(content.fonts.size() + 1, 0);
    for (size_t i = 0; i < content.fonts.size(); ++i) {
        // The search includes fonts added earlier in this loop, so a font listed twice in the file
        // ends up with one handle.
        const auto found = std::find(fonts.begin(), fonts.end(), content.fonts[i]);
        if (found == fonts.end()) {
            fonts.push_back(content.fonts[i]);
            handle[i + 1] = int(fonts.size());
        } else {
            handle[i + 1] = int(found - fonts.begin()) + 1;
        }
    }
    for (auto& [number, layer] : content.layers) {
        for (auto& shape : layer.shapes) {
            // layerFault has limited font to the range from 0 to the file's font count, so the
            // index fits. This runs over every layer, since copies on other layers carry handles
            // too.
            if (shape)
                shape->font = handle[size_t(shape->font)];
        }
    }
    content.fonts = std::move(fonts);
    drawing.replaceContent(std::move(content));
}

} // namespace schematic
