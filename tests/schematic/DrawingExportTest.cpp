/*
 * Paints drawings and checks the result by its pixels: as BMP and GIF pictures, as a screen view
 * and as a printed PDF page. Several tests build a Scene whose shapes have known places, export or
 * paint it, read the result back and compare single pixels at places that pixelOf works out from
 * world coordinates. GIFs come back through decodeGif, and the PDF goes through the tools pdftoppm
 * and pdftotext, which must be found on the path. Files are written to a temporary folder of the
 * test's own, so tests share no state and can run in any order.
 */
#include "schematic/DrawingExport.h"
#include "schematic/DrawingPainter.h"

#include "errors/AppError.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace schematic;

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Leaves the alpha out, so two colours that differ only in alpha give the same text and count as
// equal wherever colours are compared through this function.
std::string rgb(QRgb c)
{
    return "rgb(" + std::to_string(qRed(c)) + ", " + std::to_string(qGreen(c)) + ", " + std::to_string(qBlue(c)) + ")";
}

// Compares the colours as text so that a failure prints three readable numbers instead of one
// packed integer. It is a macro so that a failure is reported at the test's own line. The image
// argument is evaluated once, so a call that renders a picture may stand there; x and y are
// evaluated twice, so they must have no side effects.
#define EXPECT_PIXEL(image, x, y, colour)                                                                              \
    EXPECT_EQ(rgb((image).pixel((x), (y))), rgb(colour)) << "at " << (x) << ", " << (y)

