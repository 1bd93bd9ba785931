#include "storage/DatabaseFile.h"
#include "StorageFixture.h"
#include "storage/Schema.h"
#include "support/DamagedDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

using storage::DatabaseState;
using testing_support::Damage;

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The fixture's database with a few installations, so that it spans more than its first
// pages.
class DatabaseFileTest : public StorageTest {
public:
    DatabaseFileTest()
    {
        storage::Connection connection(m_path);
        storage::Transaction transaction(connection);
        for (int i = 0; i < 300; ++i)
            storage::runQuery(connection, "INSERT INTO Instalaciones (NombreTitular, Observaciones) VALUES (?, ?)",
                {QStringLiteral("TITULAR %1").arg(i), QString(200, u'x')});
        transaction.commit();
    }
    ~DatabaseFileTest() override { testing_support::restorePermissions(m_path); }

    const QString& path() const { return m_path; }
    QString folder() const { return QFileInfo(m_path).absolutePath(); }

    void run(const QStringList& statements)
    {
        storage::Connection connection(m_path);
        for (const QString& sql : statements)
            storage::runQuery(connection, sql);
    }
};

struct InspectionCase {
    const char* name;
    std::function<void(DatabaseFileTest&)> prepare;
    DatabaseState state;
    QString finding; // a part of the finding; empty: there is none
    int version = -1; // the stamp read; -1: not checked
    std::optional<Damage> permissions = {}; // taken away after the file is prepared
};

