#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace storage {
class Connection;
}

// Which documents the open installation has to be presented with, and the mode of the
// program that follows from it.
namespace filing {

// The documents' names as the user reads them.
inline const QString kMemoryDocument = QStringLiteral("Memoria Técnica de Diseño");
inline const QString kProjectDocument = QStringLiteral("Proyecto");
inline const QString kCertificateDocument = QStringLiteral("Certificado de Instalación (Boletín)");
inline const QString kCheckInspection = QStringLiteral("Compruebe si tiene que presentar OCA");
inline const QString kInspection = QStringLiteral("OCA");

// Memory mode: a technical design memory is made (memory tabs, the memory and certificate
// print entries, the memory section of the filing). Project mode: a project is presented
// instead (the certificate of works direction and the request for commissioning).
enum class DocumentsMode { Memory, Project };

// The rule of one installation type (a TiposInstalacion row). The flags hold the
// column's text: "1" is on, anything else off.
struct TypeRule {
    QString compare; // Compara: "1" when the power threshold decides
    double thresholdKw = 0; // VALORH: up to this forecast power a memory is enough
    QString memory, project, inspection; // mtd, proy, oca
};

// RequiredDocuments: the first document decides the mode; an empty text is no document.
struct RequiredDocuments {
    QString first; // kMemoryDocument or kProjectDocument
    QString second; // kCertificateDocument, kCheckInspection or kInspection
};

// The rule of the type with that group letter and type number (letter case ignored);
// nothing when the table has none. Throws errors::AppError.
std::optional<TypeRule> findTypeRule(storage::Connection& connection, const QString& letter, const QString& number);

// The documents a type asks for at a forecast power in W; none without a rule. With a
// power threshold a power equal to it still needs only a memory.
RequiredDocuments requiredDocuments(const std::optional<TypeRule>& rule, double forecastPowerW);

// Memory mode when the user asked for a memory or the first document is one.
DocumentsMode documentsMode(const RequiredDocuments& documents, bool forced);

// The text that tells the user the documents: the installation is named by the main
// window's caption after the program's name, version and " -"; `forced` adds the user's wish
// for a memory.
QString documentsText(const RequiredDocuments& documents, const QString& mainCaption, bool forced);

// One evaluation of the decision.
struct DocumentsEvaluation {
    RequiredDocuments documents;
    QString text; // as documentsText gives it
    bool forced = false; // ForzarMemoria as read before any question was put
    DocumentsMode mode = DocumentsMode::Project;
};

// The documents decision without its windows: decides the documents of the installation `key` on the
// shared connection and sets MemoryRequired. With `show` the user is told the result and,
// unless a memory is required anyway, asked whether to make one; the answer is stored in
// the current installation's ForzarMemoria at once and counts from the next evaluation.
// Nothing, and nothing changed, for key 0, an installation not found (an error message),
// a forecast power of 0 or a failure (reported and shown). The caller applies the mode
// to its windows.
std::optional<DocumentsEvaluation> decideDocuments(qint32 key, bool show, const QString& mainCaption);

} // namespace filing
