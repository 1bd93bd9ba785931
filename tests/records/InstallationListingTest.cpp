#include "records/InstallationListing.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using records::InstallationListing;
using records::InstallationListRow;

namespace {

// Five installations in the stored order (the newest first, equal dates by key). Their
// texts are chosen so that a plain or an accent-stripping comparison would order them
// otherwise than Spanish order does ("benito" before "BEÑAT", "Éibar" among the E's).
std::vector<InstallationListRow> fiveInstallations()
{
    const auto row = [](qint32 key, const char* holder, const char* site, const char* locality, const char* territory,
                         QDate day) {
        return InstallationListRow{key, QString::fromUtf8(holder), QString::fromUtf8(site), QString::fromUtf8(locality),
            QString::fromUtf8(territory), day.isNull() ? QString() : day.toString(QStringLiteral("dd/MM/yyyy")), day};
    };
    return {
        row(1, "ANA URIBE ZUBIA", "CALLE MAYOR 12  A 3 IZ", "VITORIA-GASTEIZ", "Araba/Álava", QDate(2026, 3, 1)),
        row(5, "DANI AÑORGA ", "ÁREA DE RONDA 3    ", "LASARTE-ORIA", "Gipuzkoa", QDate(2026, 3, 1)),
        row(2, "ÁLVARO NÚÑEZ ", "AVENIDA ÁLAVA 5    ", "BILBAO", "Bizkaia", QDate(2025, 11, 15)),
        row(3, "BEÑAT ETXEBERRIA ", "PLAZA NUEVA 1    ", "GETXO", "Bizkaia", QDate(2024, 1, 2)),
        row(4, "benito nunez ", "paseo de la zurriola 7", "Éibar", "Gipuzkoa", QDate()),
    };
}

std::vector<qint32> shownKeys(const InstallationListing& listing)
{
    std::vector<qint32> keys;
    for (int i = 0; i < listing.shownCount(); ++i)
        keys.push_back(listing.shownRow(i).key);
    return keys;
}

class InstallationListingTest : public ::testing::Test {
protected:
    InstallationListingTest() { m_listing.setRows(fiveInstallations()); }

