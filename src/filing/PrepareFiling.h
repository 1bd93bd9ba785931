#pragma once

#include "platform/Messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace storage {
class Connection;
}

// Everything the filing does before the browser, without a window: the one sequence that the
// filing command of the main window and `parvenza expediente` both run, so that they accept
// and refuse the same installations with the same words.
namespace filing {

// The steps, in the order they run.
enum class FilingStep {
    Existence, // the installation is stored
    PreCheck, // ComprobarParaXML
    MethodDescription, // a circuit of method D, E or F has its description
    DepartmentText, // every text can be read by the department's service
    Validation, // the saved file against XSD/expedientes.xsd
};

// Why the expediente is not sent: the step that refused it and the message the user is shown
// (text, icon and title exactly as the filing window shows them). A missing installation is
// an error of the command rather than a message of its own: its text is the description the
// caller's error report gives, under errorNumber, with no icon and no title.
struct FilingRefusal {
    FilingStep step;
    QString text;
    platform::Icon icon = platform::Icon::Critical;
    QString title;
    int errorNumber = 0; // Existence only: 3021, as for any missing row
};

// The expediente saved and valid: where it is and its serialised text, as the page carries it.
struct FiledDocument {
    QString path;
    QByteArray xml;
};

struct FilingPreparation {
    std::optional<FiledDocument> document; // set when nothing refused it
    std::optional<FilingRefusal> refusal; // else the first refusal

    bool accepted() const { return document.has_value(); }
};

inline constexpr auto kValidationTitle = "Error en datos de la Instalación";
// The validation refusal's text around the validator's message.
QString validationMessage(const QString& validatorMessage);

// Prepares installation `key` for filing: it must exist; the pre-check must pass; the
// expediente is built (with the memory section when `withMemory`, the documents decision's
// MemoryRequired) and no circuit of method D, E or F may lack its description; no text may
// hold a character the department cannot read; the document is then saved to `path` (the
// folder made when missing; expedientePath(key) when `path` is empty) and validated. A
// refusal before the save writes nothing; one by the validation leaves the file for looking
// at. Throws errors::AppError for a database or file failure; `reached`, when given, holds the
// step it had reached (10 existence, 20 pre-check, 30 build and its checks, 40 save, 50
// validation) for the caller's error report.
FilingPreparation prepareFiling(
    storage::Connection& connection, qint32 key, bool withMemory, const QString& path = {}, int* reached = nullptr);

} // namespace filing
