// Draws the three pictures of the filing page (data/logo.gif, fondo.gif, bg.gif). Not part of
// the build: run it by hand in data/ after changing a picture:
//   g++ -std=c++20 -fPIC page_pictures.cpp -o page_pictures $(pkg-config --cflags --libs Qt6Gui) -lgif
//   QT_QPA_PLATFORM=offscreen ./page_pictures
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <gif_lib.h>

static bool writeGif(const QImage& source, const char* path)
{
    QImage img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> table = img.colorTable();
    int count = 2;
    while (count < table.size())
        count *= 2;
    ColorMapObject* map = GifMakeMapObject(count, nullptr);
    for (int i = 0; i < count; ++i) {
        QRgb c = i < table.size() ? table[i] : 0;
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path, false, &error);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr);
    for (int y = 0; y < img.height(); ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(img.constScanLine(y)), img.width());
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return true;
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QColor blue(0x1f, 0x4e, 0x8c), yellow(0xff, 0xc8, 0x1e), pale(0xc4, 0xd4, 0xe8);
    // logo.gif: the program's mark and its name, low enough for the heading below it.
    {
        QImage img(240, 46, QImage::Format_RGB32);
        img.fill(QColor(0xee, 0xee, 0xee));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(3, 3, 40, 40), 8, 8);
        const QPointF bolt[] = {{26, 6}, {12, 26}, {21, 26}, {18, 40}, {34, 20}, {25, 20}, {30, 6}};
        p.setBrush(yellow);
        p.drawPolygon(bolt, 7);
        p.setPen(blue);
        QFont f("DejaVu Sans", 15, QFont::Bold);
        p.setFont(f);
        p.drawText(QRectF(52, 2, 186, 24), Qt::AlignLeft | Qt::AlignVCenter, "Parvenza");
        QFont s("DejaVu Sans", 8);
        p.setFont(s);
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(QRectF(52, 26, 186, 18), Qt::AlignLeft | Qt::AlignVCenter, "Baja tensión · Tramitación");
        p.end();
        writeGif(img, "logo.gif");
    }
    // fondo.gif: a quiet tile for the page's background.
    {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(QColor(0xee, 0xee, 0xee));
        QPainter p(&img);
        p.setPen(QPen(QColor(0xe2, 0xe6, 0xec), 1));
        for (int k = -48; k < 96; k += 12)
            p.drawLine(k, 48, k + 48, 0);
        p.end();
        writeGif(img, "fondo.gif");
    }
    // bg.gif: a single-line schematic drawn faintly at the panel's right.
    {
        QImage img(200, 348, QImage::Format_RGB32);
        img.fill(QColor(0xee, 0xee, 0xee));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pale, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(100, 10, 100, 120);
        p.drawRect(QRectF(86, 30, 28, 28));
        p.drawLine(100, 120, 120, 100);
        p.drawLine(100, 140, 100, 170);
        p.drawLine(30, 170, 170, 170);
        for (int x : {30, 76, 124, 170}) {
            p.drawLine(x, 170, x, 220);
            p.drawLine(x, 220, x + 14, 204);
            p.drawLine(x, 236, x, 320);
            p.drawEllipse(QPointF(x, 326), 5, 5);
        }
        p.end();
        writeGif(img, "bg.gif");
    }
    return 0;
}
