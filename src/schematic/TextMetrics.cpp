/*
 * Measures drawing texts at a fixed pixel size and scales the result to world units. textBox asks
 * unturnedTextBox for the upright box, which takes its figures from referenceMetrics when there is
 * a GUI application, and then turns and places it.
 */
#include "TextMetrics.h"

#include "common/FontFamilies.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QTransform>

namespace schematic {

QFont qtFont(const FontSpec& fontSpec)
{
    QFont f(common::drawnFontFamily(fontSpec.family));
    f.setPixelSize(kReferencePixelSize);
    const QString style = fontSpec.style.toUpper();
    f.setBold(style.contains(QLatin1Char('B')));
    f.setItalic(style.contains(QLatin1Char('I')));
    f.setUnderline(style.contains(QLatin1Char('U')));
    f.setKerning(false); // the same advance at every scale
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QFontMetricsF& referenceMetrics(const FontSpec& fontSpec)
{
    static QHash<QString, QFontMetricsF> kept;
    // The size is left out of the key because the metrics are kept at the reference size: one
    // entry serves a family and style at every size.
    const QString key = fontSpec.family.trimmed().toLower() + QLatin1Char('|') + fontSpec.style.toUpper();
    auto it = kept.find(key);
    if (it == kept.end())
        it = kept.insert(key, QFontMetricsF(qtFont(fontSpec)));
    return *it;
}

QRectF unturnedTextBox(const QString& text, const FontSpec& font, int anchor)
{
    double width = 0;
    double height = 0;
    if (qGuiApp) {
        const QFontMetricsF& fm = referenceMetrics(font);
        width = fm.horizontalAdvance(text);
        height = fm.ascent() + fm.descent();
    } else {
        // Without a font database (a program without a GUI): an average advance.
        width = 0.55 * kReferencePixelSize * text.size();
        height = 1.15 * kReferencePixelSize;
    }
    // Ten characters in the fallback measure 550 by 115; with k = 0.04 they become 22 by 4.6.
    const double k = font.size / kReferencePixelSize;
    width *= k;
    height *= k;
    double x = 0;
    if (anchor == kAnchorCentre)
        x = -width / 2;
    else if (anchor == kAnchorEnd)
        x = -width;
    return QRectF(x, -height / 2, width, height);
}

QRectF textBox(const Shape& text, const FontSpec& font)
{
    const QPointF at = text.points.value(0);
    const QRectF box = unturnedTextBox(text.text, font, text.anchor);
    // QTransform applies the last call first: the box turns about its own origin, then moves to
    // the point. Swapped, it would swing around the world's origin.
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(-text.angle);
    return t.mapRect(box);
}

} // namespace schematic
