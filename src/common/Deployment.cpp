#include "Deployment.h"

#include <QDir>
#include <QSettings>

namespace common {

QString Deployment::filingAddress() const
{
    QString host = filingService.trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    if (host.isEmpty())
        return {};
    return host + QString::fromLatin1(kFilingServicePath);
}

Deployment Deployment::load(const QString& applicationFolder)
{
    QSettings ini(QDir(applicationFolder).filePath(QString::fromLatin1(kDeploymentFileName)), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Despliegue"));
    Deployment d;
    d.updateServer = ini.value(QStringLiteral("ServidorActualizaciones")).toString();
    d.makerWeb = ini.value(QStringLiteral("WebFabricante")).toString();
    d.departmentWeb = ini.value(QStringLiteral("WebDepartamento")).toString();
    d.certificatesWeb = ini.value(QStringLiteral("WebBoletines")).toString();
    d.filingService = ini.value(QStringLiteral("ServicioTramitacion")).toString();
    return d;
}

} // namespace common
