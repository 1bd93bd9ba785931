#include "PrintCommands.h"

#include "common/Deployment.h"
#include "common/SharedState.h"
#include "errors/AppError.h"
#include "filing/MemoryDocument.h"
#include "filing/reports/ReportTemplate.h"
#include "platform/Messages.h"
#include "ui_common/BusyPointer.h"
#include "ui_common/MainShell.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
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
    storage::Connection& connection = common::shared().connection();
    const bool wantsData = std::any_of(
        report.queries.begin(), report.queries.end(), [](const reports::NamedQuery& q) { return q.given; });
    return reports::ReportDocument::fill(report, connection, key, documentVariables(),
        wantsData ? memoryData(connection, key) : reports::TemplateData{});
}

std::optional<QString> documentTemplate(Document document, qint32 key)
{
    switch (document) {
    case Document::Certificate:
        return QString::fromLatin1(kCertificateTemplate);
    case Document::Direction:
        return QStringLiteral("CDBT.rpt");
    case Document::Request:
        return QStringLiteral("SPSBT.rpt");
    case Document::Memory:
        if (key == 0)
            return QString::fromLatin1(kBlankMemoryTemplate);
        return memoryTemplate(common::shared().connection(), key);
    }
    return std::nullopt;
}

const std::vector<PrintEntry>& printEntries()
{
    using D = Document;
    using S = errors::Show;
    static const std::vector<PrintEntry> entries = {
        {"mnuCIBT", D::Certificate, false, S::Yes},
        {"mnuMT", D::Memory, false, S::No},
        {"mnuCDBT", D::Direction, false, S::No},
        {"mnuSoli", D::Request, false, S::No},
        {"mnuCer", D::Certificate, true, S::No},
        {"mnuMemTecB", D::Memory, true, S::No},
        {"mnuCertB", D::Direction, true, S::No},
        {"mnusli", D::Request, true, S::No},
    };
    return entries;
}

bool runPrintEntry(const PrintEntry& entry)
{
    const qint32 key = entry.blank ? 0 : common::shared().CurrentInstallationId;
    const QString handler = QString::fromLatin1(entry.menu) + QStringLiteral("_Click");
    std::optional<QString> templateName;
    bool noMemory = false;
    const bool chosen = errors::guarded({QStringLiteral("mdiBT"), handler, entry.show}, [&](errors::Step& step) {
        const ui_common::BusyPointer busy;
        step = 10;
        templateName = documentTemplate(entry.document, key);
        noMemory = !templateName;
    });
    if (noMemory) {
        platform::showMessage(
            QString::fromUtf8(kNoMemoryMessage), platform::Icon::Warning, QString::fromUtf8(kNoMemoryTitle));
        return false;
    }
    return chosen && printDocument(*templateName, key, handler, entry.show);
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
