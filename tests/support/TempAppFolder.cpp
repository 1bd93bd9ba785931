#include "TempAppFolder.h"

#include "common/ApplicationFolder.h"
#include "common/SharedState.h"
#include "common/Version.h"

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
    common::useApplicationFolder(folder());
}

AppFolderTest::~AppFolderTest()
{
    common::shared().connection().close();
    m_services.reset();
}

void AppFolderTest::prepareFolder()
{
    // Building a database with the whole reference data takes a while: build it once per
    // test program and give every test a copy.
    static QTemporaryDir cache;
    static bool built = false;
    const QString cachedFolder = cache.path() + QStringLiteral("/app");
    const QString cachedDatabase = cachedFolder + QStringLiteral("/BD/Corvalia.db");
    if (!built) {
        common::prepareApplicationFolder(cachedFolder, sourceDataFolder());
        built = true;
    }
    QDir().mkpath(folder() + QStringLiteral("/BD"));
    QFile::copy(cachedDatabase, databasePath());
    common::prepareApplicationFolder(folder(), sourceDataFolder());
}

QString AppFolderTest::databasePath() const
{
    return common::shared().connection().filePath();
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
