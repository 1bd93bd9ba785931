#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace app {

// Reads a Rich Text Format document into a QTextDocument: paragraphs (\par, \sect and \page
// end one; \pard resets their properties), line breaks (\line), tabs, bold, italic and
// underline (\b \i \ul, each with an optional 0 to switch off, \ulnone, \plain), hidden
// text (\v), font sizes (\fsN, in half points; 12 points when none is given), alignment
// (\ql \qc \qr \qj), spacing before and after paragraphs (\sbN \saN, in twips), left,
// right and first-line indents (\liN \riN \fiN), Windows-1252 characters written as \'xx
// or as plain bytes, Unicode characters written as \uN with their \ucN fallback skipped,
// the symbols \\ \{ \} \~ \_ (\- is dropped), the typographic quotes, dashes and bullet
// words, and the group nesting that scopes character and paragraph properties.
// Destinations the reader does not show (\fonttbl, \colortbl, \stylesheet, \info,
// pictures, objects, headers, footers, footnotes, \* groups) are skipped, and so is \bin
// data. Indents and spacing become pixels at 96 dpi.
//
// Qt lays a paragraph out in a time that grows with the square of its length when it has
// few places to break its lines, so a long paragraph is built as several blocks, each
// ending at the first blank after kParagraphPiece characters, or after kLongestPiece
// characters when no blank comes (never inside a surrogate pair). Every character stays,
// in order, and the pieces look like one paragraph but for a line that ends early where a
// piece ends: only the first has the paragraph's first-line indent and space before, only
// the last its space after.
//
// Returns false, leaving the document empty, when the bytes are not an RTF document.
// Broken documents are read as far as they go.
bool readRtf(const QByteArray& rtf, QTextDocument& document);

inline constexpr int kParagraphPiece = 2000;
inline constexpr int kLongestPiece = 4000;

// The same for a file; false when the file cannot be read or is not RTF.
bool readRtfFile(const QString& path, QTextDocument& document);

} // namespace app