void PrintTo(const InspectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class InspectionTest : public DatabaseFileTest, public ::testing::WithParamInterface<InspectionCase> { };

std::function<void(DatabaseFileTest&)> damaged(Damage damage)
{
    return [damage](DatabaseFileTest& t) { testing_support::damageDatabase(t.path(), damage); };
}

std::function<void(DatabaseFileTest&)> changed(const QStringList& statements)
{
    return [statements](DatabaseFileTest& t) { t.run(statements); };
}

TEST_P(InspectionTest, TellsWhatTheFileIsWithoutChangingIt)
{
    const InspectionCase& c = GetParam();
    if (c.permissions && !testing_support::permissionsBind())
        GTEST_SKIP() << "run as the administrator, whom file permissions do not stop";
    c.prepare(*this);
    const QByteArray hash = fileHash(m_path);
    const QStringList entries = folderEntries(folder());
    if (c.permissions)
        testing_support::damageDatabase(m_path, *c.permissions);

    const storage::DatabaseInspection found = storage::inspectDatabase(m_path);

    testing_support::restorePermissions(m_path);
    EXPECT_EQ(int(found.state), int(c.state)) << found.finding.toStdString();
    if (c.finding.isEmpty()) {
        EXPECT_TRUE(found.finding.isEmpty()) << found.finding.toStdString();
    } else {
        EXPECT_TRUE(found.finding.contains(c.finding)) << found.finding.toStdString();
    }
    if (c.version >= 0) {
        EXPECT_EQ(found.version, c.version);
    }
    // Looked at, never touched: the same bytes, and nothing left beside the file.
    EXPECT_EQ(fileHash(m_path), hash);
    EXPECT_EQ(folderEntries(folder()), entries);
}

INSTANTIATE_TEST_SUITE_P(Files, InspectionTest,
    ::testing::Values(
        InspectionCase{"Today", [](DatabaseFileTest&) {}, DatabaseState::Ours, {}, storage::kSchemaVersion},
        InspectionCase{"FirstBuilds", changed({"PRAGMA user_version = 1"}), DatabaseState::Ours, {}, 1},
        InspectionCase{"PreviousVersion",
            [](DatabaseFileTest& t) {
                writeFile(t.path(), {});
                storage::Connection connection(t.path());
                storage::Transaction transaction(connection);
                storage::createSchema(connection, {}, storage::kPreviousMajorSchemaVersion);
                transaction.commit();
            },
            DatabaseState::Ours, {}, 2},
        // The schema upgrade refuses it with a message of its own.
        InspectionCase{"NewerVersion", changed({"PRAGMA user_version = 4"}), DatabaseState::Ours, {}, 4},
        InspectionCase{"UnstampedWithOurTables", changed({"PRAGMA user_version = 0"}), DatabaseState::Ours, {}, 0},
        InspectionCase{"Missing", [](DatabaseFileTest& t) { QFile::remove(t.path()); }, DatabaseState::Missing, {}},
        InspectionCase{"ZeroBytes", damaged(Damage::ZeroBytes), DatabaseState::Empty, {}},
        // What earlier builds made of a zero-byte file: a database without a single table.
        InspectionCase{"NoTables",
            [](DatabaseFileTest& t) {
                writeFile(t.path(), {});
                t.run({"CREATE TABLE x (a)", "DROP TABLE x"});
            },
            DatabaseState::Empty, {}},
        InspectionCase{"RandomBytes", damaged(Damage::RandomBytes), DatabaseState::Damaged,
            "no tiene el formato de una base de datos"},
        InspectionCase{"GarbageAfterHeader", damaged(Damage::GarbageAfterHeader), DatabaseState::Damaged, "SQLite"},
        InspectionCase{"Truncated", damaged(Damage::Truncated), DatabaseState::Damaged, "SQLite"},
        InspectionCase{"WithoutATableOfItsVersion", changed({"DROP TABLE Cargas"}), DatabaseState::Damaged,
            "Le faltan tablas: Cargas."},
        InspectionCase{
            "Foreign", damaged(Damage::Foreign), DatabaseState::Foreign, "no tiene ninguna de las tablas del programa"},
        // Other programs stamp their databases too.
        InspectionCase{"ForeignWithOurStamp",
            [](DatabaseFileTest& t) {
                testing_support::damageDatabase(t.path(), Damage::Foreign);
                t.run({"PRAGMA user_version = 3"});
            },
            DatabaseState::Foreign, "no tiene ninguna de las tablas del programa"},
        InspectionCase{"AFolderInItsPlace",
            [](DatabaseFileTest& t) {
                QFile::remove(t.path());
                QDir().mkpath(t.path());
            },
            DatabaseState::Unreadable, "no es un fichero"},
        InspectionCase{"UnreadableFile", [](DatabaseFileTest&) {}, DatabaseState::Unreadable, "No se puede leer", -1,
            Damage::UnreadableFile},
        InspectionCase{"UnreadableFolder", [](DatabaseFileTest&) {}, DatabaseState::Unreadable,
            "No se puede leer la carpeta", -1, Damage::UnreadableFolder}),
    [](const ::testing::TestParamInfo<InspectionCase>& info) { return std::string(info.param.name); });

// A program that ended without closing its database leaves the last changes in the
// write-ahead log beside it, until the next program opens it.
class LeftByACrashTest : public DatabaseFileTest {
protected:
    void leaveWithItsLog(const QString& holder)
    {
        storage::Connection open(m_path);
        storage::runQuery(open, "PRAGMA wal_autocheckpoint = 0");
        storage::runQuery(open, "INSERT INTO Instalaciones (NombreTitular) VALUES (?)", {holder});
        ASSERT_GT(QFileInfo(m_path + "-wal").size(), 0);
        // The files as a crash leaves them: copied while the connection still has them.
        for (const char* suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::copy(m_path + suffix, m_path + suffix + ".corte"));
        open.close();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(m_path + suffix);
            ASSERT_TRUE(QFile::rename(m_path + suffix + ".corte", m_path + suffix));
        }
    }

    int installationsOf(const QString& path, const QString& holder)
    {
        storage::Connection connection(path);
        auto q = storage::runQuery(connection, "SELECT count(*) FROM Instalaciones WHERE NombreTitular = ?", {holder});
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(LeftByACrashTest, IsOursAndKeepsItsLastChanges)
{
    leaveWithItsLog("DESPUES DEL CORTE");

    EXPECT_EQ(int(storage::inspectDatabase(m_path).state), int(DatabaseState::Ours));
    EXPECT_EQ(installationsOf(m_path, "DESPUES DEL CORTE"), 1);
}

TEST_F(LeftByACrashTest, IsSetAsideWithItsLogAndOpensThereWithItsLastChanges)
{
    leaveWithItsLog("DESPUES DEL CORTE");
    const QDateTime when(QDate(2026, 12, 18), QTime(15, 30, 0));

    const QString aside = storage::setAsideDatabase(m_path, when);

    EXPECT_EQ(aside, m_path + ".20261218-153000.danada");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(QFileInfo::exists(m_path + suffix)) << suffix;
        EXPECT_TRUE(QFileInfo::exists(aside + suffix)) << suffix;
    }
    EXPECT_EQ(installationsOf(aside, "DESPUES DEL CORTE"), 1);
}

TEST_F(DatabaseFileTest, ASetAsideNameAlreadyTakenIsNeverOverwritten)
{
    const QDateTime when(QDate(2026, 12, 18), QTime(15, 30, 0));
    const QString first = m_path + ".20261218-153000.danada";
    writeFile(first, "apartada antes");
    writeFile(m_path + ".20261218-153000-2.danada-wal", "otra");
    const QByteArray hash = fileHash(m_path);

    const QString aside = storage::setAsideDatabase(m_path, when);

    EXPECT_EQ(aside, m_path + ".20261218-153000-3.danada");
    EXPECT_EQ(fileHash(aside), hash);
    EXPECT_FALSE(QFileInfo::exists(m_path));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("apartada antes"));
}

TEST_F(DatabaseFileTest, AFileThatCannotBeMovedStaysWhereItWas)
{
    if (!testing_support::permissionsBind())
        GTEST_SKIP() << "run as the administrator, whom file permissions do not stop";
    const QByteArray hash = fileHash(m_path);
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    EXPECT_THROW(storage::setAsideDatabase(m_path, QDateTime::currentDateTime()), errors::AppError);

    testing_support::restorePermissions(m_path);
    EXPECT_EQ(fileHash(m_path), hash);
    EXPECT_EQ(folderEntries(folder()), QStringList{"Corvalia.db"});
}

} // namespace