// A GIF read back with the library that writes it (Qt may have no reader of its own): the
// first frame through its colour map, as RGB32.
QImage decodeGif(const QByteArray& bytes)
{
    struct Source {
        const QByteArray* bytes;
        qsizetype at = 0;
    } source{&bytes};
    // giflib pulls its bytes through this callback and hands back, as UserData, the pointer given
    // to DGifOpen. The source therefore has to live until DGifCloseFile.
    auto read = [](GifFileType* gif, GifByteType* into, int length) -> int {
        auto* s = static_cast<Source*>(gif->UserData);
        // Near the end of the data fewer bytes are left than asked for. The short count, down to
        // 0, tells giflib that the input has run out, and nothing is read past the array.
        const int n = int(std::min<qsizetype>(length, s->bytes->size() - s->at));
        std::memcpy(into, s->bytes->constData() + s->at, size_t(n));
        s->at += n;
        return n;
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (!gif) {
        ADD_FAILURE() << "DGifOpen: " << GifErrorString(error);
        return {};
    }
    QImage image;
    // A failure here does not return at once, for the handle still has to be closed below. The
    // image stays null and the caller gets that.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        ADD_FAILURE() << "DGifSlurp: " << GifErrorString(gif->Error);
    } else {
        const SavedImage& frame = gif->SavedImages[0];
        // A frame's own colour map takes precedence over the file's global one, as the GIF format
        // has it.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        // With the frame at the canvas's corner, pixel (x, y) of the frame is pixel (x, y) of the
        // picture, which is what the loops below rely on.
        EXPECT_EQ(frame.ImageDesc.Left, 0);
        EXPECT_EQ(frame.ImageDesc.Top, 0);
        image = QImage(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int y = 0; y < frame.ImageDesc.Height; ++y) {
            for (int x = 0; x < frame.ImageDesc.Width; ++x) {
                // The raster is one byte a pixel, row after row without padding: in a frame 787
                // wide, pixel (3, 2) is byte 2 * 787 + 3 = 1577.
                const int i = frame.RasterBits[y * frame.ImageDesc.Width + x];
                EXPECT_LT(i, map->ColorCount);
                const GifColorType c = map->Colors[i];
                image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
    }
    // Frees the saved frames and colour maps too, so it comes after the pixels have been copied
    // into the image.
    DGifCloseFile(gif, &error);
    return image;
}

QImage readGif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return decodeGif(file.readAll());
}

// Where a world point of the default window (0,0)-(200,200) lands in a picture: 439
// pixels for its 200 units, its centre in the middle of the 787 by 439 pixels.
constexpr double kScale = 439.0 / 200;
// The cast drops the fraction, which gives the pixel that contains the point. For (170, 100) x is
// 393.5 + 70 * 2.195 = 547.15 and y is 219.5, so the pixel is (547, 219). Points outside the
// window can still be in the picture, since it is about 358 units wide at this scale.
QPoint pixelOf(double x, double y)
{
    return QPoint(int(393.5 + (x - 100) * kScale), int(219.5 + (y - 100) * kScale));
}

// A blue arrowhead about the window's centre and a black line to its right, at the
// height of the centre: the middle of a row of pixels.
class Scene {
public:
    Scene()
    {
        // The arrowhead's point is at (140, 100) and the line starts at 150, which leaves a white
        // gap between them for expectScene to probe at 145.
        arrow = d.AddShape(kPolygon);
        d.SetPoint(arrow, 0, 60, 60);
        d.SetPoint(arrow, 1, 140, 100);
        d.SetPoint(arrow, 2, 60, 140);
        d.SetFillColour(arrow, kBlue);
        line = d.AddLine(150, 100, 190, 100);
    }
    Drawing d;
    int arrow = 0, line = 0;
};

// What every picture of the scene shows.
void expectScene(const QImage& image)
{
    // The size comes first because the fixed corners below would lie outside a smaller or null
    // image. ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(image.size(), QSize(787, 439));
    const QPoint inside = pixelOf(100, 100);
    EXPECT_PIXEL(image, inside.x(), inside.y(), kBlue);
    const QPoint alongLine = pixelOf(170, 100);
    EXPECT_PIXEL(image, alongLine.x(), alongLine.y(), kBlack);
    // White about it: the corners, beside the line, outside the arrowhead's point.
    for (const QPoint p : {QPoint(0, 0), QPoint(786, 0), QPoint(0, 438), QPoint(786, 438), pixelOf(170, 104),
             pixelOf(170, 96), pixelOf(145, 100), pixelOf(100, 70)})
        EXPECT_PIXEL(image, p.x(), p.y(), kWhite);
}

TEST(DrawingPictures, BitmapAndGifShowTheDrawingAt787By439)
{
    QTemporaryDir dir;
    Scene scene;
    const QString bmp = dir.filePath(QStringLiteral("esquema.bmp"));
    const QString gif = dir.filePath(QStringLiteral("esquema.gif"));
    ExportBitmap(scene.d, bmp);
    ExportGif(scene.d, gif);
    {
        SCOPED_TRACE("BMP");
        QImage image(bmp, "BMP");
        EXPECT_FALSE(image.isNull());
        expectScene(image);
    }
    {
        SCOPED_TRACE("GIF");
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // peek leaves the file position alone, so both comparisons see the same first six bytes.
        EXPECT_TRUE(file.peek(6) == "GIF89a" || file.peek(6) == "GIF87a");
        file.close();
        expectScene(readGif(gif));
    }
    // Written again over the last ones.
    scene.d.DeleteShape(scene.arrow);
    // With the arrowhead gone the centre must turn white, which shows that the second export
    // replaced the first picture and that readGif is not seeing the old file.
    ExportGif(scene.d, gif);
    const QImage again = readGif(gif);
    const QPoint inside = pixelOf(100, 100);
    EXPECT_PIXEL(again, inside.x(), inside.y(), kWhite);
    // Exactly the two pictures: an export must not leave a temporary file behind. The names come
    // back sorted, so the order in the list matters.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"esquema.bmp", "esquema.gif"}));
}

TEST(DrawingPictures, TheWindowFitsWithOneScaleCentred)
{
    // A window four times as wide as high fills the picture's width: 787 pixels for 400
    // units, the same scale downwards, its centre (200, 50) in the middle.
    Drawing d;
    d.SetWindow(0, 0, 400, 100);
    // At 1.9675 pixels a unit, the dot at (10, 90) is expected at x = 393.5 - 190 * 1.9675 =
    // 19.675 and y = 219.5 + 40 * 1.9675 = 298.2, which is pixel (19, 298). Stretched to the full
    // height it would be at row 395, the place checked for white after the loop.
    const double scale = 787.0 / 400;
    const QPointF points[] = {{10, 90}, {200, 50}, {390, 10}, {300, 80}};
    for (const QPointF& p : points)
        d.AddDot(p.x(), p.y(), 4);
    const QImage image = renderPicture(d);
    for (const QPointF& p : points) {
        SCOPED_TRACE(testing::Message() << "world " << p.x() << ", " << p.y());
        const int x = int(393.5 + (p.x() - 200) * scale);
        const int y = int(219.5 + (p.y() - 50) * scale);
        EXPECT_PIXEL(image, x, y, kBlack);
        EXPECT_PIXEL(image, x, y + 6, kWhite); // the dot is 4 units (about 8 pixels) across
        EXPECT_PIXEL(image, x + 6, y, kWhite);
    }
    // Stretched to fill, (10, 90) would land far lower.
    EXPECT_PIXEL(image, int(10 * scale), int(90 * 4.39), kWhite);

    // The window the other way: taller than the picture, its height fits.
    d.SetWindow(100, -100, 200, 300); // centre (150, 100), 439 pixels for 400 units
    const QImage tall = renderPicture(d);
    const double s = 439.0 / 400;
    // Both dots are at the window's right edge or beyond it: x = 200 is the edge and x = 300 lies
    // 100 units outside. The picture still shows them, at columns 448 and 558, because it is wider
    // than the window and the space at the sides belongs to the drawing too.
    EXPECT_PIXEL(tall, int(393.5 + (200 - 150) * s), int(219.5 + (50 - 100) * s), kBlack);
    EXPECT_PIXEL(tall, int(393.5 + (300 - 150) * s), int(219.5 + (80 - 100) * s), kBlack);
}

TEST(DrawingPictures, NoSelectionInPicturesTheViewHasIt)
{
    Scene scene;
    scene.d.SelectShape(scene.arrow, false);
    // Inside the arrowhead's box, outside the arrowhead.
    const QPoint boxOnly = pixelOf(100, 62);
    // At x = 100 the arrowhead's upper edge is at y = 80, so y = 62 is outside it but two units
    // inside its box, which starts at 60. Only a painted selection can colour that pixel.
    EXPECT_PIXEL(renderPicture(scene.d), boxOnly.x(), boxOnly.y(), kWhite);

    // The same drawing painted with the selection asked for. Without this half, the white pixels
    // would also pass if the selection were never painted at all.
    QImage view(kPictureSize, QImage::Format_RGB32);
    QPainter painter(&view);
    PaintOptions options;
    options.selection = true;
    paintDrawing(painter, scene.d, QRectF(QPointF(0, 0), QSizeF(kPictureSize)), options);
    painter.end();
    EXPECT_PIXEL(view, boxOnly.x(), boxOnly.y(), kSelectionColour);

    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("seleccion.bmp"));
    ExportBitmap(scene.d, bmp);
    EXPECT_PIXEL(QImage(bmp), boxOnly.x(), boxOnly.y(), kWhite);
    const QString gif = dir.filePath(QStringLiteral("seleccion.gif"));
    ExportGif(scene.d, gif);
    EXPECT_PIXEL(readGif(gif), boxOnly.x(), boxOnly.y(), kWhite);
}

