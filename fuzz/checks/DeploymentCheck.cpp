// The deployment settings read from a damaged or hand-edited Despliegue.ini: reading is
// harmless and repeatable, the filing address is built from the host alone, and the values
// read, written back to a clean file, read again as they were.
#include "FuzzCheck.h"
#include "ScratchFolder.h"

#include "common/Deployment.h"

#include <QDir>
#include <QSettings>

namespace fuzzing {

namespace {

using common::Deployment;

struct Key {
    const char* name;
    QString Deployment::*value;
};

constexpr Key kKeys[] = {
    {"ServidorActualizaciones", &Deployment::updateServer},
    {"WebFabricante", &Deployment::makerWeb},
    {"WebDepartamento", &Deployment::departmentWeb},
    {"WebBoletines", &Deployment::certificatesWeb},
    {"ServicioTramitacion", &Deployment::filingService},
    {"Departamento", &Deployment::department},
};

QString describe(const Deployment& d)
{
    QStringList out;
    for (const Key& key : kKeys)
        out << QString::fromLatin1(key.name) + u'=' + visible(d.*key.value);
    return out.join(QStringLiteral(", "));
}

bool same(const Deployment& a, const Deployment& b)
{
    return std::all_of(
        std::begin(kKeys), std::end(kKeys), [&](const Key& key) { return a.*key.value == b.*key.value; });
}

} // namespace

void checkDeployment(QByteArrayView input)
{
    const QString fileName = QString::fromLatin1(common::kDeploymentFileName);
    ScratchFolder folder;
    folder.write(fileName, input.toByteArray());
    const Deployment read = Deployment::load(folder.path());
    FUZZ_EXPECT(same(Deployment::load(folder.path()), read), describe(read));
    // Reading leaves the file as it was.
    FUZZ_EXPECT(folder.read(fileName) == input, describe(read));

    // The receiving service's address: the host without its trailing slashes, then the
    // fixed path; nothing without a host.
    const QString address = read.filingAddress();
    const QString path = QString::fromLatin1(common::kFilingServicePath);
    QString host = read.filingService.trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    FUZZ_EXPECT(host.isEmpty() ? address.isEmpty() : address == host + path, describe(read) + u' ' + visible(address));

    ScratchFolder clean;
    {
        QSettings ini(QDir(clean.path()).filePath(fileName), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Despliegue"));
        for (const Key& key : kKeys)
            ini.setValue(QString::fromLatin1(key.name), read.*key.value);
        ini.endGroup();
        ini.sync();
        FUZZ_EXPECT(ini.status() == QSettings::NoError, describe(read));
    }
    const Deployment reread = Deployment::load(clean.path());
    FUZZ_EXPECT(same(reread, read),
        describe(read) + QStringLiteral("\nwritten ") + visible(QString::fromUtf8(clean.read(fileName)))
            + QStringLiteral("\nread again ") + describe(reread));
}

} // namespace fuzzing
