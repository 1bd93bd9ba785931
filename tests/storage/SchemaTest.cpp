#include "storage/Schema.h"
#include "StorageFixture.h"

#include <QSqlRecord>

namespace {

class SchemaTest : public StorageTest {
protected:
    // Column names of a table in the database's own ordinal order.
    QStringList columnsOf(const QString& table)
    {
        QStringList names;
        auto q = storage::runQuery(m_connection, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        while (q.next())
            names << q.value(1).toString();
        return names;
    }

    storage::Connection m_connection{m_path};
};

TEST_F(SchemaTest, EveryTableExistsWithItsColumnsInOrder)
{
    for (const storage::Table& table : storage::schemaTables()) {
        QStringList expected;
        for (const auto& c : table.columns)
            expected << c.name;
        EXPECT_EQ(columnsOf(table.name), expected) << table.name.toStdString();
    }
}

struct OrdinalCase {
    const char* table;
    int ordinal;
    const char* column;
};

TEST_F(SchemaTest, ColumnsReadByPositionSitWhereTheReadersLookForThem)
{
    const OrdinalCase cases[] = {
        {"Memoria", 0, "idInstalacion"},
        {"Memoria", 1, "Tension"},
        {"Memoria", 2, "potencia"},
        {"Memoria", 24, "LocalidadEntrega"},
        {"Memoria", 53, "InsIndFin"},
        {"Memoria", 77, "CosAcometida"},
        {"Memoria", 84, "Caida2V"},
        {"Memoria", 95, "OtraMemoPor"},
        {"Memoria", 99, "OtroTipoAcom"},
        {"Memoria", 100, "Recuadro"},
        {"Memoria", 101, "CircuitoGIF"},
        {"Cargas", 0, "idinstalacion"},
        {"Cargas", 1, "C1"},
        {"Cargas", 36, "C36"},
        {"Cargas", 37, "Total"},
        {"CuadroResumen", 0, "idNumero"},
        {"CuadroResumen", 3, "Pagina"},
        {"CuadroResumen", 4, "Descripcion"},
        {"CuadroResumen", 17, "C11"},
        {"CuadroResumen", 18, "C12"},
        {"pisos", 0, "idInstalacion"},
        {"pisos", 1, "Idfila"},
        {"pisos", 15, "Potencia"},
        {"pisos", 17, "Tension"},
        {"Empresa", 0, "Nombre"},
        {"Empresa", 3, "NumeroEmpresa"},
        {"Empleados", 0, "idempleado"},
        {"Empleados", 5, "Delegacion"},
        {"Tecnicos", 0, "idtecnico"},
        {"Tecnicos", 4, "Colegio"},
    };
    for (const auto& c : cases) {
        const QStringList columns = columnsOf(QString::fromLatin1(c.table));
        ASSERT_GT(columns.size(), c.ordinal) << c.table;
        EXPECT_EQ(columns[c.ordinal], QString::fromLatin1(c.column)) << c.table << " " << c.ordinal;
    }
    EXPECT_EQ(columnsOf("Memoria").size(), 102);
    EXPECT_EQ(columnsOf("Cargas").size(), 38);
    EXPECT_EQ(columnsOf("CuadroResumen").size(), 19);
    EXPECT_EQ(columnsOf("pisos").size(), 18);
}

TEST_F(SchemaTest, ANewDatabaseHoldsTheStandardSectionsInOrderAndOneCompanyRow)
{
    QList<double> sections;
    auto q = storage::runQuery(m_connection, "SELECT Seccion FROM secciones");
    while (q.next())
        sections << q.value(0).toDouble();
    EXPECT_EQ(sections, (QList<double>{1, 1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300}));

    auto e = storage::runQuery(m_connection, "SELECT * FROM Empresa");
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value("UltimaActualizacion").toString(), "00000");
    EXPECT_EQ(e.value("FechaActualizacion").toString(), "2005-12-01");
    EXPECT_FALSE(e.next());

    auto v = storage::runQuery(m_connection, "PRAGMA user_version");
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), storage::kSchemaVersion);
}

TEST_F(SchemaTest, KeysAreAssignedByTheDatabaseAndHold32Bits)
{
    storage::runQuery(m_connection, "INSERT INTO sqlite_sequence (name, seq) VALUES ('Instalaciones', 40000)");
    auto insert = storage::runQuery(m_connection, "INSERT INTO Instalaciones (NombreTitular) VALUES (?)", {"TITULAR"});
    EXPECT_EQ(insert.lastInsertId().toLongLong(), 40001);
}

TEST_F(SchemaTest, TableAndColumnNamesIgnoreLetterCase)
{
    EXPECT_NE(storage::findTable("SECCIONES"), nullptr);
    auto q = storage::runQuery(m_connection, "SELECT codigotipo FROM CATEGORIAS");
    EXPECT_FALSE(q.next());
}

} // namespace
