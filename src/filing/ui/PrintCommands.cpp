#include "PrintCommands.h"

#include "common/Deployment.h"
#include "common/SharedState.h"
#include "errors/AppError.h"
#include "filing/reports/ReportTemplate.h"
#include "ui_common/BusyPointer.h"
#include "ui_common/MainShell.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <optional>

namespace filing {

namespace {

void showPreview(const reports::ReportDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true); // the document places everything from the paper's corner
    printer.setDocName(document.report().name);
    ui_common::MainShell* shell = ui_common::mainShell();
    QPrintPreviewDialog dialog(&printer, shell ? shell->frame() : nullptr);
    dialog.setWindowTitle(QStringLiteral("Vista preliminar"));
    // A page is read whole: the preview takes most of the screen.
    if (const QScreen* screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        dialog.resize(room.width() * 4 / 5, room.height() * 9 / 10);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&document](QPrinter* target) { document.print(*target); });
    dialog.exec();
}

DocumentPreview& preview()
{
    static DocumentPreview current;
    return current;
}

} // namespace

QString templatePath(const QString& templateName)
{
    return common::shared().DataFolder + u'/' + templateName;
}

reports::TemplateVariables documentVariables()
{
    const common::Deployment deployment = common::Deployment::load(common::shared().applicationFolder);
    return {{QStringLiteral("departamento"), deployment.department}};
}

reports::ReportDocument fillDocument(const QString& templateName, qint32 key)
{
    const QString path = templatePath(templateName);
    if (!QFileInfo::exists(path))
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se encuentra la plantilla de documento «%1» en la carpeta de datos.").arg(templateName));
    const reports::ReportTemplate report = reports::readTemplateFile(path);
    return reports::ReportDocument::fill(report, common::shared().connection(), key, documentVariables());
}

void printToPdf(const QString& templateName, qint32 key, const QString& pdfPath)
{
    const reports::ReportDocument document = fillDocument(templateName, key);
    QPdfWriter writer(pdfPath);
    writer.setTitle(document.report().name);
    document.print(writer);
}

DocumentPreview setDocumentPreview(DocumentPreview replacement)
{
    DocumentPreview previous = std::move(preview());
    preview() = std::move(replacement);
    return previous;
}

bool printDocument(const QString& templateName, qint32 key, const QString& handler, errors::Show show)
{
    std::optional<reports::ReportDocument> document;
    const bool filled = errors::guarded({QStringLiteral("mdiBT"), handler, show}, [&](errors::Step& step) {
        const ui_common::BusyPointer busy;
        step = 10;
        document.emplace(fillDocument(templateName, key));
    });
    if (!filled)
        return false;
    if (preview())
        preview()(*document);
    else
        showPreview(*document);
    return true;
}

} // namespace filing