TEST(DrawingPictures, HiddenLayersAreNotPainted)
{
    Scene scene;
    Drawing& d = scene.d;
    const int undo = d.AddLayer(QStringLiteral("Deshacer"));
    d.CopyLayer(kDrawingLayer, undo);
    // Flags of 0 hide the layer. DeleteShape and AddLine below change the drawing layer alone, so
    // the two layers then differ at the three places looked at.
    d.SetLayerFlags(undo, 0);
    // The drawing changes: the copy keeps the scene.
    d.DeleteShape(scene.arrow);
    d.DeleteShape(scene.line);
    d.AddLine(10, 100, 50, 100);
    const QPoint copyLine = pixelOf(170, 100);
    const QPoint copyArrow = pixelOf(100, 100);
    const QPoint drawingLine = pixelOf(30, 100);
    QImage image = renderPicture(d);
    EXPECT_PIXEL(image, copyLine.x(), copyLine.y(), kWhite);
    EXPECT_PIXEL(image, copyArrow.x(), copyArrow.y(), kWhite);
    EXPECT_PIXEL(image, drawingLine.x(), drawingLine.y(), kBlack);
    // Shown, the copy is painted as well.
    d.SetLayerFlags(undo, kLayerShownAndEditable);
    image = renderPicture(d);
    EXPECT_PIXEL(image, copyLine.x(), copyLine.y(), kBlack);
    EXPECT_PIXEL(image, copyArrow.x(), copyArrow.y(), kBlue);
}

// Whether a colour is within a pixel of a place (points are put on whole pixels).
bool colourNear(const QImage& image, QPoint at, QRgb colour)
{
    // Looks at the 3 by 3 pixels about the place, so the place must be at least one pixel away
    // from the image's edge.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixel(at + QPoint(dx, dy)) == colour)
                return true;
        }
    }
    return false;
}

