#include "errors/AppError.h"
#include "storage/Connection.h"
#include "storage/Csv.h"
#include "storage/NewDatabase.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One database built from the delivered seed files, shared by the tests of this suite.
class ReferenceDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_path = s_dir->path() + "/Corvalia.db";
        storage::createDatabase(s_path, {"", testing_support::sourceDataFolder() + "/BD/seed"});
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        auto q = storage::runQuery(m_connection, sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        auto q = storage::runQuery(m_connection, sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    static QTemporaryDir* s_dir;
    static QString s_path;
    storage::Connection m_connection{s_path};
};

QTemporaryDir* ReferenceDataTest::s_dir = nullptr;
QString ReferenceDataTest::s_path;

TEST_F(ReferenceDataTest, ProvincesAndMunicipalitiesOfAllSpainWithCodesWithoutLeadingZeros)
{
    EXPECT_EQ(scalar("SELECT count(*) FROM PROVINCIA").toInt(), 52);
    EXPECT_EQ(scalar("SELECT count(*) FROM MUNICIPIO").toInt(), 8132);
    EXPECT_EQ(column("SELECT NOMPROVINC FROM PROVINCIA WHERE CODPROVINC IN ('1','20','48') ORDER BY NOMPROVINC"),
        (QStringList{"Araba/Álava", "Bizkaia", "Gipuzkoa"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM MUNICIPIO WHERE CODMUNICIP LIKE '0%' OR CODPROVINC LIKE '0%'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT NOMMUNICIP FROM MUNICIPIO WHERE CODPROVINC='1' AND CODMUNICIP='59'").toString(),
        "Vitoria-Gasteiz");
    EXPECT_EQ(scalar("SELECT CODPOSTNUM FROM MUNICIPIO WHERE CODPROVINC='1' AND CODMUNICIP='59'").toString(), "01001");
    EXPECT_EQ(scalar("SELECT count(*) FROM MUNICIPIO WHERE CODPROVINC IN ('1','20','48')").toInt(), 252);
}

TEST_F(ReferenceDataTest, BasqueLocalitiesAreNumberedWithinTheirMunicipality)
{
    const QStringList vitoria = column("SELECT NOMLOCALID FROM LOCALIDAD WHERE CODPROVINC='1' AND CODMUNICIP='59' "
                                       "ORDER BY CAST(CODLOCALID AS INTEGER)");
    EXPECT_EQ(vitoria.size(), 64);
    EXPECT_EQ(vitoria.first(), "Abetxuko");
    EXPECT_TRUE(vitoria.contains("Vitoria-Gasteiz"));
    EXPECT_TRUE(vitoria.contains("Aberasturi"));
    EXPECT_EQ(column("SELECT CODLOCALID FROM LOCALIDAD WHERE CODPROVINC='1' AND CODMUNICIP='59' "
                     "AND NOMLOCALID IN ('Abetxuko','Aberasturi') ORDER BY NOMLOCALID"),
        (QStringList{"2", "1"}));
    // Codes are positions: 1 to the number of localities, without gaps, in every municipality.
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT CODPROVINC, CODMUNICIP FROM LOCALIDAD "
                     "GROUP BY CODPROVINC, CODMUNICIP HAVING max(CAST(CODLOCALID AS INTEGER)) <> count(*))")
                  .toInt(),
        0);
    EXPECT_EQ(scalar("SELECT count(*) FROM LOCALIDAD WHERE CODPROVINC IN ('1','20','48')").toInt(), 1349);
}

TEST_F(ReferenceDataTest, OutsideTheBasqueCountryEachMunicipalityIsItsOwnLocality)
{
    EXPECT_EQ(column("SELECT NOMLOCALID || '/' || CODLOCALID FROM LOCALIDAD WHERE CODPROVINC='28' AND CODMUNICIP='79'"),
        (QStringList{"Madrid/1"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM LOCALIDAD WHERE CODPROVINC NOT IN ('1','20','48')").toInt(), 8132 - 252);
}

TEST_F(ReferenceDataTest, OnlyActiveSupplyCompaniesWithTheirOfficialCodes)
{
    const QStringList codes = column("SELECT C8_CODSUMPROV_CODSUMNUM FROM SUMINISTRADORA ORDER BY idSuministradora");
    EXPECT_EQ(codes.size(), 12);
    EXPECT_EQ(codes.first(), "R1-001");
    EXPECT_FALSE(codes.contains("R1-120")); // extinct
    EXPECT_EQ(scalar("SELECT C8_SOCNOMBRE FROM SUMINISTRADORA WHERE C8_CODSUMPROV_CODSUMNUM = 'R1-001'").toString(),
        "i-DE REDES ELÉCTRICAS INTELIGENTES, S.A.U");
}

TEST_F(ReferenceDataTest, CategoryLeadsToItsSubTypesAndUses)
{
    EXPECT_EQ(scalar("SELECT count(*) FROM Categorias").toInt(), 16);
    const int category
        = scalar("SELECT NumeroTipo FROM Categorias WHERE Tipo = ?", {"Locales de pública concurrencia"}).toInt();
    EXPECT_EQ(category, 9);
    const QStringList subTypes
        = column("SELECT CODIGOTIPO FROM TiposInstalacion WHERE NumeroTipo = ? ORDER BY Descripcion", {category});
    EXPECT_EQ(subTypes.size(), 4);
    const QStringList uses = column(
        "SELECT Descripcion FROM Usos WHERE NumeroTipo = ? AND CodigoTipo = 1 ORDER BY Descripcion", {category});
    EXPECT_TRUE(uses.contains("Cines"));
    EXPECT_TRUE(uses.contains("Teatros"));
    // The hidden description list gives the type code: group letter, a blank, type number.
    EXPECT_EQ(scalar("SELECT CodigoTipo || ' ' || CodigoSubTipo FROM DescripcionTipos WHERE NumeroTipo = ? "
                     "AND CodigoSubTipo = 1",
                  {category})
                  .toString(),
        "i 1");
    EXPECT_DOUBLE_EQ(scalar("SELECT VALORH FROM TiposInstalacion WHERE LETRAGRUPO = 'a'").toDouble(), 20);
}

TEST(Csv, QuotedFieldsCommasDoubledQuotesAndLineEnds)
{
    const auto t = storage::CsvTable::parse("\xEF\xBB\xBF"
                                            "A,B,C\r\n1,\"x, y\",\"di \"\"hola\"\"\"\n2,,\"dos\nlíneas\"\n\n");
    EXPECT_EQ(t.header(), (QStringList{"A", "B", "C"}));
    ASSERT_EQ(t.rows().size(), 2u);
    EXPECT_EQ(t.rows()[0], (QStringList{"1", "x, y", "di \"hola\""}));
    EXPECT_EQ(t.rows()[1], (QStringList{"2", "", "dos\nlíneas"}));
    EXPECT_EQ(t.value(t.rows()[0], "C"), "di \"hola\"");
    EXPECT_EQ(t.value(t.rows()[0], "Z"), "");
}

TEST(Csv, AMissingSeedFileFailsTheNewDatabaseAndLeavesNoFile)
{
    QTemporaryDir dir;
    testing_support::ScriptedServices services(dir.path() + "/settings");
    const QString path = dir.path() + "/Corvalia.db";
    EXPECT_THROW(storage::createDatabase(path, {"", dir.path() + "/sin-semillas"}), errors::AppError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".nueva"));
}

} // namespace
