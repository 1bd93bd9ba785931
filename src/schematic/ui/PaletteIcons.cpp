#include "PaletteIcons.h"

#include "schematic/DrawingPainter.h"
#include "schematic/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace schematic {

namespace {

constexpr int kIconSize = 32;

QPixmap blank()
{
    QPixmap p(kIconSize, kIconSize);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

QIcon elementIcon(int number)
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (number == 19) {
        QFont f = p.font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0, 70, 160));
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
        return QIcon(picture);
    }
    Drawing d;
    FontTable fonts;
    SymbolContext ctx{d, fonts};
    if (!drawElement(ctx, number, 0, 0))
        return {};
    // The symbol's whole box, with a little room, fills the icon.
    const QRectF box = d.box(d.shapeNumbers(true).first()).adjusted(-1, -1, 1, 1);
    const double side = std::max(box.width(), box.height());
    const QPointF c = box.center();
    d.SetWindow(c.x() - side / 2, c.y() - side / 2, c.x() + side / 2, c.y() + side / 2);
    PaintOptions options;
    options.background = false;
    options.lineWidth = 1.3;
    paintDrawing(p, d, QRectF(picture.rect()), options);
    return QIcon(picture);
}

namespace {

using Draw = std::function<void(QPainter&)>;

QIcon drawn(const Draw& draw)
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return QIcon(picture);
}

void letters(QPainter& p, const QRectF& r, const QString& text, int pixels, bool bold = true)
{
    QFont f = p.font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF{tip, tip - 6 * u + 3.5 * n, tip - 6 * u - 3.5 * n});
    p.restore();
}

const QColor kBlue(0, 0, 255);

// The tool buttons' pictures, in the palette's order.
const std::vector<Draw>& toolPictures()
{
    static const std::vector<Draw> pictures{
        // 1 straight connector: two terminals and a wire between them
        [](QPainter& p) {
            p.drawLine(6, 26, 26, 6);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(6, 26), 3, 3);
            p.drawEllipse(QPointF(26, 6), 3, 3);
        },
        // 2 angled connector
        [](QPainter& p) {
            p.drawPolyline(QPolygonF{{6, 26}, {6, 8}, {26, 8}});
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(6, 26), 3, 3);
            p.drawEllipse(QPointF(26, 8), 3, 3);
        },
        // 3 connection dot
        [](QPainter& p) {
            p.drawLine(4, 16, 28, 16);
            p.drawLine(16, 16, 16, 28);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(16, 16), 4, 4);
        },
        // 4 insert a text
        [](QPainter& p) { letters(p, QRectF(0, 0, 32, 32), QStringLiteral("T"), 24); },
        // 5 larger font
        [](QPainter& p) {
            letters(p, QRectF(0, 4, 22, 28), QStringLiteral("A"), 22);
            letters(p, QRectF(18, 0, 14, 16), QStringLiteral("+"), 16);
        },
        // 6 smaller font
        [](QPainter& p) {
            letters(p, QRectF(0, 8, 20, 24), QStringLiteral("A"), 14);
            letters(p, QRectF(18, 0, 14, 16), QStringLiteral("−"), 16);
        },
        // 7 turn the text
        [](QPainter& p) {
            p.save();
            p.translate(12, 18);
            p.rotate(-90);
            letters(p, QRectF(-12, -10, 24, 20), QStringLiteral("A"), 18);
            p.restore();
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(14, 4, 14, 14), 90 * 16, -180 * 16);
            arrowHead(p, QPointF(21, 18), QPointF(25, 17));
        },
        // 8 free line
        [](QPainter& p) { p.drawLine(5, 27, 27, 5); },
        // 9 vertical alignment: shapes brought onto one vertical line
        [](QPainter& p) {
            p.setPen(QPen(kBlue, 1.2, Qt::DashLine));
            p.drawLine(8, 3, 8, 29);
            p.setPen(QPen(Qt::black, 1.6));
            p.drawRect(QRectF(8, 6, 16, 7));
            p.drawRect(QRectF(8, 19, 10, 7));
        },
        // 10 horizontal alignment
        [](QPainter& p) {
            p.setPen(QPen(kBlue, 1.2, Qt::DashLine));
            p.drawLine(3, 8, 29, 8);
            p.setPen(QPen(Qt::black, 1.6));
            p.drawRect(QRectF(6, 8, 7, 16));
            p.drawRect(QRectF(19, 8, 7, 10));
        },
        // 11 simple selection: the pointer
        [](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF{{9, 4}, {9, 25}, {14, 20}, {18, 28}, {21, 27}, {17, 19}, {24, 19}});
        },
        // 12 multiple selection: an area
        [](QPainter& p) {
            p.setPen(QPen(Qt::black, 1.4, Qt::DashLine));
            p.drawRect(QRectF(4, 4, 24, 18));
            p.setPen(QPen(Qt::black, 1.4));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF{{18, 14}, {18, 29}, {21.5, 25.5}, {24, 30}, {26, 29}, {23.5, 24.5}, {28, 24.5}});
        },
        // 13 the title block
        [](QPainter& p) {
            p.drawRect(QRectF(3, 5, 26, 22));
            p.drawLine(QPointF(3, 20), QPointF(29, 20));
            p.drawLine(QPointF(18, 20), QPointF(18, 27));
        },
        // 14 equal horizontal spacing
        [](QPainter& p) {
            for (double x : {4.0, 14.0, 24.0})
                p.drawRect(QRectF(x, 10, 4, 12));
            p.setPen(QPen(kBlue, 1.2));
            p.drawLine(QPointF(8, 27), QPointF(14, 27));
            p.drawLine(QPointF(18, 27), QPointF(24, 27));
        },
        // 15 equal vertical spacing
        [](QPainter& p) {
            for (double y : {4.0, 14.0, 24.0})
                p.drawRect(QRectF(10, y, 12, 4));
            p.setPen(QPen(kBlue, 1.2));
            p.drawLine(QPointF(27, 8), QPointF(27, 14));
            p.drawLine(QPointF(27, 18), QPointF(27, 24));
        },
        // 16 cable stub: a wire leaving with a blue arrowhead
        [](QPainter& p) {
            p.drawRect(QRectF(11, 2, 10, 8));
            p.drawLine(QPointF(16, 10), QPointF(16, 26));
            p.setPen(QPen(kBlue, 1));
            arrowHead(p, QPointF(16, 30), QPointF(16, 24));
        },
    };
    return pictures;
}

} // namespace

QIcon toolIcon(int number)
{
    const auto& pictures = toolPictures();
    if (number < 1 || number > int(pictures.size()))
        return {};
    return drawn(pictures[size_t(number - 1)]);
}

QCursor placementCursor()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(0, 8, 16, 8);
    p.drawLine(8, 0, 8, 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, 8, 16, 8);
    p.drawLine(8, 0, 8, 16);
    p.setPen(QPen(QColor(0, 0, 200), 1));
    p.drawRect(QRect(14, 14, 8, 16));
    p.end();
    return QCursor(picture, 8, 8);
}

} // namespace schematic
