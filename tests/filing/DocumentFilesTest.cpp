/*
 * Prints the certificate, memory, works direction and request from the database and checks where
 * words stand on the page, which file each document is proposed in, and how saving, previewing and
 * printing respond to the user. The fixture stores one dwelling and makes it the session's current
 * installation, which is how the print entries, called without a key, find it. Layout tests print
 * to a temporary folder and measure word boxes against a label. Dialog tests queue the answers of
 * the file, message and printer services first, then run the command and inspect the recorded
 * requests.
 */
#include "PrintedInstallation.h"

#include "filing/DocumentFile.h"
#include "filing/ui/PrintCommands.h"
#include "records/InstallationStore.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/OnModal.h"
#include "support/PdfWords.h"
#include "support/TempAppFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using filing::Document;
using testing_support::PdfWord;
using testing_support::pdfWords;

// The four documents of a flat in Bilbao, read back from their PDF files: each box holds the
// field it is labelled with, the one heading, the documents the request goes with, and the
// file each is proposed and saved in.
class DocumentFilesTest : public testing_support::AppFolderTest {
protected:
    // The installation has to be stored before it can be made current, and both need the prepared
    // folder. If preparing fails, m_key stays 0 and nothing is stored.
    DocumentFilesTest()
    {
        if (!prepareFolder())
            return; // skipped: no server
        m_key = records::saveInstallation(db(), testing_support::dwellingInstallation(db()));
        session::shared().CurrentInstallationId = m_key;
    }
    // A test's preview hook captures that test's locals by reference, so it must be gone before
    // the next test runs. Clearing it also lets the later tests open the real preview dialog.
    ~DocumentFilesTest() override { filing::setDocumentPreview({}); }

    static storage::Connection& db() { return session::shared().connection(); }

    // The document printed for the key; with PARVENZA_DOCUMENT_PDFS set, a copy is kept there.
    std::vector<PdfWord> printed(Document document, qint32 key)
    {
        // Without a template the result is an empty list, which callers meet as a missing label or
        // a failed check for words.
        const std::optional<QString> templateName = filing::documentTemplate(document, key);
        if (!templateName)
            return {};
        // Template and key keep the files apart: CIBT.rpt printed blank gives CIBT-0.pdf. Printing
        // the same document and key again replaces the file, but the words already read from it
        // stay as they were.
        const QString name = QStringLiteral("%1-%2.pdf").arg(QFileInfo(*templateName).completeBaseName()).arg(key);
        const QString path = m_out.filePath(name);
        filing::printToPdf(*templateName, key, path);
        const QString keep = qEnvironmentVariable("PARVENZA_DOCUMENT_PDFS");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so without the removal a copy kept by an earlier run
            // would stay in place.
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(path, QDir(keep).filePath(name));
        }
        return pdfWords(path);
    }

    // 0 is also the key that prints a blank form.
    qint32 m_key = 0;
    QTemporaryDir m_out;
};

// The first word of a label's text on page 1 (the words of the label in a row).
const PdfWord* label(const std::vector<PdfWord>& words, const QStringList& parts)
{
    // The size is added on the left rather than subtracted on the right, where the unsigned
    // difference would wrap. With 2 words and 4 parts, 0 + 4 <= 2 is false and the loop never
    // starts.
    for (std::size_t i = 0; i + std::size_t(parts.size()) <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < parts.size() && all; ++k)
            all = words[i + std::size_t(k)].text == parts[k];
        // The first match in the order of the vector wins, whichever page it is on. The pointer
        // refers to the caller's vector and is valid until that vector changes.
        if (all)
            return &words[i];
    }
    return nullptr;
}

// The words written in a labelled box: below its label, within the box's height and from
// the label's left edge to `width` mm right of it.
QString inBox(const std::vector<PdfWord>& words, const PdfWord& at, double width)
{
    QStringList out;
    // With a label at left 20, top 50 and bottom 53 and a width of 40, a word counts when its top
    // lies between 52.8 and 57, its left edge is beyond 19 and its right edge is before 60. The
    // 0.2 and 1 mm allow for small offsets; a word crossing the right limit is left out whole.
    for (const PdfWord& w : words)
        if (w.page == at.page && w.box.top() > at.box.bottom() - 0.2 && w.box.top() < at.box.top() + 7
            && w.box.left() > at.box.left() - 1 && w.box.right() < at.box.left() + width)
            out << w.text;
    // Gives an empty string when the box holds no word, which is what the supply check expects.
    return out.join(u' ');
}

