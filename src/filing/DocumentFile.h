#pragma once

#include <QString>
#include <QtGlobal>

namespace storage {
class Connection;
}

// Where a printed document is saved as PDF and under which name, so that the documents of
// two installations never take the same file.
namespace filing {

// A text made fit for a file name on every desktop: accents and "ñ" lose their marks, letters,
// digits, blanks and "-" stay, anything else becomes a blank; blanks are joined and trimmed,
// and the text is cut at `limit` characters.
QString safeFileText(const QString& text, int limit = 60);

// "Certificado 00000012 GARCIA LOPEZ.pdf": the document, the installation's key in eight
// digits and the holder; the blank form (key 0) is "Certificado en blanco.pdf". Without a
// holder the key alone follows the document.
QString documentFileName(const QString& document, qint32 key, const QString& holder);

// The holder as the file name shows it: the surnames when the installation has them, else
// its name (a company's). Empty when the installation does not exist. Throws errors::AppError.
QString holderForFileName(storage::Connection& connection, qint32 key);

// The folder offered for the documents: the user's Documents folder; "Documentos" of the
// application folder when the desktop has none.
QString documentsFolder(const QString& applicationFolder);

// The question asked before an existing file is replaced.
inline constexpr auto kReplaceFileTitle = "Guardar en PDF";
QString replaceFileQuestion(const QString& path);

} // namespace filing
