/*
 * Reads the deployment settings from the application folder's INI file and builds the receiving
 * service's address from them. load() returns a plain value with no link to the file, so a later
 * edit shows only after another load. A missing file or key gives empty text, not an error, with
 * defaults for the department and the port.
 */
#include "Deployment.h"

#include <QDir>
#include <QSettings>

namespace common {

QString Deployment::filingAddress() const
{
    QString host = filingService.trimmed();
    // The fixed path begins with a slash, so those ending the host go: "servidor//" gives
    // "servidor/o35/o35RespTramitadoraServlet". A host of slashes alone ends up empty and gives no
    // address.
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
    // An unquoted value with commas reads as a list of its parts: the name has them back.
    const QVariant department = ini.value(QStringLiteral("Departamento"));
    d.department = (department.typeId() == QMetaType::QStringList ? department.toStringList().join(QStringLiteral(", "))
                                                                  : department.toString())
                       .trimmed();
    if (d.department.isEmpty())
        d.department = QString::fromUtf8(kDefaultDepartment);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("BaseDatos"));
    d.database.engine = ini.value(QStringLiteral("Motor")).toString().trimmed().toLower();
    d.database.host = ini.value(QStringLiteral("Servidor")).toString().trimmed();
    bool ok = false;
    const int port = ini.value(QStringLiteral("Puerto")).toString().trimmed().toInt(&ok);
    // Missing or non-numeric text leaves the default of 5432.
    if (ok)
        d.database.port = port;
    d.database.name = ini.value(QStringLiteral("Base")).toString().trimmed();
    d.database.user = ini.value(QStringLiteral("Usuario")).toString().trimmed();
    return d;
}

} // namespace common