TEST_F(DocumentFilesTest, TheInstallationsDescriptionIsPrintedAsItsDescriptionNotAsASupply)
{
    const QStringList description{"Descripción", "de", "la", "instalación"};
    const struct {
        Document document;
        // In mm from the label's left edge, passed to inBox as its width.
        double descriptionWidth;
        QStringList supplyLabel; // the complementary supply's own box, which stays empty
        double supplyWidth;
    } cases[] = {
        {Document::Certificate, 180, {"Tipo", "de", "suministro", "complementario"}, 135},
        {Document::Direction, 88.5, {"Suministro", "complementario", "(kW)"}, 40},
        {Document::Request, 88.5, {"Suministro", "complementario", "(kW)"}, 40},
    };
    for (const auto& c : cases) {
        // The same checks run for three documents; the trace tells which one failed.
        SCOPED_TRACE(filing::documentTitle(c.document).toStdString());
        const std::vector<PdfWord> words = printed(c.document, m_key);
        const PdfWord* box = label(words, description);
        ASSERT_NE(box, nullptr);
        // Compared for equality, so a stray extra word in the box fails as well as a missing one.
        EXPECT_EQ(inBox(words, *box, c.descriptionWidth),
            QStringLiteral("REFORMA INTEGRAL DE LA INSTALACIÓN INTERIOR DE LA VIVIENDA"))
            << inBox(words, *box, c.descriptionWidth).toStdString();
        const PdfWord* supply = label(words, c.supplyLabel);
        ASSERT_NE(supply, nullptr);
        EXPECT_EQ(inBox(words, *supply, c.supplyWidth), QString());
    }
    // A use described by its own text shows it in the use's description box.
    storage::runQuery(db(), QStringLiteral("UPDATE Instalaciones SET Descripcion = 'PISO CON TRASTERO'"));
    // The update has no WHERE and changes every stored row. The certificate is printed again
    // because the words read earlier do not follow the database.
    const std::vector<PdfWord> words = printed(Document::Certificate, m_key);
    const PdfWord* use = label(words, {"Descripción", "del", "uso"});
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(inBox(words, *use, 90), QStringLiteral("PISO CON TRASTERO"));
}

TEST_F(DocumentFilesTest, EveryPageOfTheFourDocumentsIsHeadedByTheDepartmentSetting)
{
    const QString department = QStringLiteral("EKONOMIAREN GARAPEN SAILA / DEPARTAMENTO DE DESARROLLO ECONÓMICO");
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed, so
        // the file is on disk before the first print. The slash in the key puts Departamento under
        // the [Despliegue] section.
        QSettings ini(QDir(folder()).filePath(QStringLiteral("Despliegue.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Despliegue/Departamento"), department);
    }
    // Two keys by four documents, eight prints in all, each checked page by page.
    for (const qint32 key : {m_key, 0})
        for (const Document document :
            {Document::Certificate, Document::Memory, Document::Direction, Document::Request}) {
            SCOPED_TRACE(filing::documentTitle(document).toStdString() + (key ? "" : " (en blanco)"));
            const std::vector<PdfWord> words = printed(document, key);
            ASSERT_FALSE(words.empty());
            for (int page = 1; page <= words.back().page; ++page) {
                const QString text = testing_support::pdfPage(words, page);
                std::vector<PdfWord> heading; // the top left corner of the page
                for (const PdfWord& w : words)
                    if (w.page == page && w.box.top() < 22 && w.box.left() < 140)
                        heading.push_back(w);
                // The heading must come first in the corner, not merely appear in it, so any word
                // printed before the department fails.
                EXPECT_TRUE(testing_support::pdfReadingOrder(heading).startsWith(department))
                    << page << ": " << testing_support::pdfReadingOrder(heading).toStdString();
                // These two are searched for in the text of the whole page, not just in the
                // corner.
                EXPECT_FALSE(text.contains(QStringLiteral("EUSKO JAURLARITZA"))) << page;
                EXPECT_FALSE(text.contains(QStringLiteral("GOBIERNO VASCO"))) << page;
            }
        }
}

