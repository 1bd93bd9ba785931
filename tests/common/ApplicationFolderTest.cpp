#include "session/ApplicationFolder.h"
#include "common/Deployment.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "storage/DatabaseFile.h"
#include "storage/Schema.h"
#include "support/DamagedDatabase.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using session::DatabaseOutcome;
using testing_support::AppFolderTest;
using testing_support::Damage;

namespace {

TEST(ApplicationFolder, TheOptionComesBeforeTheEnvironmentAndTheUserLocation)
{
    QProcessEnvironment env;
    env.insert("PARVENZA_HOME", "/tmp/desde-entorno");
    EXPECT_EQ(session::resolveApplicationFolder("/tmp/desde-opcion", env), "/tmp/desde-opcion");
    EXPECT_EQ(session::resolveApplicationFolder("", env), "/tmp/desde-entorno");
    const QString fallback = session::resolveApplicationFolder("", QProcessEnvironment());
    EXPECT_TRUE(fallback.endsWith("/Parvenza")) << fallback.toStdString();
}

class FolderPreparationTest : public AppFolderTest { };

TEST_F(FolderPreparationTest, AFirstStartInAnEmptyFolderSeedsIt)
{
    const auto result = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    EXPECT_TRUE(result.databaseCreated);
    EXPECT_EQ(int(result.database), int(session::DatabaseOutcome::CreatedForNewFolder));
    for (const char* sub : {"BD", "XSD", "HTML", "Circuitos/Plantillas", "Temporal"})
        EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(sub)).isDir()) << sub;
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/Corvalia.db"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/instrucciones.rtf"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/TeleTramitacion.rtf"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/Despliegue.ini"));
    EXPECT_EQ(session::shared().DataFolder, folder() + "/BD");

    // The new database answers through the shared connection, with its company row.
    auto q = storage::conectar(session::shared().connection(), "SELECT count(*) FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(FolderPreparationTest, AnExistingFolderKeepsTheUsersFilesAndDatabase)
{
    session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    storage::conectar(session::shared().connection(), "UPDATE Empresa SET Nombre = ?", {"MI EMPRESA"});
    session::shared().connection().close();
    {
        QFile help(folder() + "/BD/instrucciones.rtf");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
        help.write("{\\rtf1 mio}");
    }

    const auto again = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());

    EXPECT_FALSE(again.databaseCreated);
    EXPECT_EQ(int(again.database), int(session::DatabaseOutcome::Kept));
    EXPECT_EQ(again.filesCopied, 0);
    QFile help(folder() + "/BD/instrucciones.rtf");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.readAll(), QByteArray("{\\rtf1 mio}"));
    auto q = storage::conectar(session::shared().connection(), "SELECT Nombre FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "MI EMPRESA");
}

TEST_F(FolderPreparationTest, AnExistingDatabaseIsBroughtToTodaysSchema)
{
    session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    storage::conectar(session::shared().connection(), "PRAGMA user_version = 1");
    session::shared().connection().close();

    session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());

    auto q = storage::conectar(session::shared().connection(), "PRAGMA user_version");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), storage::kSchemaVersion);
}

