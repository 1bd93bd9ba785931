#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPagedPaintDevice;

// The pictures and the printout of a drawing, painted by the one painting routine.
namespace schematic {

// The drawing's window as a picture, without the selection and the grid (helps on the
// screen, not part of the schematic).
QImage renderPicture(const Drawing& drawing, QSize size = kPictureSize);

// The picture as a BMP or GIF file of 787 by 439 pixels. The file is written beside its
// name and moved into place when complete. A failure throws errors::AppError
// (errors::kFileError) with a Spanish description naming the file.
void ExportBitmap(const Drawing& drawing, const QString& path);
void ExportGif(const Drawing& drawing, const QString& path);

// The BMP bytes of a picture (24 bits a pixel). Throws errors::AppError (errors::kFileError)
// when the image cannot be encoded.
QByteArray bitmapBytes(const QImage& image);

// The GIF bytes of a picture: its colours as they are when there are at most 256 of them,
// otherwise the 256 most frequent ones and each other colour as the nearest of them.
QByteArray gifBytes(const QImage& image);

// The drawing's window on a page, fitted whole into its printable area, lines 0.25 mm wide,
// without the grid (a help on the screen, not part of the schematic).
void printDrawing(const Drawing& drawing, QPagedPaintDevice& device);

} // namespace schematic
