#pragma once

#include <QString>

namespace common {

// The family drawn for a family named in a document or a drawing: the metric-compatible
// free families stand for the three classic office ones (Arial, Times New Roman, Courier
// New), so that texts keep their widths on every machine; any other family as it is.
QString drawnFontFamily(const QString& family);

} // namespace common
