#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace app {

// Reads a Rich Text Format document into a QTextDocument: paragraphs (\par, \pard), line
// breaks (\line), tabs, bold, italic and underline (\b \i \ul, each with an optional 0 to
// switch off, \ulnone, \plain), font sizes (\fsN, in half points), alignment (\ql \qc \qr
// \qj), spacing before and after paragraphs (\sbN \saN, in twips), left and first-line
// indents (\liN \fiN), Windows-1252 characters written as \'xx, Unicode characters written
// as \uN with their \ucN fallback skipped, the escaped symbols \\ \{ \}, and the group
// nesting that scopes the character properties. Destinations the reader does not show
// (\fonttbl, \colortbl, \stylesheet, \info, \* groups, pictures) are skipped.
//
// Returns false, leaving the document empty, when the bytes are not an RTF document.
bool readRtf(const QByteArray& rtf, QTextDocument& document);

// The same for a file; false when the file cannot be read or is not RTF.
bool readRtfFile(const QString& path, QTextDocument& document);

}  // namespace app
