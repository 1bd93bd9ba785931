// Draws the program's icon in the PNG sizes of packaging/icons/ (the same drawing as
// packaging/parvenza.svg and as the window icon of app/Startup.cpp). Not part of the build: run
// it by hand in packaging/icons/ after changing the icon:
//   g++ -std=c++20 -fPIC icons.cpp -o icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x8c));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        const QPointF bolt[] = {{18, 3}, {8, 18}, {15, 18}, {12, 29}, {24, 13}, {17, 13}, {21, 3}};
        p.setBrush(QColor(0xff, 0xc8, 0x1e));
        p.drawPolygon(bolt, 7);
        p.end();
        QDir().mkpath(QString("%1x%1").arg(size));
        img.save(QString("%1x%1/parvenza.png").arg(size));
    }
}
