#include "TempAppFolder.h"

#include "TestServer.h"
#include "common/Version.h"
#include "session/ApplicationFolder.h"
#include "session/SharedState.h"
#include "storage/NewDatabase.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

QString sourceDataFolder()
{
    const QString fromEnv = qEnvironmentVariable("PARVENZA_SOURCE_DATA");
    return fromEnv.isEmpty() ? QString::fromUtf8(common::kSourceDataFolder) : fromEnv;
}

AppFolderTest::AppFolderTest()
{
    QDir().mkpath(folder());
    m_services = std::make_unique<ScriptedServices>(m_dir.path() + QStringLiteral("/settings"));
    session::useApplicationFolder(folder());
}

AppFolderTest::~AppFolderTest()
{
    session::shared().connection().close();
    dropServerTestDatabase(m_serverDatabase);
    m_services.reset();
}

void AppFolderTest::SetUp()
{
    if (onServerEngine() && !testServer())
        GTEST_SKIP() << "no database server: PARVENZA_TEST_SERVER is not set (scripts/test starts one)";
}

namespace {

// The database every test on the server starts from, built once on the server by the
// program's own first use of a folder, for all the test programs alike.
QString serverTemplate()
{
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString wanted = QStringLiteral("plantilla_parvenza_%1").arg(storage::kSchemaVersion);
    storage::Connection maintenance(*testServer());
    storage::Transaction transaction(maintenance);
    storage::runQuery(maintenance, QStringLiteral("SELECT pg_advisory_xact_lock(7301)"));
    if (storage::serverHasDatabase(serverDatabase(wanted)) != true) {
        QTemporaryDir folder;
        const QString building = QStringLiteral("%1_%2").arg(wanted).arg(QCoreApplication::applicationPid());
        pointFolderAtServer(folder.path(), sourceDataFolder(), building);
        session::prepareApplicationFolder(folder.path(), sourceDataFolder());
        // Renamed once complete: a test program stopped while building leaves no template.
        storage::runQuery(maintenance, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, wanted));
    }
    transaction.commit();
    name = wanted;
    return name;
}

} // namespace

bool AppFolderTest::prepareFolder()
{
    if (onServerEngine()) {
        if (!testServer())
            return false; // skipped
        m_serverDatabase = createServerTestDatabase(serverTemplate());
        pointFolderAtServer(folder(), sourceDataFolder(), m_serverDatabase);
        session::prepareApplicationFolder(folder(), sourceDataFolder());
        return true;
    }
    // Building a database with the whole reference data takes a while: build it once per
    // test program and give every test a copy.
    static QTemporaryDir cache;
    static bool built = false;
    const QString cachedFolder = cache.path() + QStringLiteral("/app");
    const QString cachedDatabase = cachedFolder + QStringLiteral("/BD/Corvalia.db");
    if (!built) {
        session::prepareApplicationFolder(cachedFolder, sourceDataFolder());
        built = true;
    }
    QDir().mkpath(folder() + QStringLiteral("/BD"));
    QFile::copy(cachedDatabase, databasePath());
    session::prepareApplicationFolder(folder(), sourceDataFolder());
    return true;
}

QString AppFolderTest::databasePath() const
{
    return session::shared().connection().filePath();
}

QString AppFolderTest::errorLog() const
{
    QFile f(folder() + QStringLiteral("/ErrorBT"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void AppFolderTest::expectLogged(const QString& module, const QString& operation, int step)
{
    const QString text = errorLog();
    EXPECT_TRUE(text.contains(QStringLiteral("Formulario: ") + module + QStringLiteral("\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Procedimiento: ") + operation + QStringLiteral("\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Linea: %1\r\n").arg(step))) << text.toStdString();
    EXPECT_TRUE(messages().shown().empty());
}

} // namespace testing_support