TEST_F(FolderPreparationTest, ANewDatabaseTakesTheFilingAddressFromTheDeploymentSettings)
{
    {
        QFile ini(folder() + "/Despliegue.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Despliegue]\nServicioTramitacion=http://127.0.0.1:8089/\n");
    }
    session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    auto q = storage::conectar(
        session::shared().connection(), "SELECT DireccionWeb, UltimaActualizacion, FechaActualizacion FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "http://127.0.0.1:8089/o35/o35RespTramitadoraServlet");
    EXPECT_EQ(q.value(1).toString(), "00000");
    EXPECT_EQ(q.value(2).toString(), "2005-12-01");
}

// The department of the printed documents' heading: the setting, or the default when the
// key is missing or blank.
TEST_F(FolderPreparationTest, TheDepartmentComesFromTheDeploymentSettingsOrTheDefault)
{
    const struct {
        const char* ini;
        const char* department;
    } cases[] = {
        {"[Despliegue]\n", "Departamento de Industria"},
        {"[Despliegue]\nDepartamento=  \n", "Departamento de Industria"},
        {"[Despliegue]\nDepartamento=INDUSTRIA, INNOVACIÓN, MERKATARITZA ETA TURISMO SAILA\n",
            "INDUSTRIA, INNOVACIÓN, MERKATARITZA ETA TURISMO SAILA"},
    };
    QDir().mkpath(folder());
    for (const auto& c : cases) {
        QFile ini(folder() + "/Despliegue.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        EXPECT_EQ(common::Deployment::load(folder()).department, QString::fromUtf8(c.department)) << c.ini;
    }
}

// The folder's database as start-up finds it, and what preparing the folder makes of it.
class DatabaseRecoveryTest : public AppFolderTest {
protected:
    ~DatabaseRecoveryTest() override { testing_support::restorePermissions(database()); }

    QString database() const { return folder() + "/BD/Corvalia.db"; }

    static QByteArray hashOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

    // The database in use now is a sound one of ours, with its tables and company row.
    void expectSoundDatabase()
    {
        EXPECT_EQ(int(storage::inspectDatabase(database()).state), int(storage::DatabaseState::Ours));
        auto q = storage::conectar(session::shared().connection(), "SELECT count(*) FROM Empresa");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        session::shared().connection().close();
    }

    const QDateTime m_now{QDate(2026, 12, 18), QTime(15, 30, 0)};
};

struct RecoveryCase {
    Damage damage;
    DatabaseOutcome outcome;
};

void PrintTo(const RecoveryCase& c, std::ostream* os)
{
    *os << testing_support::damageName(c.damage);
}

class DamagedDatabaseTest : public DatabaseRecoveryTest, public ::testing::WithParamInterface<RecoveryCase> { };

TEST_P(DamagedDatabaseTest, IsRebuiltOrSetAsideButNeverOverwritten)
{
    const RecoveryCase& c = GetParam();
    const bool unreadable = c.damage == Damage::UnreadableFile || c.damage == Damage::UnreadableFolder;
    if (unreadable && !testing_support::permissionsBind())
        GTEST_SKIP() << "run as the administrator, whom file permissions do not stop";
    prepareFolder();
    session::shared().connection().close();
    QFile::remove(folder() + "/Despliegue.ini"); // a delivered file to copy again, or not
    testing_support::damageDatabase(database(), c.damage);
    testing_support::restorePermissions(database());
    const QByteArray damaged = hashOf(database());
    if (unreadable)
        testing_support::damageDatabase(database(), c.damage);

    const auto result = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder(), m_now);

    testing_support::restorePermissions(database());
    EXPECT_EQ(int(result.database), int(c.outcome)) << result.found.finding.toStdString();
    EXPECT_EQ(result.databasePath, database());
    const QString aside = database() + ".20261218-153000.danada";
    switch (c.outcome) {
    case DatabaseOutcome::CreatedForEmpty:
        EXPECT_TRUE(result.databaseCreated);
        EXPECT_FALSE(QFileInfo::exists(aside));
        expectSoundDatabase();
        break;
    case DatabaseOutcome::SetAside:
        // The file as it was, under its new name, and a new database in its place.
        EXPECT_TRUE(result.databaseCreated);
        EXPECT_EQ(result.setAsidePath, aside);
        EXPECT_EQ(hashOf(aside), damaged);
        EXPECT_FALSE(result.found.finding.isEmpty());
        expectSoundDatabase();
        break;
    case DatabaseOutcome::Unusable:
        // Left as it was, and nothing else done to the folder.
        EXPECT_FALSE(result.databaseCreated);
        EXPECT_EQ(hashOf(database()), damaged);
        EXPECT_FALSE(QFileInfo::exists(aside));
        EXPECT_FALSE(QFileInfo::exists(folder() + "/Despliegue.ini"));
        EXPECT_FALSE(result.found.finding.isEmpty());
        break;
    default:
        ADD_FAILURE() << "unexpected outcome";
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseTest,
    ::testing::Values(RecoveryCase{Damage::ZeroBytes, DatabaseOutcome::CreatedForEmpty},
        RecoveryCase{Damage::RandomBytes, DatabaseOutcome::SetAside},
        RecoveryCase{Damage::GarbageAfterHeader, DatabaseOutcome::SetAside},
        RecoveryCase{Damage::Truncated, DatabaseOutcome::SetAside},
        RecoveryCase{Damage::Foreign, DatabaseOutcome::SetAside},
        RecoveryCase{Damage::UnreadableFile, DatabaseOutcome::Unusable},
        RecoveryCase{Damage::UnreadableFolder, DatabaseOutcome::Unusable}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) {
        return std::string(testing_support::damageName(info.param.damage));
    });

TEST_F(DatabaseRecoveryTest, ADatabaseMissingFromAFolderUsedBeforeIsBuiltAndSaidSo)
{
    prepareFolder();
    session::shared().connection().close();
    QFile::remove(database());

    const auto result = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder(), m_now);

    EXPECT_TRUE(result.databaseCreated);
    EXPECT_EQ(int(result.database), int(DatabaseOutcome::CreatedMissing));
    expectSoundDatabase();
}

TEST_F(DatabaseRecoveryTest, ALogLeftWithoutItsDatabaseIsSetAsideNotReadIntoTheNewOne)
{
    prepareFolder();
    session::shared().connection().close();
    QFile::remove(database());
    {
        QFile log(database() + "-wal");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(4096, '\x01'));
    }

    const auto result = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder(), m_now);

    EXPECT_EQ(int(result.database), int(DatabaseOutcome::CreatedMissing));
    EXPECT_TRUE(QFileInfo::exists(database() + ".20261218-153000.danada-wal"));
    expectSoundDatabase();
}

TEST_F(DatabaseRecoveryTest, AFileInTheWayOfTheFirstStartsDatabaseIsSetAsideNotReplaced)
{
    // A data folder with nothing but a foreign file under the database's name: there is
    // something to keep, so it is not treated as the first start's missing database.
    QDir().mkpath(folder() + "/BD");
    {
        QFile db(database());
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write("no es una base de datos");
    }

    const auto result = session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder(), m_now);

    EXPECT_EQ(int(result.database), int(DatabaseOutcome::SetAside));
    EXPECT_TRUE(QFileInfo::exists(result.setAsidePath));
    expectSoundDatabase();
}

} // namespace
