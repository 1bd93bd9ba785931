/*
 * Takes one documents decision, made with an empty caption when there is no main shell, and
 * applies it first to the given window, then to the print menus.
 */
#include "DocumentsMode.h"

#include "ui_common/MainShell.h"

namespace filing {

void VerDocsV3(qint32 key, bool show, DocumentsModeView* adjusted)
{
    ui_common::MainShell* shell = ui_common::mainShell();
    const std::optional<DocumentsEvaluation> decided = decideDocuments(key, show, shell ? shell->caption() : QString());
    if (!decided)
        return;
    if (adjusted)
        adjusted->applyDocumentsMode(decided->mode);
    ui_common::applyDocumentsMenus(decided->mode == DocumentsMode::Memory);
}

} // namespace filing