TEST(DrawingPictures, TheGridShowsOnTheScreenWhenVisibleAndNeverInPictures)
{
    Drawing d;
    const QRgb green = qRgb(0, 160, 0);
    d.SetGrid(5, green);
    QImage white(kPictureSize, QImage::Format_RGB32);
    white.fill(kWhite);
    auto screen = [&] {
        // The image is not filled here: comparing it with the all-white one also checks that
        // paintDrawing covers every pixel of the rectangle with its background.
        QImage image(kPictureSize, QImage::Format_RGB32);
        QPainter p(&image);
        paintDrawing(p, d, QRectF(image.rect()));
        return image;
    };
    EXPECT_TRUE(screen() == white);
    d.SetGridMode(1); // snapping is not showing
    EXPECT_TRUE(screen() == white);

    d.SetGridVisible(true);
    const QImage image = screen();
    // The last point, (-50, 195), lies outside the window but inside the picture, at pixel (64,
    // 428): the grid has to go on past the window's sides.
    for (const QPointF& p : {QPointF(100, 100), QPointF(105, 100), QPointF(0, 5), QPointF(-50, 195)})
        EXPECT_TRUE(colourNear(image, pixelOf(p.x(), p.y()), green)) << p.x() << ", " << p.y();
    // The grid step is 5 units, about 11 pixels, so halfway between points is more than 5 pixels
    // from the nearest one, beyond the one pixel that colourNear allows.
    EXPECT_FALSE(colourNear(image, pixelOf(102.5, 102.5), green));
    // Halfway between two points of one column: this would be green if the grid were drawn as
    // lines instead of points.
    EXPECT_FALSE(colourNear(image, pixelOf(100, 102.5), green));
    EXPECT_TRUE(renderPicture(d) == white) << "a picture is a document";
}

TEST(DrawingPictures, AFailureToWriteThrowsAFileErrorAndLeavesNoFile)
{
    QTemporaryDir dir;
    Scene scene;
    // This folder is never created, so no file inside it can be opened for writing.
    const QString folder = dir.filePath(QStringLiteral("no existe"));
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const Case cases[] = {
        {"esquema.bmp", [&](const QString& path) { ExportBitmap(scene.d, path); }},
        {"esquema.gif", [&](const QString& path) { ExportGif(scene.d, path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        try {
            c.write(path);
            // Reached only if the export did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "written";
        } catch (const errors::AppError& e) {
            EXPECT_EQ(e.number(), errors::kFileError);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.name))) << e.description().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(path));
        // A folder where the file should be: no file written over it, none beside it.
        const QString taken = dir.filePath(QLatin1String(c.name));
        // The first case's folder is still there during the second case. It does not disturb the
        // last check, since QDir::Files leaves folders out.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c.name)));
        EXPECT_THROW(c.write(taken), errors::AppError);
        EXPECT_TRUE(QFileInfo(taken).isDir());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }
}

// An image of many colours: three that cover most of it and a crowd of colours each on
// one pixel.
QImage crowdedImage(int rare)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(qRgb(250, 250, 250));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(200, 30, 30));
    }
    for (int y = 30; y < 50; ++y) {
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(20, 120, 40));
    }
    // Each i gives a colour of its own: red holds i % 256 and blue holds i / 256. For i = 300 it
    // is pixel (0, 63) with colour (44, 52, 40). The blue product passes 255 from i = 1792 on and
    // would no longer be a valid channel, so rare must stay below that. None of these colours
    // equals one of the three large areas.
    for (int i = 0; i < rare; ++i)
        image.setPixel(i % 100, 60 + i / 100, qRgb(i % 256, (i * 7) % 256, (i / 256) * 40));
    return image;
}

