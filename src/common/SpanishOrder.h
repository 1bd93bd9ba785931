#pragma once

#include <QString>

namespace common {

// A key that orders names as a Spanish reader expects, by plain comparison: letter case
// and accents do not count ("Álava" among the A's), and "ñ" is a letter of its own between
// "n" and "o". Much cheaper than a full collation when thousands of names are sorted.
QString spanishSortKey(const QString& text);

// Whether a comes before b in that order (ties broken by the texts themselves).
bool spanishLess(const QString& a, const QString& b);

// The letters of spanishSortKey for searching, one key character for each character:
// letter case and accents do not count and "ñ" stays a letter of its own ("Ñ"), so that a
// plain search of one key inside another finds "alava" in "Araba/Álava" and "nuñez" in
// "NÚÑEZ" but neither "nunez" there nor "an" in "AÑO".
QString spanishSearchKey(const QString& text);

} // namespace common
