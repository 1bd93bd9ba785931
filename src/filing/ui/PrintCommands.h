#pragma once

#include "errors/Guarded.h"
#include "filing/reports/ReportRenderer.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The print commands of the main window: a document template of the data folder filled for
// one installation (key 0: the blank form) and shown in the print preview, from which the
// user prints it. The preview, a printer and a PDF file are painted by the same renderer.
namespace filing {

// The certificate of installation.
inline constexpr auto kCertificateTemplate = "CIBT.rpt";

// The template's file in the data folder ("CIBT.rpt" -> DataFolder/CIBT.rpt).
QString templatePath(const QString& templateName);

// What the templates' literal texts may name: "departamento", the department of the
// deployment settings.
reports::TemplateVariables documentVariables();

// The template filled for the key from the shared connection. Throws errors::AppError.
reports::ReportDocument fillDocument(const QString& templateName, qint32 key);

// Prints the template filled for the key into a PDF file. Throws errors::AppError.
void printToPdf(const QString& templateName, qint32 key, const QString& pdfPath);

// What shows a filled document to the user: the print preview unless a test puts another
// in place. Returns the one it replaces; an empty function restores the preview.
using DocumentPreview = std::function<void(const reports::ReportDocument&)>;
DocumentPreview setDocumentPreview(DocumentPreview preview);

// A print command: under the busy pointer, the template is filled for the key and shown in
// the preview. A failure (a missing or damaged template, a database error) is reported as
// the operation `handler` of "mdiBT", shown to the user when `show` says so, and nothing is
// printed. Returns whether the document was shown.
bool printDocument(const QString& templateName, qint32 key, const QString& handler, errors::Show show);

} // namespace filing
