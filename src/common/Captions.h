#pragma once

#include <QString>
#include <QStringList>

// The captions of the main window at each turn of an installation's life.
namespace common::captions {

QString atLoad(); // "Zerariredevuz OV v.3.1.0"
QString newInstallation(); // "Zerariredevuz OV"
QString selected(const QString& location); // "... v3.1.0 -" + the list's location
QString accepted(const QStringList& siteFields); // "... v3.1.0 -" + " field" for each
QString copied(const QStringList& siteFields); // "Zerariredevuz OV - " + " field" for each
QString deleted(); // "Zerariredevuz OV"

} // namespace common::captions
