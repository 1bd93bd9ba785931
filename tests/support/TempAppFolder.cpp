#include "TempAppFolder.h"

#include "common/ApplicationFolder.h"
#include "common/SharedState.h"
#include "common/Version.h"

#include <QDir>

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
    common::prepareApplicationFolder(folder(), sourceDataFolder());
}

QString AppFolderTest::databasePath() const { return common::shared().connection().filePath(); }

}  // namespace testing_support
