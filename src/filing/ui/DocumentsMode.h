#pragma once

#include "filing/DocumentsDecision.h"

#include <QtGlobal>

namespace filing {

// A window that follows the documents mode: the installation window shows or hides its
// memory and schematic tabs and sets its other-documentation option.
class DocumentsModeView {
public:
    virtual void applyDocumentsMode(DocumentsMode mode) = 0;

protected:
    ~DocumentsModeView() = default;
};

// VerDocsV3: decides the documents of the installation `key` (telling the user and
// offering a memory when `show` is set), then applies the mode to the main window's print
// entries and, to adjust a window, to `adjusted` (nullptr: no window is adjusted). When
// the decision changes nothing, nothing is applied.
void VerDocsV3(qint32 key, bool show, DocumentsModeView* adjusted = nullptr);

} // namespace filing
