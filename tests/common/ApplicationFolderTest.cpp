#include "common/ApplicationFolder.h"
#include "common/Deployment.h"
#include "common/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

TEST(ApplicationFolder, TheOptionComesBeforeTheEnvironmentAndTheUserLocation)
{
    QProcessEnvironment env;
    env.insert("PARVENZA_HOME", "/tmp/desde-entorno");
    EXPECT_EQ(common::resolveApplicationFolder("/tmp/desde-opcion", env), "/tmp/desde-opcion");
    EXPECT_EQ(common::resolveApplicationFolder("", env), "/tmp/desde-entorno");
    const QString fallback = common::resolveApplicationFolder("", QProcessEnvironment());
    EXPECT_TRUE(fallback.endsWith("/Parvenza")) << fallback.toStdString();
}

class FolderPreparationTest : public AppFolderTest { };

TEST_F(FolderPreparationTest, AFirstStartInAnEmptyFolderSeedsIt)
{
    const auto result = common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    EXPECT_TRUE(result.databaseCreated);
    for (const char* sub : {"BD", "XSD", "HTML", "Circuitos/Plantillas", "Temporal"})
        EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(sub)).isDir()) << sub;
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/Corvalia.db"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/instrucciones.rtf"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/TeleTramitacion.rtf"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/Despliegue.ini"));
    EXPECT_EQ(common::shared().DataFolder, folder() + "/BD");

    // The new database answers through the shared connection, with its company row.
    auto q = storage::conectar(common::shared().connection(), "SELECT count(*) FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(FolderPreparationTest, AnExistingFolderKeepsTheUsersFilesAndDatabase)
{
    common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    storage::conectar(common::shared().connection(), "UPDATE Empresa SET Nombre = ?", {"MI EMPRESA"});
    common::shared().connection().close();
    {
        QFile help(folder() + "/BD/instrucciones.rtf");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
        help.write("{\\rtf1 mio}");
    }

    const auto again = common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());

    EXPECT_FALSE(again.databaseCreated);
    EXPECT_EQ(again.filesCopied, 0);
    QFile help(folder() + "/BD/instrucciones.rtf");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.readAll(), QByteArray("{\\rtf1 mio}"));
    auto q = storage::conectar(common::shared().connection(), "SELECT Nombre FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "MI EMPRESA");
}

TEST_F(FolderPreparationTest, AnExistingDatabaseIsBroughtToTodaysSchema)
{
    common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    storage::conectar(common::shared().connection(), "PRAGMA user_version = 1");
    common::shared().connection().close();

    common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());

    auto q = storage::conectar(common::shared().connection(), "PRAGMA user_version");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
}

TEST_F(FolderPreparationTest, ANewDatabaseTakesTheFilingAddressFromTheDeploymentSettings)
{
    {
        QFile ini(folder() + "/Despliegue.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Despliegue]\nServicioTramitacion=http://127.0.0.1:8089/\n");
    }
    common::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    auto q = storage::conectar(
        common::shared().connection(), "SELECT DireccionWeb, UltimaActualizacion, FechaActualizacion FROM Empresa");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "http://127.0.0.1:8089/o35/o35RespTramitadoraServlet");
    EXPECT_EQ(q.value(1).toString(), "00000");
    EXPECT_EQ(q.value(2).toString(), "2005-12-01");
}

} // namespace
