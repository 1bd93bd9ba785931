#pragma once

#include "Drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>

namespace schematic {

// Texts are laid out with their font at this pixel size and scaled to their size in world
// units, so that the screen, the pictures and the printer measure them alike.
inline constexpr int kReferencePixelSize = 100;

// The Qt font of a drawing font at the reference size. "Arial" and "Times New Roman" are
// the metric-compatible Liberation Sans and Liberation Serif.
QFont qtFont(const FontSpec& fontSpec);

// The metrics of a drawing font at the reference size (kept: fonts are measured often).
// Needs the application's font database (a QGuiApplication).
const QFontMetricsF& referenceMetrics(const FontSpec& fontSpec);

// The box of a text shape before it is turned, relative to its point 0, in world units:
// placed along x by its anchor and centred on y.
QRectF unturnedTextBox(const QString& text, const FontSpec& font, int anchor);

// The same box turned by the text's angle and placed at its point: its world box.
QRectF textBox(const Shape& text, const FontSpec& font);

} // namespace schematic
