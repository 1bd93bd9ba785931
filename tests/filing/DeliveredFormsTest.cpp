#include "PrintedInstallation.h"

#include "filing/MemoryDocument.h"
#include "filing/ui/PrintCommands.h"
#include "records/InstallationStore.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/PdfWords.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Every delivered template printed to PDF from the database the folder uses (the file, or the
// server when the tests run on it): each document for a stored installation and blank, and
// the technical memory with each number of circuit pages, with and without the schematic.

namespace {

using testing_support::PdfWord;
using testing_support::pdfWords;

enum class Stored {
    Nothing, // the blank form, with an installation stored but not asked for
    Installation, // the installation of the print tests with its complete memory
    Circuits, // the same with this many installation circuits (six a page)
};

struct FormCase {
    const char* name;
    const char* file;
    Stored stored;
    int circuits; // Stored::Circuits only
    bool picture; // the schematic picture stored in the memory
    int pages;
    std::vector<const char*> shown;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

// What every document shows of the stored installation.
const char* const kInstallationValues[]
    = {"ARANTXA", "ETXEBERRIA", "GOIKOETXEA", "12345678Z", "CALLE NAGUSIA", "MIKEL ETXEBERRIA", "87654321X",
        "POLÍGONO ARTEAGA", "GALDAKAO", "USANSOLO", "TALLER DE CARPINTERÍA METÁLICA", "DISTRIBUIDORA DEL NORTE",
        "INSTALACIONES ELÉCTRICAS BIDASOA S.L.", "IBT-4821", "JOSU LARRAÑAGA URIARTE", "BT-48-0937"};

// What the memory shows of its own record, whatever its number of circuit pages.
const char* const kMemoryValues[] = {"AR (AMPLIACIÓN-REFORMA)", "CGP-7-63", "FACHADA DE LA NAVE",
    "SIERRA DE CINTA 4000 TALADRO DE COLUMNA 1500", "CABLES ENTERRADOS BAJO TUBO", "GALDAKAO 28/10/2026",
    "I = P / (√3 · U · cos φ) = 13856,5 / (√3 · 400 · 0,9) = 22,222 A"};

class DeliveredFormTest : public testing_support::AppFolderTest, public ::testing::WithParamInterface<FormCase> {
protected:
    DeliveredFormTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }

    static qint32 store(const FormCase& c)
    {
        records::Installation in = testing_support::memoryInstallation(db());
        if (c.stored == Stored::Circuits) {
            memory::circuits::Rows& rows = in.memory.circuits.installations;
            const memory::circuits::Row last = rows.back();
            rows.assign(std::size_t(c.circuits), last);
        }
        const qint32 key = records::saveInstallation(db(), in);
        if (c.picture)
            storePicture(key);
        return key;
    }

    static void storePicture(qint32 key) { testing_support::storeSchematicPicture(db(), key); }

    std::vector<PdfWord> printed(const QString& file, qint32 key)
    {
        const QString path
            = m_out.filePath(QStringLiteral("%1-%2.pdf").arg(QFileInfo(file).completeBaseName()).arg(key));
        filing::printToPdf(file, key, path);
        const QString keep = qEnvironmentVariable("PARVENZA_DOCUMENT_PDFS");
        if (!keep.isEmpty()) {
            QFile::remove(QDir(keep).filePath(QFileInfo(path).fileName()));
            QFile::copy(path, QDir(keep).filePath(QFileInfo(path).fileName()));
        }
        return pdfWords(path);
    }

    QTemporaryDir m_out;
};

// The pages' words in reading order, page after page.
QString joined(const std::vector<PdfWord>& words)
{
    QStringList out;
    for (int page = 1; !words.empty() && page <= words.back().page; ++page)
        out << testing_support::pdfPage(words, page);
    return out.join(u' ');
}

TEST_P(DeliveredFormTest, PrintsTheStoredValuesOrABlankForm)
{
    const FormCase& c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    const qint32 stored = store(c);
    const qint32 key = c.stored == Stored::Nothing ? 0 : stored;
    if (file.startsWith(QLatin1String("MT"))) {
        EXPECT_EQ(
            key == 0 ? filing::documentTemplate(filing::Document::Memory, 0) : filing::memoryTemplate(db(), key), file);
    }

    const std::vector<PdfWord> words = printed(file, key);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, c.pages);
    const QString all = joined(words);
    for (const char* text : c.shown)
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;

