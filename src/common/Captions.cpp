#include "Captions.h"

#include "Version.h"

namespace common::captions {

namespace {

const QString kName = QStringLiteral("Zerariredevuz OV");

QString versionNumber()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

// The site after the dash: its words with one blank between them, whichever of the six
// fields are empty, so that the title bar never shows a gap nor runs words together.
QString site(const QStringList& fields)
{
    return QStringLiteral(" - ") + fields.join(u' ').simplified();
}

} // namespace

QString atLoad()
{
    return kName + QStringLiteral(" v.") + versionNumber();
}
QString newInstallation()
{
    return kName;
}
QString selected(const QString& location)
{
    return kName + QStringLiteral(" v") + versionNumber() + site({location});
}
QString accepted(const QStringList& siteFields)
{
    return kName + QStringLiteral(" v") + versionNumber() + site(siteFields);
}
QString copied(const QStringList& siteFields)
{
    return kName + site(siteFields);
}
QString deleted()
{
    return kName;
}

} // namespace common::captions
