#include "memory/MemoryStore.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

using namespace memory;

namespace {

class MemoryStoreTest : public testing_support::AppFolderTest {
protected:
    MemoryStoreTest() { prepareFolder(); }
    static storage::Connection& db() { return session::shared().connection(); }

    void save(int key, const MemoryRecord& m)
    {
        storage::Transaction t(db());
        saveMemory(db(), key, m);
        t.commit();
    }
    QVariant at(int key, int ordinal)
    {
        auto q = storage::conectar(db(), "SELECT * FROM Memoria WHERE idInstalacion = ?", {key});
        return q.next() ? q.value(ordinal) : QVariant();
    }
};

TEST_F(MemoryStoreTest, EveryFieldGoesToItsOrdinalAndComesBack)
{
    MemoryRecord m;
    for (int n = 1; n <= 89; ++n)
        m.fields[std::size_t(n)] = QStringLiteral("valor %1 ñ").arg(n);
    m.date = "2026-05-04";
    m.technician = 7;
    m.grade1 = "BÁSICA";
    m.byTechnician = true;
    m.material = 1;
    m.nightTariff = true;
    m.description = "Memoria descriptiva en minúsculas";
    m.loads[0] = {"Alumbrado nave", "1000", "Motor", "2500"};
    m.loads[8] = {"", "", "Compresor", "7360"};
    m.loadTotal = "10860";
    save(42, m);

    EXPECT_EQ(at(42, 1).toString(), "VALOR 1 Ñ");
    EXPECT_EQ(at(42, 84).toString(), "VALOR 84 Ñ");
    EXPECT_EQ(at(42, 95).toString(), "VALOR 85 Ñ"); // fields 85 to 89 at ordinals 95 to 99
    EXPECT_EQ(at(42, 99).toString(), "VALOR 89 Ñ");

    const auto back = loadMemory(db(), 42);
    ASSERT_TRUE(back.has_value());
    for (int n = 1; n <= 89; ++n)
        EXPECT_EQ(back->fields[std::size_t(n)], QStringLiteral("VALOR %1 Ñ").arg(n)) << n;
    EXPECT_EQ(back->date, "2026-05-04");
    EXPECT_EQ(back->technician, 7);
    EXPECT_EQ(back->grade1, "BÁSICA");
    EXPECT_EQ(back->grade2, "");
    EXPECT_TRUE(back->byTechnician);
    EXPECT_EQ(back->material, 1);
    EXPECT_TRUE(back->nightTariff);
    EXPECT_EQ(back->description, "Memoria descriptiva en minúsculas");
    EXPECT_EQ(back->loads[0][3], "2500");
    EXPECT_EQ(back->loads[8][2], "Compresor");
    EXPECT_EQ(back->loadTotal, "10860");
}

TEST_F(MemoryStoreTest, SavingAgainKeepsOneRowOfEachAndAnUnchosenTechnician)
{
    MemoryRecord m;
    m.technician = 3;
    save(5, m);
    m.technician.reset(); // no technician chosen this time: the stored one stays
    m.fields[3] = "AMPLIACIÓN";
    save(5, m);
    for (const char* table : {"Memoria", "Cargas"}) {
        auto q = storage::conectar(db(),
            QStringLiteral("SELECT count(*) FROM %1 WHERE idInstalacion = ?").arg(QString::fromLatin1(table)), {5});
        q.next();
        EXPECT_EQ(q.value(0).toInt(), 1) << table;
    }
    const auto back = loadMemory(db(), 5);
    EXPECT_EQ(back->technician, 3);
    EXPECT_EQ(back->fields[3], "AMPLIACIÓN");
    EXPECT_FALSE(loadMemory(db(), 6).has_value());
}

TEST(MemoryOrdinals, FieldsMapToTheirColumns)
{
    EXPECT_EQ(memoryOrdinal(1), 1);
    EXPECT_EQ(memoryOrdinal(84), 84);
    EXPECT_EQ(memoryOrdinal(85), 95);
    EXPECT_EQ(memoryOrdinal(89), 99);
}

} // namespace
