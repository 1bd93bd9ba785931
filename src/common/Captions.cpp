/*
 * Builds the main window's captions from one fixed name, the version constants and the site text
 * handed in. Each function returns a new string and keeps no state, so showing it is left to the
 * caller.
 */
#include "Captions.h"

#include "Version.h"

namespace common::captions {

namespace {

const QString kName = QStringLiteral("Zerariredevuz OV");

QString versionNumber()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

// One blank and the field's text, for each of the site fields in order.
QString spaced(const QStringList& fields)
{
    // {"A", "B"} gives " A B" and an empty list gives ""; an empty field still adds its blank.
    QString out;
    for (const QString& f : fields)
        out += u' ' + f;
    return out;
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
    return kName + QStringLiteral(" v") + versionNumber() + QStringLiteral(" -") + location;
}
QString accepted(const QStringList& siteFields)
{
    return kName + QStringLiteral(" v") + versionNumber() + QStringLiteral(" -") + spaced(siteFields);
}
QString copied(const QStringList& siteFields)
{
    return kName + QStringLiteral(" - ") + spaced(siteFields);
}
QString deleted()
{
    return kName;
}

} // namespace common::captions
