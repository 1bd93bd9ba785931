#include "storage/ReferenceLists.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

using namespace storage;

namespace {

class ReferenceListsTest : public testing_support::AppFolderTest {
protected:
    ReferenceListsTest() { prepareFolder(); }
    storage::Connection& db() { return session::shared().connection(); }

    static QStringList texts(const storage::ListEntries& entries)
    {
        QStringList out;
        for (const auto& e : entries)
            out << e.text;
        return out;
    }
    static const storage::ListEntry* find(const storage::ListEntries& entries, const QString& text)
    {
        for (const auto& e : entries)
            if (e.text == text)
                return &e;
        return nullptr;
    }
};

TEST_F(ReferenceListsTest, TheHoldersProvincesAreAllOfSpainAndTheInstallationsOnlyTheBasqueOnes)
{
    const storage::ListEntries all = storage::lists::provinces(db());
    EXPECT_EQ(all.size(), 52u);
    const QCollator spanish{QLocale(QLocale::Spanish, QLocale::Spain)};
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
        [&](const storage::ListEntry& a, const storage::ListEntry& b) { return spanish.compare(a.text, b.text) < 0; }));
    EXPECT_EQ(storage::lists::installationProvinces(db()),
        (storage::ListEntries{{"Araba/Álava", 1}, {"Bizkaia", 48}, {"Gipuzkoa", 20}}));
}

TEST_F(ReferenceListsTest, AProvinceLeadsToItsMunicipalitiesAndThoseToTheirLocalities)
{
    const storage::ListEntries araba = storage::lists::municipalities(db(), 1);
    EXPECT_EQ(araba.size(), 51u);
    const storage::ListEntry* vitoria = find(araba, "Vitoria-Gasteiz");
    ASSERT_NE(vitoria, nullptr);
    EXPECT_EQ(vitoria->key, 59);

    const storage::ListEntries villages = storage::lists::localities(db(), 1, vitoria->key);
    EXPECT_EQ(villages.size(), 64u);
    EXPECT_EQ(villages.front(), (storage::ListEntry{"Aberasturi", 2})); // by name; the code is its position
    EXPECT_NE(find(villages, "Vitoria-Gasteiz"), nullptr);

    EXPECT_TRUE(storage::lists::streets(db(), 1, 59, 1).empty()); // no street directory delivered
    EXPECT_TRUE(storage::lists::municipalities(db(), 99).empty());
}

TEST_F(ReferenceListsTest, ACategoryLeadsToItsSubTypesUsesAndTypeDescriptions)
{
    const storage::ListEntries categories = storage::lists::categories(db());
    ASSERT_EQ(categories.size(), 16u);
    EXPECT_EQ(categories.front().key, 1);
    const storage::ListEntry* assembly = find(categories, "Locales de pública concurrencia");
    ASSERT_NE(assembly, nullptr);

    const storage::ListEntries subTypes = storage::lists::subTypes(db(), assembly->key);
    EXPECT_EQ(subTypes.size(), 4u);
    const storage::ListEntry* shows = find(subTypes, "Locales de espectáculos y actividades recreativas");
    ASSERT_NE(shows, nullptr);
    EXPECT_EQ(shows->key, 1);

    const QStringList uses = texts(storage::lists::uses(db(), assembly->key, shows->key));
    EXPECT_TRUE(uses.contains("Cines"));
    EXPECT_TRUE(uses.contains("Teatros"));
    EXPECT_TRUE(std::is_sorted(uses.begin(), uses.end(), [](const QString& a, const QString& b) {
        return QCollator(QLocale(QLocale::Spanish, QLocale::Spain)).compare(a, b) < 0;
    }));
    EXPECT_EQ(storage::lists::descriptions(db(), assembly->key).size(), 4u);
}

TEST_F(ReferenceListsTest, OnlyActiveInstallersAndTechniciansAreListed)
{
    storage::conectar(db(), "INSERT INTO Empleados (Nombre, Activo) VALUES ('ZUBIA', 1), ('ARANA', 1), ('BAJA', 0)");
    storage::conectar(db(), "INSERT INTO Tecnicos (Nombre, Activo) VALUES ('ING. UNO', 1), ('ING. DOS', 0)");
    EXPECT_EQ(texts(storage::lists::installers(db())), (QStringList{"ARANA", "ZUBIA"}));
    EXPECT_EQ(texts(storage::lists::technicians(db())), (QStringList{"ING. UNO"}));
}

TEST_F(ReferenceListsTest, SectionsAndSupplyCompaniesKeepTheTablesOrder)
{
    const QStringList sections = storage::lists::sections(db());
    ASSERT_EQ(sections.size(), 17);
    EXPECT_EQ(sections.first(), "1");
    EXPECT_EQ(sections[1], "1,5");
    EXPECT_EQ(sections.last(), "300");
    const storage::ListEntries companies = storage::lists::supplyCompanies(db());
    ASSERT_EQ(companies.size(), 12u);
    EXPECT_EQ(companies.front().text, "i-DE REDES ELÉCTRICAS INTELIGENTES, S.A.U");
}

} // namespace
