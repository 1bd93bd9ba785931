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
// Returns false, leaving the document empty, when the bytes are not an RTF document.
// Broken documents are read as far as they go.
bool readRtf(const QByteArray& rtf, QTextDocument& document);

// The same for a file; false when the file cannot be read or is not RTF.
bool readRtfFile(const QString& path, QTextDocument& document);

} // namespace app