    std::vector<const char*> values(std::begin(kInstallationValues), std::end(kInstallationValues));
    if (file.startsWith(QLatin1String("MT")))
        values.insert(values.end(), std::begin(kMemoryValues), std::end(kMemoryValues));
    for (const char* value : values) {
        EXPECT_EQ(all.contains(QString::fromUtf8(value)), key != 0) << value;
    }
    if (key == 0) {
        EXPECT_FALSE(all.contains(QStringLiteral(" X "))) << "a blank form has nothing ticked";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DeliveredFormTest,
    ::testing::Values(
        // The four documents of the installation.
        FormCase{"Certificate", "CIBT.rpt", Stored::Installation, 0, false, 2,
            {"CERTIFICADO DE INSTALACIÓN ELÉCTRICA", "13856,5", "1 NAVE PRINCIPAL Otros Usos 400/230 V 13,86",
                "GALDAKAO 03/11/2026"}},
        FormCase{"WorksDirection", "CDBT.rpt", Stored::Installation, 0, false, 1,
            {"CERTIFICADO DE DIRECCIÓN DE OBRA", "13,857", "18,5", "03/11/2026"}},
        FormCase{"Request", "SPSBT.rpt", Stored::Installation, 0, false, 1,
            {"SOLICITUD DE PUESTA EN SERVICIO", "13,857", "03/11/2026"}},
        FormCase{"Memory", "MT2.rpt", Stored::Installation, 0, false, 7, {"HOJA 2 DE 2", "8 TOMAS 8", "13,857"}},
        // The blanks.
        FormCase{"BlankCertificate", "CIBT.rpt", Stored::Nothing, 0, false, 2,
            {"CERTIFICADO DE INSTALACIÓN ELÉCTRICA", "TITULAR DE LA INSTALACIÓN", "Potencia prevista (W)"}},
        FormCase{"BlankWorksDirection", "CDBT.rpt", Stored::Nothing, 0, false, 1,
            {"CERTIFICADO DE DIRECCIÓN DE OBRA", "TITULAR DE LA INSTALACIÓN", "Potencia prevista (kW)"}},
        FormCase{"BlankRequest", "SPSBT.rpt", Stored::Nothing, 0, false, 1,
            {"SOLICITUD DE PUESTA EN SERVICIO", "TITULAR DE LA INSTALACIÓN", "Potencia prevista (kW)"}},
        FormCase{"BlankMemory", "MT.rpt", Stored::Nothing, 0, false, 5, {"TITULAR DE LA INSTALACIÓN", "HOJA 1 DE 1"}},
        // The memory by its circuit pages and the schematic.
        FormCase{"MemoryOnePage", "MT.rpt", Stored::Circuits, 6, false, 6, {"HOJA 1 DE 1", "6 TOMAS 8"}},
        FormCase{"MemoryTwoPages", "MT2.rpt", Stored::Circuits, 12, false, 8, {"HOJA 2 DE 2", "12 TOMAS 8"}},
        FormCase{"MemoryThreePages", "MT3.rpt", Stored::Circuits, 18, false, 10, {"HOJA 3 DE 3", "18 TOMAS 8"}},
        FormCase{"MemoryOnePageWithSchematic", "MTC.rpt", Stored::Circuits, 6, true, 7,
            {"HOJA 1 DE 1", "6 TOMAS 8", "ESQUEMA UNIFILAR"}},
        FormCase{"MemoryTwoPagesWithSchematic", "MT2C.rpt", Stored::Circuits, 12, true, 9,
            {"HOJA 2 DE 2", "12 TOMAS 8", "ESQUEMA UNIFILAR"}},
        FormCase{"MemoryThreePagesWithSchematic", "MT3C.rpt", Stored::Circuits, 18, true, 11,
            {"HOJA 3 DE 3", "18 TOMAS 8", "ESQUEMA UNIFILAR"}}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

} // namespace
