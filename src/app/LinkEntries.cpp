#include "LinkEntries.h"

#include "common/Connectivity.h"
#include "common/Deployment.h"
#include "errors/AppError.h"
#include "errors/Guarded.h"
#include "memory/CurrentsPage.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "session/SharedState.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace app {

namespace {

using T = LinkEntry::Target;

} // namespace

const std::vector<LinkEntry>& linkEntries()
{
    static const std::vector<LinkEntry> entries = {
        {"mnutipos", "mnutipos_Click", T::DepartmentWeb,
            "/r44-2567/es/contenidos/novedades/nueva_normativa_bt/es_5802/adjuntos/Tiposdelocales_c.pdf",
            "Debe establecer la conexión con Internet para acceder a la lista de tipos de instalación."},
        {"mnureq", "mnureq_Click", T::DepartmentWeb,
            "/r44-2567/es/contenidos/novedades/nueva_normativa_bt/es_5802/adjuntos/instrucciones_tecnicas.pdf",
            "Debe establecer la conexión con Internet para acceder a la lista de requisitos por tipo de instalación."},
        {"mnuTabla", "mnuTabla_Click", T::ApplicationFile, memory::kCurrentsPageFileName, nullptr},
        {"mnuActP", "mnuActP_Click", T::MakerWeb, "", nullptr},
        {"mnuWeb", "mnuweb_Click", T::CertificatesWeb, "/boletines/",
            "Debe establecer la conexión con Internet para acceder a la Web de Boletines de Baja Tensión."},
    };
    return entries;
}

QString linkTarget(const LinkEntry& entry)
{
    const QString folder = session::shared().applicationFolder;
    const common::Deployment deployment = common::Deployment::load(folder);
    const QString path = QString::fromUtf8(entry.path);
    const auto web = [&](QString base) {
        while (base.endsWith(u'/') && path.startsWith(u'/'))
            base.chop(1);
        return base + path;
    };
    switch (entry.target) {
    case T::ApplicationFile:
        return QDir(folder).filePath(path);
    case T::DepartmentWeb:
        return web(deployment.departmentWeb);
    case T::MakerWeb:
        return web(deployment.makerWeb);
    case T::CertificatesWeb:
        return web(deployment.certificatesWeb);
    }
    return {};
}

void openLinkEntry(const LinkEntry& entry)
{
    errors::guarded({QStringLiteral("mdiBT"), QString::fromLatin1(entry.reportName)}, [&](errors::Step& step) {
        step = 10;
        const QString target = linkTarget(entry);
        if (entry.noConnection && !common::Conectado(QUrl(target))) {
            platform::showMessage(QString::fromUtf8(entry.noConnection), platform::Icon::Warning,
                QStringLiteral("Sin Conexión Internet"));
            return;
        }
        step = 20;
        platform::services().shell().open(target); // what the desktop cannot open is not reported
    });
}

void writeCurrentsPage(const QString& applicationFolder)
{
    errors::guarded({QStringLiteral("mdiBT"), QStringLiteral("TablaIntensidades")}, [&](errors::Step& step) {
        step = 10;
        const QString path = QDir(applicationFolder).filePath(QString::fromLatin1(memory::kCurrentsPageFileName));
        const QByteArray page = memory::admissibleCurrentsPage();
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == page)
            return;
        current.close();
        step = 20;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit())
            throw errors::AppError(
                errors::kFileError, QStringLiteral("No se ha podido escribir «%1»: %2").arg(path, file.errorString()));
    });
}

} // namespace app
