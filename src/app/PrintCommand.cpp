/*
 * Prints one document to a PDF from the command line, with stderr as the only place for messages
 * and 0 or 1 as the exit code. The document name is checked first, so a wrong one ends the command
 * before any folder is touched. Then the folder is chosen, locked and prepared, in that order,
 * before the database is read.
 */
#include "PrintCommand.h"

#include "StartupMessages.h"
#include "common/ApplicationFolder.h"
#include "common/FolderLock.h"
#include "common/SharedState.h"
#include "errors/AppError.h"
#include "filing/ui/PrintCommands.h"
#include "storage/Connection.h"

#include <QSqlQuery>

#include <cstdio>

namespace app {

namespace {

// The result is always 1, so a caller can report and leave in one statement.
int fail(const QString& reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    return 1;
}

// The template of each document the command names; empty for one not printable yet.
QString templateOf(const QString& document)
{
    if (document == QLatin1String("certificado"))
        return QString::fromLatin1(filing::kCertificateTemplate);
    if (document == QLatin1String("direccion"))
        return QStringLiteral("CDBT.rpt");
    if (document == QLatin1String("solicitud"))
        return QStringLiteral("SPSBT.rpt");
    return {};
}

} // namespace

int printFromCommandLine(const CommandLine& commandLine)
{
    const QString document = commandLine.printDocument;
    const QString templateName = templateOf(document);
    // This test must precede the next one: templateOf gives an empty name for "memoria" as well,
    // which would otherwise be reported as unknown.
    if (document == QLatin1String("memoria"))
        return fail(QStringLiteral("La Memoria Técnica todavía no se puede imprimir desde la línea de órdenes."));
    if (templateName.isEmpty())
        return fail(QStringLiteral("Documento desconocido: «%1». Use certificado, memoria, direccion o solicitud.")
                        .arg(document));

    const QString folder = common::resolveApplicationFolder(commandLine.folder);
    common::useApplicationFolder(folder);
    // Declared at function level so that the lock object outlives both the preparation and the
    // printing.
    common::FolderLock lock(folder);
    switch (lock.tryLock()) {
    case common::FolderLock::Result::Taken:
        break;
    case common::FolderLock::Result::InUse:
        return fail(folderInUseMessage(folder, lock).text);
    case common::FolderLock::Result::Failed:
        return fail(folderLockFailedMessage(folder, lock).text);
    }
    const common::FolderPreparation prepared = common::prepareApplicationFolder(folder, common::deliveredDataFolder());
    // A database message does not by itself stop the printing; a newly created folder is passed
    // over in silence.
    if (const auto message = databaseMessage(prepared);
        message && prepared.database != common::DatabaseOutcome::CreatedForNewFolder)
        std::fprintf(stderr, "%s\n", qPrintable(message->text));
    if (prepared.database == common::DatabaseOutcome::Unusable)
        return 1;

    try {
        const qint32 key = commandLine.printKey;
        // Only a positive key is looked up. With key 7 and no such row the command ends with 1;
        // key 0 goes straight to printing.
        if (key > 0) {
            QSqlQuery q = storage::runQuery(common::shared().connection(),
                QStringLiteral("SELECT 1 FROM Instalaciones WHERE idInstalacion = ?"), {key});
            if (!q.next())
                return fail(QStringLiteral("No existe la instalación %1.").arg(key));
        }
        filing::printToPdf(templateName, key, commandLine.printPdf);
    } catch (const errors::AppError& e) {
        return fail(e.description());
    }
    return 0;
}

} // namespace app
