// What the storage layer does alike on both engines: run with PARVENZA_TEST_ENGINE=postgresql
// (ctest's "postgresql." tests) on the test server, otherwise on a database file.
#include "errors/AppError.h"
#include "session/ApplicationFolder.h"
#include "session/SharedState.h"
#include "storage/Catalog.h"
#include "storage/Connection.h"
#include "storage/DatabaseFile.h"
#include "storage/NewDatabase.h"
#include "storage/ReferenceLists.h"
#include "storage/SchemaUpgrade.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Works on the connection of the prepared folder, shared by the whole session. Tests ask that
// connection which engine it has, so the same bodies run on both.
class EngineTest : public testing_support::AppFolderTest {
protected:
    EngineTest() { prepareFolder(); }
    static storage::Connection& db() { return session::shared().connection(); }
    bool server() const { return db().engine() == storage::Engine::Postgresql; }

    // An empty database of the same engine beside the folder's.
    storage::DatabaseLocation emptyDatabase()
    {
        // The name is kept in m_extra for the destructor to drop. There is room for one name, so a
        // test should call this once at most on the server.
        if (server()) {
            m_extra = testing_support::createServerTestDatabase();
            return testing_support::serverDatabase(m_extra);
        }
        const QString path = folder() + QStringLiteral("/BD/vacia.db");
        // Opening for writing creates the file with zero bytes, and the temporary closes it at the
        // end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        return storage::DatabaseLocation::file(path);
    }
    // Runs after the test body's own connections are closed. PostgreSQL normally refuses to drop a
    // database that still has sessions.
    ~EngineTest() override { testing_support::dropServerTestDatabase(m_extra); }

    QString m_extra;
};

TEST_F(EngineTest, TheFolderUsesTheEngineOfItsSettings)
{
    // The engine asked for by the test run is compared with the one the connection really has, so
    // a server run cannot pass unnoticed on a file.
    EXPECT_EQ(db().engine(), testing_support::onServerEngine() ? storage::Engine::Postgresql : storage::Engine::Sqlite);
    EXPECT_EQ(storage::schemaVersion(db()), storage::kSchemaVersion);
}

TEST_F(EngineTest, EveryTableHasItsColumnsInOrder)
{
    for (const storage::Table& table : storage::schemaTables()) {
        // Expected in lower case, as PostgreSQL folds names written without quotes.
        QStringList expected;
        for (const storage::Column& c : table.columns)
            expected << c.name.toLower();
        // SQLite gives ordinary tables a hidden rowid. On the server a table without a key column
        // has a real column of that name, placed last.
        if (server() && storage::keyColumn(table).isEmpty())
            expected << QStringLiteral("rowid");
        EXPECT_EQ(storage::columnNames(db(), table.name), expected) << table.name.toStdString();
    }
}

TEST_F(EngineTest, KeysCountUpAndFollowTheLargestStoredOne)
{
    const QString insert = QStringLiteral("INSERT INTO Tecnicos (Nombre) VALUES (?)");
    // The second key is checked against the first, not against a fixed number.
    const qint32 first = storage::insertRow(db(), insert, {QStringLiteral("UNO")}, QStringLiteral("idtecnico"));
    EXPECT_EQ(storage::insertRow(db(), insert, {QStringLiteral("DOS")}, QStringLiteral("idtecnico")), first + 1);
    storage::runQuery(db(), QStringLiteral("INSERT INTO Tecnicos (idtecnico, Nombre) VALUES (?, ?)"),
        {40000, QStringLiteral("COPIADO")});
    // A key written explicitly does not move a PostgreSQL sequence. After 40000 is stored by hand,
    // this call makes the next generated key 40001 and not the one after "DOS".
    storage::continueKeys(db(), *storage::findTable(QStringLiteral("Tecnicos")));
    EXPECT_EQ(storage::insertRow(db(), insert, {QStringLiteral("TRES")}, QStringLiteral("idtecnico")), 40001);
}