TEST_F(DocumentFilesTest, TheRequestTicksTheDocumentsItGoesWith)
{
    // Whether the box before a caption of the request's list of documents is ticked.
    const auto ticked = [](const std::vector<PdfWord>& words, const QStringList& caption) {
        const PdfWord* at = label(words, caption);
        // An empty optional tells a missing caption from an unticked box. Comparing it with false
        // fails, so a caption that vanished cannot pass as unticked.
        if (!at)
            return std::optional<bool>();
        // For a caption starting at 30 mm with its centre at 100, the X must have its centre
        // between 98.5 and 101.5 and its right edge between 24 and 30. That keeps out the ticks of
        // neighbouring rows and any X further left.
        for (const PdfWord& w : words)
            if (w.text == QLatin1String("X") && std::abs(w.box.center().y() - at->box.center().y()) < 1.5
                && w.box.right() < at->box.left() && w.box.right() > at->box.left() - 6)
                return std::optional<bool>(true);
        return std::optional<bool>(false);
    };
    const QStringList certificate{"Certificado", "de", "instalación"};
    const QStringList memory{"Memoria", "técnica", "de", "diseño"};
    const QStringList direction{"Certificado", "de", "dirección", "de", "obra"};

    std::vector<PdfWord> words = printed(Document::Request, m_key);
    EXPECT_EQ(ticked(words, certificate), true);
    EXPECT_EQ(ticked(words, direction), false); // no project, no works direction
    // With a project in place of the memory, the works direction joins the list. The ticks come
    // from the stored row, so the request has to be printed again to show it.
    storage::runQuery(db(), QStringLiteral("UPDATE Instalaciones SET Proyecto = 1, Memoria = 0"));
    words = printed(Document::Request, m_key);
    EXPECT_EQ(ticked(words, certificate), true);
    EXPECT_EQ(ticked(words, direction), true);
    // The blank form is ticked by hand.
    words = printed(Document::Request, 0);
    EXPECT_EQ(ticked(words, certificate), false);
    EXPECT_EQ(ticked(words, direction), false);
    // Checks that the memory's caption is on the form; either tick state would pass.
    EXPECT_EQ(ticked(words, memory).has_value(), true);
}

