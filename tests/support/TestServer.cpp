#include "TestServer.h"

#include "common/Deployment.h"
#include "storage/Connection.h"
#include "storage/NewDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <atomic>

namespace testing_support {

bool onServerEngine()
{
    return qEnvironmentVariable("PARVENZA_TEST_ENGINE") == QLatin1String("postgresql");
}

std::optional<storage::DatabaseLocation> testServer()
{
    const QString server = qEnvironmentVariable("PARVENZA_TEST_SERVER");
    if (server.isEmpty())
        return std::nullopt;
    storage::DatabaseLocation location;
    location.engine = storage::Engine::Postgresql;
    location.host = server.section(u':', 0, 0);
    location.port = server.section(u':', 1, 1).toInt();
    location.user = qEnvironmentVariable("PARVENZA_TEST_USER", QStringLiteral("parvenza"));
    location.database = QString::fromLatin1(storage::kServerMaintenanceDatabase);
    return location;
}

storage::DatabaseLocation serverDatabase(const QString& name)
{
    storage::DatabaseLocation location = testServer().value_or(storage::DatabaseLocation{});
    location.database = name;
    return location;
}

QString createServerTestDatabase(const QString& templateName)
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    storage::Connection maintenance(*testServer());
    storage::runQuery(maintenance,
        templateName.isEmpty() ? QStringLiteral("CREATE DATABASE %1").arg(name)
                               : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
    return name;
}

void dropServerTestDatabase(const QString& name)
{
    if (name.isEmpty() || !testServer())
        return;
    storage::Connection maintenance(*testServer());
    storage::runQuery(maintenance, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

void pointFolderAtServer(const QString& folder, const QString& deliveredFolder, const QString& database)
{
    const QString ini = QDir(folder).filePath(QString::fromLatin1(common::kDeploymentFileName));
    QDir().mkpath(folder);
    if (!QFile::exists(ini))
        QFile::copy(QDir(deliveredFolder).filePath(QString::fromLatin1(common::kDeploymentFileName)), ini);
    QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
    const storage::DatabaseLocation server = serverDatabase(database);
    QSettings settings(ini, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("BaseDatos"));
    settings.setValue(QStringLiteral("Motor"), QStringLiteral("postgresql"));
    settings.setValue(QStringLiteral("Servidor"), server.host);
    settings.setValue(QStringLiteral("Puerto"), server.port);
    settings.setValue(QStringLiteral("Base"), server.database);
    settings.setValue(QStringLiteral("Usuario"), server.user);
    settings.endGroup();
    settings.sync();
}

} // namespace testing_support