TEST_F(EngineTest, RowsComeBackInTheOrderTheyWereStored)
{
    // Neither rising nor falling, so the stored order and the sorted order cannot be mistaken for
    // each other.
    storage::lists::replaceSections(db(), {35, 1.5, 240});
    EXPECT_EQ(storage::lists::sectionValues(db()), (std::vector<double>{35, 1.5, 240}));
    EXPECT_EQ(storage::lists::sectionsAscending(db()), (std::vector<double>{1.5, 35, 240}));
    // Texts compare by their characters' codes on both: upper case before lower case.
    storage::runQuery(db(), QStringLiteral("INSERT INTO Tecnicos (Nombre) VALUES ('b'), ('B'), ('a'), ('Á')"));
    QSqlQuery q = storage::runQuery(db(), QStringLiteral("SELECT Nombre FROM Tecnicos ORDER BY Nombre"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // The codes are B 66, a 97, b 98 and Á 193. A language's own collation would put Á beside a.
    EXPECT_EQ(names, (QStringList{"B", "a", "b", "Á"}));
}

TEST_F(EngineTest, AVersionThreeDatabaseIsUpgradedAndANewerOneRefused)
{
    storage::Connection three(emptyDatabase());
    {
        storage::Transaction transaction(three);
        // Builds the layout of version 3, which lacks the "cambios" column, as checked below. The
        // row added next stands for data that the upgrade has to keep.
        storage::createSchema(three, QStringLiteral("https://servicio.invalid/"), 3);
        storage::runQuery(three, QStringLiteral("INSERT INTO Instalaciones (NombreTitular) VALUES ('ANTES')"));
        transaction.commit();
    }
    EXPECT_EQ(storage::schemaVersion(three), 3);
    EXPECT_FALSE(storage::columnNames(three, QStringLiteral("Instalaciones")).contains(QStringLiteral("cambios")));

    const storage::SchemaUpgradeResult result = storage::upgradeSchema(three);
    EXPECT_EQ(result.found, 3);
    EXPECT_EQ(result.reached, storage::kSchemaVersion);
    EXPECT_EQ(storage::schemaVersion(three), storage::kSchemaVersion);
    QSqlQuery q = storage::runQuery(three, QStringLiteral("SELECT NombreTitular, Cambios FROM Instalaciones"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "ANTES");
    // The row was there before the column, so its value comes from the upgrade itself.
    EXPECT_EQ(q.value(1).toInt(), 0);
    // Ends the read before the same connection writes the stamp.
    q.finish();

    // One above the highest known version. The refusal must also leave this stamp as it is, not
    // lower it.
    storage::stampSchemaVersion(three, storage::kSchemaVersion + 1);
    EXPECT_THROW(storage::upgradeSchema(three), errors::AppError);
    EXPECT_EQ(storage::schemaVersion(three), storage::kSchemaVersion + 1);
}

TEST_F(EngineTest, AStepThatFailsLeavesTheDatabaseAsItWas)
{
    // Only the stamp goes back to 3, while the tables stay as they are. That is enough to make the
    // step from 3 to 4 below due.
    storage::stampSchemaVersion(db(), 3);
    const std::vector<storage::SchemaUpgradeStep> steps
        = {{3, 4, [](storage::Connection& c, const auto&) {
                // Writes first and throws afterwards, so there is a change to roll back. If the
                // step were not in a transaction, the half-done name would be found at the end.
                storage::runQuery(c, QStringLiteral("UPDATE Empresa SET Nombre = 'A MEDIAS'"));
                throw errors::AppError(errors::kDatabaseError, QStringLiteral("falla"));
            }}};
    EXPECT_THROW(storage::upgradeSchema(db(), {}, steps), errors::AppError);
    EXPECT_EQ(storage::schemaVersion(db()), 3);
    QSqlQuery q = storage::runQuery(db(), QStringLiteral("SELECT Nombre FROM Empresa"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "");
}

TEST_F(EngineTest, AnEmptyDatabaseIsEmptyAndOursIsOurs)
{
    const storage::DatabaseLocation empty = emptyDatabase();
    // The server inspection takes the whole location, the file inspection only the path.
    const auto inspect = [&](const storage::DatabaseLocation& l) {
        return server() ? storage::inspectServerDatabase(l) : storage::inspectDatabase(l.filePath);
    };
    EXPECT_EQ(inspect(empty).state, storage::DatabaseState::Empty);
    EXPECT_EQ(inspect(db().location()).state, storage::DatabaseState::Ours);
    EXPECT_EQ(inspect(db().location()).version, storage::kSchemaVersion);
    {
        // The block closes this connection before the database is inspected again. One table
        // unknown to the program is enough to turn the state from Empty to Foreign.
        storage::Connection other(empty);
        storage::runQuery(other, QStringLiteral("CREATE TABLE ajena (x INTEGER)"));
    }
    EXPECT_EQ(inspect(empty).state, storage::DatabaseState::Foreign);
}

// The server's own cases: a database that is not there, and settings that cannot be used.
TEST_F(EngineTest, OnTheServerADatabaseMissingIsCreatedAndOneUnreachableIsLeftAlone)
{
    if (!server())
        GTEST_SKIP() << "server only";
    // The process number in the name keeps test programs running at the same time on one server
    // from using the same database.
    storage::DatabaseLocation missing
        = testing_support::serverDatabase(QStringLiteral("nueva_%1").arg(QCoreApplication::applicationPid()));
    // Noted before the database exists, so that the destructor drops it even if a later check ends
    // the test.
    m_extra = missing.database;
    EXPECT_EQ(storage::inspectServerDatabase(missing).state, storage::DatabaseState::Missing);
    storage::createServerDatabase(missing, {QStringLiteral("https://servicio.invalid/"), {}});
    EXPECT_EQ(storage::inspectServerDatabase(missing).state, storage::DatabaseState::Ours);
    // A second workstation arriving at the same time builds nothing more.
    storage::createServerDatabase(missing, {QStringLiteral("https://servicio.invalid/"), {}});
    EXPECT_EQ(storage::inspectServerDatabase(missing).state, storage::DatabaseState::Ours);

    storage::DatabaseLocation wrong = missing;
    // CREATE DATABASE takes its name as part of the statement and not as a bound value, so a name
    // with a semicolon and spaces has to end in an error.
    wrong.database = QStringLiteral("mal; DROP DATABASE postgres");
    EXPECT_THROW(storage::createServerDatabase(wrong, {}), errors::AppError);

    storage::DatabaseLocation closed = missing;
    // Only the port differs from a location that has just worked, so the failure can only come
    // from the connection. It must be told apart from Missing, the state in which a database may
    // be created.
    closed.port = 1; // nothing listens there
    const storage::DatabaseInspection unreachable = storage::inspectServerDatabase(closed);
    EXPECT_EQ(unreachable.state, storage::DatabaseState::Unreadable);
    EXPECT_TRUE(unreachable.finding.startsWith("No se puede conectar con la base de datos"))
        << unreachable.finding.toStdString();
}

} // namespace