// A plain TEST without the fixture: the name is built from the arguments alone and needs neither
// folder nor database.
TEST(DocumentFileNames, TheDocumentTheKeyAndTheHolderInSafeCharacters)
{
    // The key is padded to eight digits, accents are dropped, and each run of other characters
    // becomes one space, with none left at the ends: "ZADORRA, S.L." gives "ZADORRA S L". Path
    // separators go the same way, so a holder cannot add folders to the name. A holder of blanks
    // leaves just the document and key, and key 0 replaces both key and holder with "en blanco".
    const struct {
        const char* document;
        qint32 key;
        const char* holder;
        const char* expected;
    } cases[] = {
        {"Certificado", 12, "GARCÍA LÓPEZ", "Certificado 00000012 GARCIA LOPEZ.pdf"},
        {"Memoria", 7, "IBÁÑEZ MÜLLER", "Memoria 00000007 IBANEZ MULLER.pdf"},
        {"Solicitud de puesta en servicio", 123456, "HOSTELERÍA ZADORRA, S.L.",
            "Solicitud de puesta en servicio 00123456 HOSTELERIA ZADORRA S L.pdf"},
        {"Certificado", 3, "../../etc/passwd", "Certificado 00000003 etc passwd.pdf"},
        {"Certificado", 3, "A:B*C?\"D<E>F|G\\H", "Certificado 00000003 A B C D E F G H.pdf"},
        {"Certificado", 4, "   ", "Certificado 00000004.pdf"},
        {"Certificado de dirección", 0, "GARCÍA", "Certificado de direccion en blanco.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filing::documentFileName(QString::fromUtf8(c.document), c.key, QString::fromUtf8(c.holder)),
            QString::fromUtf8(c.expected));
    // A long holder is cut, never the key nor the extension.
    const QString name = filing::documentFileName(QStringLiteral("Memoria"), 9, QString(200, u'A'));
    // Of the 200 letters 60 remain.
    EXPECT_EQ(name, QStringLiteral("Memoria 00000009 ") + QString(60, u'A') + QStringLiteral(".pdf"));
}

TEST_F(DocumentFilesTest, EachDocumentIsProposedUnderItsOwnNameInTheDocumentsFolder)
{
    // Saved after the fixture's own installation but not made current, so the print entry at the
    // end must still propose the name for m_key.
    const QString other = QString::number(
        records::saveInstallation(db(), testing_support::printedInstallation(db()))); // ETXEBERRIA GOIKOETXEA
    const QDir documents(filing::documentsFolder(folder()));
    EXPECT_FALSE(documents.path().isEmpty());
    const QString key = QStringLiteral("%1").arg(m_key, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(filing::proposedPdfPath(Document::Certificate, m_key),
        documents.filePath(QStringLiteral("Certificado %1 GARCIA LOPEZ.pdf").arg(key)));
    EXPECT_EQ(filing::proposedPdfPath(Document::Memory, m_key),
        documents.filePath(QStringLiteral("Memoria %1 GARCIA LOPEZ.pdf").arg(key)));
    // Here the key is already text, so the zeros come from the fill character: "13" becomes
    // "00000013".
    EXPECT_EQ(filing::proposedPdfPath(Document::Certificate, other.toInt()),
        documents.filePath(QStringLiteral("Certificado %1 ETXEBERRIA GOIKOETXEA.pdf").arg(other, 8, u'0')));
    EXPECT_EQ(filing::proposedPdfPath(Document::Request, 0),
        documents.filePath(QStringLiteral("Solicitud de puesta en servicio en blanco.pdf")));

    // The print entry shows the document with its own proposal.
    QString proposed;
    // Takes the place of the dialog and just records the proposed path, so the print entry returns
    // without a user.
    filing::setDocumentPreview([&](const reports::ReportDocument&, const QString& path) { proposed = path; });
    for (const filing::PrintEntry& entry : filing::printEntries())
        if (QLatin1String(entry.menu) == QLatin1String("mnuCIBT"))
            ASSERT_TRUE(filing::runPrintEntry(entry));
    // If no entry had the menu name, the loop would run nothing, proposed would stay empty and
    // this comparison would fail.
    EXPECT_EQ(proposed, filing::proposedPdfPath(Document::Certificate, m_key));
}

TEST_F(DocumentFilesTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const reports::ReportDocument document
        = filing::fillDocument(QString::fromLatin1(filing::kCertificateTemplate), m_key);
    const QString proposed = filing::proposedPdfPath(Document::Certificate, m_key);
    // Differs from the proposed name and folder, so the checks can tell the dialog's answer from
    // the proposal.
    const QString path = m_out.filePath(QStringLiteral("Certificado 1 GARCIA LOPEZ.pdf"));
    // A missing or unreadable file reads as empty, which fails the %PDF check instead of passing
    // unnoticed.
    const auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // A new file is written without a question, in the file the dialog gave.
    services().files().answers.push_back(path);
    EXPECT_EQ(filing::saveDocumentAsPdf(document, proposed), path);
    ASSERT_EQ(services().files().saveRequests.size(), 1u);
    // The request's folder field carries the full proposed path, file name included.
    EXPECT_EQ(services().files().saveRequests[0].folder, proposed);
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_TRUE(contents().startsWith("%PDF"));

    // An existing one: the question, and "No" (also the default) leaves it as it was.
    {
        // The block closes the file, so the text is on disk before the save looks at it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier certificate");
    }
    services().files().answers.push_back(path);
    // Both answers are queued before the call: the file dialog's path first comes back, then the
    // question about replacing is answered.
    messages().answerNext(platform::Answer::No);
    EXPECT_EQ(filing::saveDocumentAsPdf(document, proposed), std::nullopt);
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& question = messages().shown()[0];
    EXPECT_EQ(question.text,
        QStringLiteral("Ya existe el archivo «Certificado 1 GARCIA LOPEZ.pdf» en la carpeta «%1».\r\n¿Desea "
                       "reemplazarlo?")
            .arg(QDir::toNativeSeparators(m_out.path())));
    EXPECT_EQ(question.title, QStringLiteral("Guardar en PDF"));
    EXPECT_EQ(question.icon, platform::Icon::Question);
    EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(question.defaultAnswer, platform::Answer::No);
    // The refusal must leave the bytes untouched, not just return nullopt.
    EXPECT_EQ(contents(), QByteArray("earlier certificate"));

    // "Sí" replaces it.
    messages().clear();
    services().files().answers.push_back(path);
    messages().answerNext(platform::Answer::Yes);
    EXPECT_EQ(filing::saveDocumentAsPdf(document, proposed), path);
    // Counts this save's question alone, since the messages were cleared before it.
    EXPECT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(contents().startsWith("%PDF"));

    // A name without the extension gets it, and is asked about when that file exists.
    messages().clear();
    // The .pdf file of this name exists from the step before, so completing the extension leads to
    // the question. No answer is queued for it, which leaves the default.
    services().files().answers.push_back(m_out.filePath(QStringLiteral("Certificado 1 GARCIA LOPEZ")));
    EXPECT_EQ(filing::saveDocumentAsPdf(document, proposed), std::nullopt); // the default: No
    EXPECT_EQ(messages().shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(m_out.filePath(QStringLiteral("Certificado 1 GARCIA LOPEZ"))));

    // Cancelled: nothing asked, nothing written.
    messages().clear();
    // No path is queued this time, so the file dialog returns without a choice.
    EXPECT_EQ(filing::saveDocumentAsPdf(document, proposed), std::nullopt);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(DocumentFilesTest, ThePreviewSavesThePdfUnderTheProposedName)
{
    // The dialog, as the user leaves it, gives back the proposed file.
    const QString proposed = filing::proposedPdfPath(Document::Certificate, m_key);
    // The proposed file name, but in the temporary folder, so that nothing is written to the
    // documents folder.
    const QString path = m_out.filePath(QFileInfo(proposed).fileName());
    services().files().answers.push_back(path);
    QString docName;
    // Has to be set up before the print entry runs: the preview is modal and holds up
    // runPrintEntry until this handler closes it.
    testing_support::OnModal<QPrintPreviewDialog> save([&](QPrintPreviewDialog& dialog) {
        auto* action = dialog.findChild<QAction*>(QStringLiteral("cmdGuardarPdf"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QStringLiteral("Guardar en PDF…"));
        // Read while the dialog is open, since the printer is reached through it.
        docName = dialog.printer()->docName();
        action->trigger();
        // Saving does not close the preview, so the handler does; otherwise runPrintEntry would
        // not return.
        dialog.reject();
    });
    for (const filing::PrintEntry& entry : filing::printEntries())
        if (QLatin1String(entry.menu) == QLatin1String("mnuCIBT"))
            ASSERT_TRUE(filing::runPrintEntry(entry));
    EXPECT_TRUE(save.handled());
    ASSERT_EQ(services().files().saveRequests.size(), 1u);
    EXPECT_EQ(services().files().saveRequests[0].folder, proposed);
    // completeBaseName drops the last extension alone, so the document name is the proposed file
    // name without .pdf.
    EXPECT_EQ(docName, QFileInfo(proposed).completeBaseName()); // the print dialog's file name too
    const std::vector<PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 2);
}

TEST_F(DocumentFilesTest, ThePreviewPrintsOnAPrinterWithoutOfferingAFile)
{
    const QString printed = m_out.filePath(QStringLiteral("impresora.pdf")); // the printer stand-in's output
    services().printers().pdfPath = printed;
    // Starts as true so that the check after the loop fails if the handler never ran.
    bool qtPrintShown = true;
    testing_support::OnModal<QPrintPreviewDialog> print([&](QPrintPreviewDialog& dialog) {
        // Looked up through Qt's own translation context, so the text matches the preview's action
        // in whichever language is loaded.
        const QString qtPrint = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        int qtPrintActions = 0;
        qtPrintShown = false;
        for (QAction* action : dialog.findChildren<QAction*>())
            if (action->text() == qtPrint) {
                ++qtPrintActions;
                // Once a visible action is found the flag stays true, whatever the following ones
                // are.
                qtPrintShown = qtPrintShown || action->isVisible();
            }
        // Without a match the flag would stay false for want of anything to look at, and the
        // hidden action would seem proved.
        EXPECT_GE(qtPrintActions, 1); // the preview's own, hidden
        auto* action = dialog.findChild<QAction*>(QStringLiteral("cmdImprimir"));
        ASSERT_NE(action, nullptr);
        action->trigger(); // the document printed, the preview closes
    });
    for (const filing::PrintEntry& entry : filing::printEntries())
        if (QLatin1String(entry.menu) == QLatin1String("mnuCIBT"))
            ASSERT_TRUE(filing::runPrintEntry(entry));
    EXPECT_TRUE(print.handled());
    // This handler never rejects the dialog, so the print command itself must have closed it.
    EXPECT_FALSE(print.leftOpen());
    EXPECT_FALSE(qtPrintShown);
    ASSERT_EQ(services().printers().requests.size(), 1u);
    EXPECT_FALSE(services().printers().requests[0].allowPrintToFile);
    EXPECT_FALSE(services().printers().requests[0].allowPageSelection);
    const std::vector<PdfWord> words = pdfWords(printed);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 2);
    // Printing must not go through the save dialog at any point.
    EXPECT_TRUE(services().files().saveRequests.empty());
}

} // namespace
