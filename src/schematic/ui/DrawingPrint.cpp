/*
 * Asks the platform's printer service for a printer, without offering a page selection, then names
 * the job and passes drawing and printer to printDrawing.
 */
#include "DrawingPrint.h"

#include "platform/Services.h"
#include "schematic/DrawingExport.h"

#include <QPrinter>

namespace schematic {

bool PrintDrawing(const Drawing& drawing)
{
    platform::PrintRequest request;
    request.allowPageSelection = false;
    const std::shared_ptr<QPrinter> printer = platform::services().printers().choose(request);
    if (!printer)
        return false;
    printer->setDocName(QStringLiteral("Esquema unifilar"));
    printDrawing(drawing, *printer);
    return true;
}

} // namespace schematic