    InstallationListing m_listing;
};

using Keys = std::vector<qint32>;
const Keys kStoredOrder = {1, 5, 2, 3, 4};

TEST_F(InstallationListingTest, WordsTypedKeepTheRowsWhoseHolderSiteLocalityOrDateHoldThemAll)
{
    const struct {
        const char* typed;
        Keys shown;
    } cases[] = {
        {"", kStoredOrder}, {"   ", kStoredOrder}, {"uribe", {1}}, // the holder, whatever the letter case
        {"Zurriola", {4}}, // the site
        {"alava", {2}}, // accents do not count ...
        {"ÁLAVA", {2}}, {"eibar", {4}}, // the locality
        {"núñez", {2}}, // ... but "ñ" is a letter of its own
        {"NUÑEZ", {2}}, {"nunez", {4}}, {"ben", {4}}, // "n" never stands for "ñ", not even at a word's end
        {"beñ", {3}}, {"anor", {}}, {"añor", {5}}, {"01/03/2026", {1, 5}}, // the date as shown
        {"2025", {2}}, {"/03/", {1, 5}}, {"mayor 12", {1}}, // every word, in one cell ...
        {"ana gasteiz", {1}}, // ... or in different ones
        {"  Mayor   12 ", {1}}, {"gasteiz ana", {1}},
        {"ana bilbao", {}}, // each word in some row, never both in the same one
        {"mayor 13", {}}, {"zubiacalle", {}}, // a word does not run on from one cell into the next
        {"gipuzkoa", {}}, // the territory is not searched
    };
    for (const auto& c : cases) {
        m_listing.setFilter(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownKeys(m_listing), c.shown) << c.typed;
        EXPECT_FALSE(m_listing.isEmpty());
    }
}

TEST_F(InstallationListingTest, EachColumnSortsBothWaysWithEqualValuesInTheStoredOrder)
{
    const struct {
        int column;
        Keys ascending;
        Keys descending;
    } cases[] = {
        // Accented capitals among their letter, lower case among upper, "ñ" after "n".
        {records::kListHolder, {2, 1, 4, 3, 5}, {5, 3, 4, 1, 2}},
        {records::kListSite, {5, 2, 1, 4, 3}, {3, 4, 1, 2, 5}},
        {records::kListLocality, {2, 4, 3, 5, 1}, {1, 5, 3, 4, 2}},
        {records::kListTerritory, {1, 2, 3, 5, 4}, {5, 4, 2, 3, 1}},
        // By the day across years, not by the text "dd/MM/yyyy"; no date first.
        {records::kListDate, {4, 3, 2, 1, 5}, {1, 5, 2, 3, 4}},
        {records::kListKey, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        m_listing.sortBy(c.column, Qt::AscendingOrder);
        EXPECT_EQ(shownKeys(m_listing), c.ascending) << "column " << c.column;
        m_listing.sortBy(c.column, Qt::DescendingOrder);
        EXPECT_EQ(shownKeys(m_listing), c.descending) << "column " << c.column;
        EXPECT_EQ(m_listing.sortColumn(), c.column);
    }
    m_listing.sortBy(-1, Qt::AscendingOrder);
    EXPECT_EQ(shownKeys(m_listing), kStoredOrder);
}

TEST_F(InstallationListingTest, TheRowsComeInTheStoredOrderUntilAColumnIsChosen)
{
    EXPECT_EQ(m_listing.sortColumn(), -1);
    EXPECT_EQ(shownKeys(m_listing), kStoredOrder);
    m_listing.setFilter(QStringLiteral("a"));
    m_listing.setFilter(QString());
    EXPECT_EQ(shownKeys(m_listing), kStoredOrder);
}

TEST_F(InstallationListingTest, TheFilterAndTheOrderApplyTogetherAndOutlastNewRows)
{
    m_listing.setFilter(QStringLiteral("2026"));
    m_listing.sortBy(records::kListHolder, Qt::DescendingOrder);
    EXPECT_EQ(shownKeys(m_listing), (Keys{5, 1}));
    EXPECT_EQ(m_listing.shownPosition(1), 1);
    EXPECT_EQ(m_listing.shownPosition(2), -1); // hidden
    EXPECT_EQ(m_listing.shownPosition(99), -1); // absent

    m_listing.setFilter(QString());
    EXPECT_EQ(shownKeys(m_listing), (Keys{5, 3, 4, 1, 2}));

    // Rows read again (an installation gone, one with a new holder): both still apply.
    std::vector<InstallationListRow> rows = fiveInstallations();
    rows.erase(rows.begin()); // key 1
    rows[0].holder = QStringLiteral("ZURIÑE AÑORGA ");
    m_listing.setFilter(QStringLiteral("añorga"));
    m_listing.setRows(rows);
    EXPECT_EQ(shownKeys(m_listing), (Keys{5}));
    EXPECT_EQ(m_listing.shownRow(0).holder, "ZURIÑE AÑORGA ");
    m_listing.setFilter(QString());
    EXPECT_EQ(shownKeys(m_listing), (Keys{5, 3, 4, 2}));
}

TEST(InstallationListingEmpty, NoInstallationsIsNotTheSameAsEveryOneHidden)
{
    InstallationListing listing;
    listing.setRows({});
    EXPECT_TRUE(listing.isEmpty());
    EXPECT_EQ(listing.shownCount(), 0);
    listing.setRows(fiveInstallations());
    listing.setFilter(QStringLiteral("nadie"));
    EXPECT_FALSE(listing.isEmpty());
    EXPECT_EQ(listing.shownCount(), 0);
}

TEST(InstallationListingMany, RowsOfEqualValueKeepTheStoredOrderBothWays)
{
    // Enough rows of each value that a sort which is not stable shows it.
    std::vector<InstallationListRow> rows;
    Keys bizkaia, gipuzkoa;
    for (qint32 key = 1; key <= 100; ++key) {
        const bool inBizkaia = key % 3 != 0;
        rows.push_back({key, QStringLiteral("TITULAR"), QString(), QString(),
            inBizkaia ? QStringLiteral("Bizkaia") : QStringLiteral("Gipuzkoa"), QStringLiteral("01/03/2026"),
            QDate(2026, 3, 1)});
        (inBizkaia ? bizkaia : gipuzkoa).push_back(key);
    }
    InstallationListing listing;
    listing.setRows(rows);
    Keys expected = bizkaia;
    expected.insert(expected.end(), gipuzkoa.begin(), gipuzkoa.end());
    listing.sortBy(records::kListTerritory, Qt::AscendingOrder);
    EXPECT_EQ(shownKeys(listing), expected);
    expected = gipuzkoa;
    expected.insert(expected.end(), bizkaia.begin(), bizkaia.end());
    listing.sortBy(records::kListTerritory, Qt::DescendingOrder);
    EXPECT_EQ(shownKeys(listing), expected);
    for (const int column : {records::kListHolder, records::kListDate}) {
        listing.sortBy(column, Qt::DescendingOrder);
        EXPECT_EQ(shownKeys(listing).front(), 1) << "column " << column;
        EXPECT_EQ(shownKeys(listing).back(), 100) << "column " << column;
    }
}

} // namespace