TEST(DrawingPictures, GifKeepsItsColoursExactUpTo256AndTheMostFrequentBeyond)
{
    {
        SCOPED_TRACE("253 colours");
        // 250 rare colours and the three large ones make 253, which fit in a GIF's colour map of
        // 256, so every pixel must come back unchanged.
        const QImage image = crowdedImage(250);
        EXPECT_EQ(decodeGif(gifBytes(image)), image);
    }
    SCOPED_TRACE("1003 colours");
    const QImage image = crowdedImage(1000);
    const QImage decoded = decodeGif(gifBytes(image));
    ASSERT_EQ(decoded.size(), image.size());
    // Collected from the decoded pixels: the colours that are really used, not the entries of the
    // colour map.
    QSet<QRgb> palette;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            palette.insert(decoded.pixel(x, y));
    }
    EXPECT_LE(palette.size(), 256);
    for (const QRgb frequent : {qRgb(250, 250, 250), qRgb(200, 30, 30), qRgb(20, 120, 40)})
        EXPECT_TRUE(palette.contains(frequent)) << rgb(frequent);
    EXPECT_PIXEL(decoded, 50, 10, qRgb(200, 30, 30));
    EXPECT_PIXEL(decoded, 50, 40, qRgb(20, 120, 40));
    EXPECT_PIXEL(decoded, 50, 90, qRgb(250, 250, 250));
    // Every other colour becomes the nearest one kept.
    auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    int changed = 0;
    // The 1000 rare pixels fill rows 60 to 69 exactly, the last one being i = 999 at (99, 69).
    for (int y = 60; y < 70; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb original = image.pixel(x, y);
            const QRgb kept = decoded.pixel(x, y);
            if (palette.contains(original)) {
                EXPECT_EQ(rgb(kept), rgb(original));
                continue;
            }
            ++changed;
            for (const QRgb other : palette)
                ASSERT_LE(distance(original, kept), distance(original, other)) << x << ", " << y;
        }
    }
    // Makes sure that the comparison above ran at all. At most 256 colours are kept and three are
    // the large areas', so at least 1000 - 253 = 747 pixels must have changed.
    EXPECT_GT(changed, 0);
}

// --- The printout

class DrawingPrintout : public ::testing::Test {
protected:
    // The scene and a text printed to a PDF file.
    QString printScene()
    {
        scene.d.SetShapeText(text, QStringLiteral("Cuadro general"));
        const QString pdf = m_dir.filePath(QStringLiteral("esquema.pdf"));
        // The writer is local, so it is gone, and its file with it closed, before a test gives the
        // path to another program.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        printDrawing(scene.d, writer);
        return pdf;
    }

    // Runs a poppler tool; its standard output.
    QByteArray run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure the tests stop at their own check for a null page image.
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
    Scene scene;
    // Uses the scene, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    int text = scene.d.AddShape(kText);
};

TEST_F(DrawingPrintout, APdfShowsTheArrowheadBlueAndHoldsTheText)
{
    // Above the arrowhead, whose highest corner is at y = 60, so that the text does not cover the
    // page's centre, where the blue is looked for.
    scene.d.SetPoint(text, 0, 100, 20);
    const QString pdf = printScene();
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // At 50 dots an inch an A4 page is about 413 by 585 pixels. With -singlefile the tool adds
    // only the extension to the name, without a page number, hence pagina.png below.
    run(QStringLiteral("pdftoppm"), {"-r", "50", "-png", "-singlefile", pdf, m_dir.filePath("pagina")});
    const QImage page(m_dir.filePath(QStringLiteral("pagina.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()); // A4 upright
    // The window fits the page's width about its centre: the arrowhead is there.
    EXPECT_PIXEL(page, page.width() / 2, page.height() / 2, kBlue);
    EXPECT_PIXEL(page, page.width() / 2, page.height() / 6, kWhite);

    // The dash makes pdftotext write to its standard output, which run returns. Finding the words
    // shows that the text was printed as text and not as a picture of it.
    const QByteArray words = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(words.contains("Cuadro general")) << words.toStdString();
}

TEST_F(DrawingPrintout, TheGridStaysOnTheScreen)
{
    scene.d.SetGrid(5, qRgb(0, 0, 255));
    scene.d.SetGridVisible(true);
    scene.d.SetGridMode(2);
    const QString pdf = printScene();
    run(QStringLiteral("pdftoppm"), {"-r", "50", "-png", "-singlefile", pdf, m_dir.filePath("pagina")});
    const QImage page(m_dir.filePath(QStringLiteral("pagina.png")));
    ASSERT_FALSE(page.isNull());
    // Above the drawing's shapes the page is white: no grid point printed.
    int bluish = 0;
    // The band ends at a quarter of the page's height, above the arrowhead, which is blue itself
    // and would be counted.
    for (int y = page.height() / 10; y < page.height() / 4; ++y) {
        for (int x = page.width() / 10; x < page.width() * 9 / 10; ++x) {
            const QRgb c = page.pixel(x, y);
            // A grid point thinned out over white at this low resolution still has more blue than
            // red, while black, white and the greys between them have the two equal. The margin of
            // 20 allows for small differences in rendering.
            bluish += qBlue(c) > qRed(c) + 20;
        }
    }
    EXPECT_EQ(bluish, 0);
}

} // namespace
