#include "PrintedInstallation.h"

#include "filing/ui/PrintCommands.h"
#include "records/InstallationStore.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/PdfWords.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using testing_support::pdfSection;
using testing_support::PdfWord;
using testing_support::pdfWords;

// The certificate of installation printed from the delivered template: filled for a stored
// installation and blank.
class CertificatePrintTest : public testing_support::AppFolderTest {
protected:
    CertificatePrintTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }
    static void sql(const QString& text, const QVariantList& values = {}) { storage::runQuery(db(), text, values); }

    // An installation as the installation window stores it, with its company and installer.
    static qint32 storedInstallation()
    {
        return records::saveInstallation(db(), testing_support::printedInstallation(db()));
    }

    QString printed(qint32 key)
    {
        const QString path = m_out.filePath(QStringLiteral("certificado%1.pdf").arg(key));
        filing::printToPdf(QString::fromLatin1(filing::kCertificateTemplate), key, path);
        return path;
    }

    QTemporaryDir m_out;
};

QStringList texts(const std::vector<PdfWord>& words)
{
    QStringList out;
    for (const PdfWord& w : words)
        out << w.text;
    return out;
}

TEST_F(CertificatePrintTest, AStoredInstallationPrintsItsValuesInTheirSections)
{
    const std::vector<PdfWord> words = pdfWords(printed(storedInstallation()));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 2);

    const QString holder = pdfSection(words, 1);
    for (const char* value : {"ARANTXA", "ETXEBERRIA", "GOIKOETXEA", "12345678Z", "CALLE NAGUSIA", "48001", "944123456",
             "BIZKAIA", "MIKEL ETXEBERRIA", "87654321X"})
        EXPECT_TRUE(holder.contains(QString::fromUtf8(value))) << value << " in " << holder.toStdString();

    const QString site = pdfSection(words, 2);
    for (const char* value : {"POLÍGONO ARTEAGA", "GALDAKAO", "USANSOLO", "48960"})
        EXPECT_TRUE(site.contains(QString::fromUtf8(value))) << value << " in " << site.toStdString();
    EXPECT_FALSE(site.contains(QStringLiteral("12345678Z")));

    const QString company = pdfSection(words, 3);
    for (const char* value :
        {"INSTALACIONES ELÉCTRICAS BIDASOA S.L.", "IBT-4821", "JOSU LARRAÑAGA URIARTE", "BT-48-0937", "1,3"})
        EXPECT_TRUE(company.contains(QString::fromUtf8(value))) << value << " in " << company.toStdString();

    const QString kind = pdfSection(words, 4);
    for (const char* value : {"Industrias en general", "Taller industrial", "TALLER DE CARPINTERÍA METÁLICA", "a 1",
             "13856,5", "420", "18,5"})
        EXPECT_TRUE(kind.contains(QString::fromUtf8(value))) << value << " in " << kind.toStdString();

    const QString supply = pdfSection(words, 5);
    EXPECT_TRUE(supply.contains(QStringLiteral("DISTRIBUIDORA DEL NORTE"))) << supply.toStdString();
    EXPECT_TRUE(supply.contains(QStringLiteral("ES0021000012345678LB"))) << supply.toStdString();

    EXPECT_TRUE(pdfSection(words, 8).contains(QStringLiteral("1 NAVE PRINCIPAL Otros Usos 400/230 V 13,86")))
        << pdfSection(words, 8).toStdString();
    EXPECT_TRUE(pdfSection(words, 9).contains(QStringLiteral("DOS CIRCUITOS DE ALUMBRADO.")));
    const QString signature = pdfSection(words, 11);
    EXPECT_TRUE(signature.contains(QStringLiteral("GALDAKAO 03/11/2026"))) << signature.toStdString();
    EXPECT_TRUE(signature.contains(QStringLiteral("JOSU LARRAÑAGA URIARTE")));
    // Voltage, regulation and memory are ticked, and nothing else.
    EXPECT_EQ(texts(words).count(QStringLiteral("X")), 4);
    EXPECT_TRUE(texts(words).contains(QStringLiteral("Industria"))); // the department's default name
}

TEST_F(CertificatePrintTest, TheBlankFormHoldsItsLabelsAndNoValue)
{
    storedInstallation();
    const std::vector<PdfWord> words = pdfWords(printed(0));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 2);
    const QString all = texts(words).join(u' ');
    for (const char* value : {"ARANTXA", "12345678Z", "POLÍGONO", "13856", "03/11/2026", "BT-48-0937", "IBT-4821",
             "BIDASOA", "NAVE PRINCIPAL", "ALUMBRADO."})
        EXPECT_FALSE(all.contains(QString::fromUtf8(value))) << value;
    EXPECT_EQ(texts(words).count(QStringLiteral("X")), 0);
    for (const char* label : {"CERTIFICADO DE INSTALACIÓN ELÉCTRICA", "TITULAR DE LA INSTALACIÓN", "NIF",
             "Potencia prevista (W)", "Nº de carné", "DILIGENCIA DE REGISTRO", "Sello de la empresa instaladora"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(label))) << label;
}

TEST_F(CertificatePrintTest, TheHeadingNamesTheDepartmentOfTheDeploymentSettings)
{
    QFile ini(QDir(folder()).filePath(QStringLiteral("Despliegue.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Despliegue]\nDepartamento=DEPARTAMENTO DE DESARROLLO ECONÓMICO E INFRAESTRUCTURAS\n");
    ini.close();
    const std::vector<PdfWord> words = pdfWords(printed(0));
    EXPECT_TRUE(
        texts(words).join(u' ').contains(QStringLiteral("DEPARTAMENTO DE DESARROLLO ECONÓMICO E INFRAESTRUCTURAS")));
}

} // namespace
