/*
 * Paints a drawing into an image or onto a page, and turns the image into BMP or GIF bytes. Both
 * exports take the same path: render the picture, encode it wholly in memory, then write the bytes
 * in one go, so an encoding failure never touches the target file. The GIF encoder first builds a
 * palette from the image and then maps each pixel to a palette index, row by row. Printing skips
 * the image and paints straight onto the device.
 */
#include "DrawingExport.h"

#include "DrawingPainter.h"
#include "errors/AppError.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace schematic {

QImage renderPicture(const Drawing& drawing, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintOptions options;
    options.grid = false;
    paintDrawing(painter, drawing, QRectF(QPointF(0, 0), QSizeF(size)), options);
    painter.end();
    return image;
}

namespace {

[[noreturn]] void fileFailure(const QString& path, const QString& reason)
{
    throw errors::AppError(errors::kFileError,
        QStringLiteral("No se ha podido escribir el fichero \"%1\": %2").arg(QDir::toNativeSeparators(path), reason));
}

// Throwing before commit() leaves an existing file at the path unchanged, because QSaveFile then
// discards its temporary file.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fileFailure(path, file.errorString());
    if (file.write(bytes) != bytes.size())
        fileFailure(path, file.errorString());
    if (!file.commit())
        fileFailure(path, file.errorString());
}

// The write callback for giflib, with the target QByteArray in UserData. Returning any count other
// than length would tell giflib that the write failed.
int appendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    auto* buffer = static_cast<QByteArray*>(gif->UserData);
    buffer->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The index starts as the inverse of colours, but nearest() also adds colours outside the palette,
// so it can outgrow colours and its size is not the palette size.
struct Palette {
    std::vector<QRgb> colours;
    QHash<QRgb, int> index;
};

Palette paletteOf(const QImage& image)
{
    // Keys have their alpha byte forced to 0xff, so pixels differing only in that unused byte
    // count as one colour. Lookups must use the same mask.
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<QRgb, qint64>> byCount;
    byCount.reserve(size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.key(), it.value());
    // Equal counts are ordered by colour value; otherwise the palette would depend on the hash's
    // iteration order.
    std::sort(byCount.begin(), byCount.end(),
        [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    Palette p;
    for (size_t i = 0; i < byCount.size() && i < 256; ++i) {
        p.colours.push_back(byCount[i].first);
        p.index.insert(byCount[i].first, int(i));
    }
    return p;
}

int nearest(Palette& p, QRgb c)
{
    const auto found = p.index.constFind(c);
    if (found != p.index.constEnd())
        return *found;
    // Least squared RGB distance wins, the earlier entry on a tie. With black and white in the
    // palette, (200, 200, 200) is 120000 from black and 9075 from white, so it becomes white.
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < int(p.colours.size()); ++i) {
        const long dr = qRed(c) - qRed(p.colours[i]);
        const long dg = qGreen(c) - qGreen(p.colours[i]);
        const long db = qBlue(c) - qBlue(p.colours[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Remembered so that the palette is searched only once per distinct colour.
    p.index.insert(c, best);
    return best;
}

} // namespace

QByteArray gifBytes(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Palette palette = paletteOf(image);
    // A GIF colour map has a power of two entries, at least two.
    int mapSize = 2;
    // Five colours give a map of 8; the palette's limit of 256 keeps the map within 8-bit indices.
    while (mapSize < int(palette.colours.size()))
        mapSize *= 2;

    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBuffer, &error);
    if (!gif)
        throw errors::AppError(errors::kFileError, QString::fromUtf8(GifErrorString(error)));
    // The error code is read before closing, because closing frees gif. After this call gif must
    // not be used again.
    auto failure = [&]() -> errors::AppError {
        const int code = gif->Error;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return errors::AppError(errors::kFileError, QString::fromUtf8(GifErrorString(code)));
    };

    ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
    if (!map)
        throw failure();
    for (int i = 0; i < mapSize; ++i) {
        const QRgb c = i < int(palette.colours.size()) ? palette.colours[i] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    EGifSetGifVersion(gif, true);
    const bool screen = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK;
    const bool frame = screen && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    // Giflib keeps its own copy of the map, so it is freed here, ahead of the check, for success
    // and failure alike.
    GifFreeMapObject(map);
    if (!frame)
        throw failure();
    std::vector<GifPixelType> line(size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[size_t(x)] = GifPixelType(nearest(palette, pixels[x] | 0xff000000u));
        if (EGifPutLine(gif, line.data(), image.width()) != GIF_OK)
            throw failure();
    }
    // Closing writes the end of the GIF, so out is complete only afterwards.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw errors::AppError(errors::kFileError, QString::fromUtf8(GifErrorString(error)));
    return out;
}

QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw errors::AppError(errors::kFileError, QStringLiteral("no se ha podido componer la imagen BMP"));
    return bytes;
}

void ExportBitmap(const Drawing& drawing, const QString& path)
{
    QByteArray bytes;
    try {
        bytes = bitmapBytes(renderPicture(drawing));
    } catch (const errors::AppError& e) {
        // Encoder errors do not know the file, so they are thrown again with its path.
        fileFailure(path, e.description());
    }
    writeWhole(path, bytes);
}

void ExportGif(const Drawing& drawing, const QString& path)
{
    QByteArray bytes;
    try {
        bytes = gifBytes(renderPicture(drawing));
    } catch (const errors::AppError& e) {
        fileFailure(path, e.description());
    }
    writeWhole(path, bytes);
}

void printDrawing(const Drawing& drawing, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw errors::AppError(errors::kFileError, QStringLiteral("No se ha podido empezar a imprimir el esquema"));
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const QRectF page(0, 0, device.width(), device.height());
    PaintOptions options;
    // At 600 dpi, 0.25 mm is about 5.9 dots; at 72 dpi it would be 0.7, so the width is raised to
    // 1.
    options.lineWidth = std::max(1.0, 0.25 * dotsPerMm);
    options.grid = false;
    paintDrawing(painter, drawing, page, options);
    painter.end();
}

} // namespace schematic
