#include "memory/LoadForecast.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace memory::loads;

namespace {

TEST(LoadForecast, SimultaneityFollowsTheTableAndItsRuleAbove21)
{
    const std::pair<int, double> cases[] = {{1, 1}, {4, 3.8}, {10, 8.5}, {21, 15.3}, {22, 15.8}, {25, 17.3}, {0, 0}};
    for (const auto& [n, s] : cases)
        EXPECT_DOUBLE_EQ(simultaneity(n), s) << n;
}

TEST(LoadForecast, DwellingsServicesAndShops)
{
    Fields f{{26, "4"}, {28, "5750"}};
    calculocargas(f, false);
    EXPECT_EQ(f[32], "21850"); // 23000 × 3,8 / 4
    EXPECT_EQ(f[40], "21850");
    calculocargas(f, true); // night tariff: no coefficient
    EXPECT_EQ(f[32], "23000");

    Fields none{{33, "7500"}, {34, "1000"}, {39, "3450"}};
    calculocargas(none, false);
    EXPECT_EQ(none[32], "0");
    EXPECT_EQ(none[36], "8500");
    EXPECT_EQ(none[40], "11950");

    Fields many{{26, "20"}, {28, "9200"}, {29, "5"}, {31, "5750"}};
    calculocargas(many, false);
    // (184000 + 28750) × 17,3 / 25
    EXPECT_EQ(many[32], "147223");
}

TEST(LoadForecast, OfficesAndEstablishmentsTakeTheirMinimums)
{
    Fields offices{{41, "3"}, {42, "50"}};
    EXPECT_TRUE(officesLeft(offices).has_value()); // 10350 not shown yet
    calculocargas(offices, false);
    EXPECT_EQ(offices[43], "10350");
    EXPECT_FALSE(officesLeft(offices).has_value()); // now it is
    EXPECT_EQ(officesLeft(offices).value_or(""), "");

    Fields large{{41, "2"}, {42, "200"}};
    EXPECT_FALSE(officesLeft(large).has_value());
    calculocargas(large, false);
    EXPECT_EQ(large[43], "20000");

    Fields e1{{44, "2"}, {45, "100"}};
    calculocargas(e1, false);
    EXPECT_EQ(e1[46], "20700");
    Fields e2{{44, "2"}, {45, "200"}};
    calculocargas(e2, false);
    EXPECT_EQ(e2[46], "25000");

    Fields warn{{41, "3"}, {42, "50"}, {43, "0"}};
    EXPECT_EQ(officesLeft(warn).value(),
        "La potencia mínima por cada oficina debe ser de 3450W.\r\nComo tiene 3 oficinas, le corresponden 10350W");
    Fields empty{{41, "3"}};
    officesLeft(empty);
    EXPECT_EQ(empty[43], "0");
}

TEST(LoadForecast, ShopsBelowTheMinimumGetIt)
{
    Fields f{{37, "20"}, {38, "100"}};
    EXPECT_TRUE(shopsAndOffices(f).has_value());
    EXPECT_EQ(f[39], "3450");
    Fields g{{37, "200"}, {38, "100"}};
    EXPECT_FALSE(shopsAndOffices(g).has_value());
    EXPECT_EQ(g[39], "20000");
    Fields h{{37, "200"}, {39, "777"}}; // an empty field leaves the total as it was
    EXPECT_FALSE(shopsAndOffices(h).has_value());
    EXPECT_EQ(h[39], "777");
}

TEST(LoadForecast, LoadListAndTheForecastPowerCheck)
{
    std::array<std::array<QString, 4>, 9> rows{};
    rows[0] = {"ALUMBRADO NAVE", "1000", "", ""};
    rows[1] = {"", "2500", "SOLO TEXTO", ""};
    EXPECT_DOUBLE_EQ(totalOfLoadList(rows), 3500);

    EXPECT_EQ(checkAgainstForecastPower({{40, "30000"}, {52, "0"}}, "20000").size(), 1);
    EXPECT_TRUE(checkAgainstForecastPower({{40, "30000"}}, "30000").isEmpty());
    EXPECT_EQ(checkAgainstForecastPower({{40, "120000"}}, "200000"),
        QStringList{"La suma de las Cargas previstas en el Edificio de Viviendas no puede ser superior 100.000"});
    EXPECT_TRUE(checkAgainstForecastPower({}, "").isEmpty());
}

} // namespace
