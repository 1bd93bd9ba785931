#include "StorageFixture.h"

#include <QSqlError>

namespace {

using storage::conectar;

class ConnectionTest : public StorageTest {
protected:
    // What a failing conectar call showed the user.
    void expectConnectionReport(const QString& driverText)
    {
        ASSERT_EQ(messages().shown().size(), 1u);
        const auto& m = messages().shown()[0];
        EXPECT_EQ(m.title, "Aviso");
        EXPECT_TRUE(m.text.contains("Formulario: Module1\r\nProcedimiento: conectar\r\n"));
        EXPECT_TRUE(m.text.contains(
            "Comentario: No hay conexión de red. No puede acceder  a la base de datos del Servidor\r\n"));
        EXPECT_TRUE(m.text.contains(driverText)) << m.text.toStdString();
        EXPECT_TRUE(log().contains("Procedimiento: conectar"));
    }
};

TEST_F(ConnectionTest, AQueryOpensAClosedConnectionFirst)
{
    storage::Connection c(m_path);
    EXPECT_FALSE(c.isOpen());
    auto q = conectar(c, "SELECT count(*) FROM secciones");
    EXPECT_TRUE(c.isOpen());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 17);
}

TEST_F(ConnectionTest, ReopenClosesAndOpensAgainAndKeepsWorking)
{
    storage::Connection c(m_path);
    conectar(c, "SELECT 1");
    auto q = conectar(c, "SELECT count(*) FROM Empresa", {}, /*reopen=*/true);
    EXPECT_TRUE(c.isOpen());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(ConnectionTest, AStatementWithoutRowsLeavesNoResultAndTheNextQueryWorks)
{
    storage::Connection c(m_path);
    auto del = conectar(c, "DELETE FROM secciones WHERE Seccion = ?", {300});
    EXPECT_FALSE(del.isSelect());
    EXPECT_EQ(del.numRowsAffected(), 1);
    auto q = conectar(c, "SELECT count(*) FROM secciones");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 16);
}

TEST_F(ConnectionTest, AnEmptyResultHasNoRows)
{
    storage::Connection c(m_path);
    auto q = conectar(c, "SELECT * FROM Instalaciones");
    EXPECT_FALSE(q.next());
}

TEST_F(ConnectionTest, ValuesAreBoundNeverPastedIntoTheStatement)
{
    storage::Connection c(m_path);
    const QString hostile = "O'BRIEN'); DROP TABLE Instalaciones; --";
    conectar(c, "INSERT INTO Instalaciones (NombreTitular) VALUES (?)", {hostile});
    auto q = conectar(c, "SELECT NombreTitular FROM Instalaciones WHERE NombreTitular = ?", {hostile});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), hostile);
}

TEST_F(ConnectionTest, AMissingFileIsReportedAndThrown)
{
    storage::Connection c(m_dir.path() + "/BD/NoExiste.db");
    EXPECT_THROW(conectar(c, "SELECT 1"), errors::AppError);
    expectConnectionReport("NoExiste.db");
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/BD/NoExiste.db"));
}

TEST_F(ConnectionTest, AFileThatIsNotADatabaseIsReportedWithTheDriversText)
{
    const QString path = m_dir.path() + "/BD/Roto.db";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    storage::Connection c(path);
    EXPECT_THROW(conectar(c, "SELECT * FROM Instalaciones"), errors::AppError);
    expectConnectionReport("file is not a database");
}

TEST_F(ConnectionTest, AReadOnlyFileReadsButRefusesWrites)
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    storage::Connection c(m_path);
    auto q = conectar(c, "SELECT count(*) FROM secciones");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 17);
    EXPECT_TRUE(messages().shown().empty());

    EXPECT_THROW(conectar(c, "UPDATE Empresa SET Nombre = ?", {"X"}), errors::AppError);
    expectConnectionReport("readonly");
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ConnectionTest, AConnectionForReadingOnlyRefusesWritesOnAWritableFile)
{
    storage::Connection c(m_path);
    c.setReadOnly(true);
    auto q = storage::runQuery(c, "SELECT count(*) FROM secciones");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 17);
    EXPECT_THROW(storage::runQuery(c, "UPDATE Empresa SET Nombre = ?", {"X"}), errors::AppError);
    c.close();

    storage::Connection writer(m_path);
    auto e = storage::runQuery(writer, "SELECT Nombre FROM Empresa");
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), "");
}

TEST_F(ConnectionTest, ALockedDatabaseIsReportedAfterTheBusyWait)
{
    storage::Connection holder(m_path);
    storage::runQuery(holder, "PRAGMA locking_mode=EXCLUSIVE");
    storage::runQuery(holder, "UPDATE Empresa SET Nombre = 'A'"); // takes the exclusive lock

    storage::Connection c(m_path);
    c.setBusyTimeoutMs(50);
    EXPECT_THROW(conectar(c, "SELECT count(*) FROM Empresa"), errors::AppError);
    expectConnectionReport("locked");
}

TEST_F(ConnectionTest, ATransactionLeftUncommittedStoresNothing)
{
    storage::Connection c(m_path);
    {
        storage::Transaction t(c);
        storage::runQuery(c, "INSERT INTO Instalaciones (NombreTitular) VALUES ('A')");
    }
    {
        storage::Transaction t(c);
        storage::runQuery(c, "INSERT INTO Instalaciones (NombreTitular) VALUES ('B')");
        t.commit();
    }
    auto q = conectar(c, "SELECT NombreTitular FROM Instalaciones");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "B");
    EXPECT_FALSE(q.next());
}

} // namespace
