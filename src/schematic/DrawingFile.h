#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QString>

// The drawing's ".cad" file: a versioned UTF-8 text of our own, one line per item, that
// holds the whole DrawingContent (docs/drawing-format.md describes it). Saving and loading
// give back exactly the content that was saved, shape numbers and font handles included.
namespace schematic {

// A ".cad" file that cannot be loaded: missing or unreadable, not a drawing, damaged, cut
// short or of a newer format. The Spanish description names the file and the reason.
inline constexpr int kBadDrawingFile = 321;

// The format version this program writes and the newest it reads.
inline constexpr int kDrawingFormatVersion = 1;

// What a file may hold, so that a hostile one cannot exhaust the memory: shape numbers up to
// a million on a layer, two million numbers (given or not) on all layers together, a
// million points on a shape and four million in all, a thousand layers, and 64 MiB.
inline constexpr int kMaxShapeNumber = 1'000'000;
inline constexpr qint64 kMaxShapeNumbersInAll = 2'000'000;
inline constexpr int kMaxPointsPerShape = 1'000'000;
inline constexpr qint64 kMaxPointsInAll = 4'000'000;
inline constexpr int kMaxLayers = 1000;
inline constexpr qint64 kMaxDrawingFileBytes = qint64(64) << 20;

// The bytes of a ".cad" file holding a content. A content the file could not hold as it is
// (a number that is not finite, a reference to a shape that does not exist, a group cycle;
// the drawing's calls never make one) throws errors::AppError(kBadDrawingCall): nothing is
// written that the reader would refuse.
QByteArray drawingFileBytes(const DrawingContent& content);

// The content of a ".cad" file's bytes, fonts and their handles as the file has them. A
// refused file throws errors::AppError(kBadDrawingFile) with a description naming
// `nameForMessages` (shown with the platform's separators) and the reason.
DrawingContent readDrawingFile(const QByteArray& bytes, const QString& nameForMessages);

// Writes the drawing's content to a ".cad" file, beside its name first and moved into place
// when complete. A failure to write throws errors::AppError(errors::kFileError) naming the
// file, and leaves whatever was there before as it was.
void SaveDrawing(const Drawing& drawing, const QString& path);

// Replaces the drawing's content with a ".cad" file's. The fonts the drawing already has keep
// their handles (callers keep them in tables); the file's other fonts are added after them
// and its shapes' font handles follow. A refused file throws errors::AppError
// (kBadDrawingFile) and leaves the drawing exactly as it was.
void LoadDrawing(Drawing& drawing, const QString& path);

} // namespace schematic
