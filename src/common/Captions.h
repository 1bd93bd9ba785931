#pragma once

#include <QString>
#include <QStringList>

// The captions of the main window at each turn of an installation's life.
namespace common::captions {

QString atLoad(); // "Zerariredevuz OV v.3.1.0"
QString newInstallation(); // "Zerariredevuz OV"
// After a selection, an Accept or a copy the caption ends in " - " and the site: the list's
// location, or the six site fields, with one blank between words and none doubled.
QString selected(const QString& location); // "Zerariredevuz OV v3.1.0 - MAYOR 12 B"
QString accepted(const QStringList& siteFields); // "Zerariredevuz OV v3.1.0 - MAYOR 12 B"
QString copied(const QStringList& siteFields); // "Zerariredevuz OV - Copia de MAYOR 12 B"
QString deleted(); // "Zerariredevuz OV"

} // namespace common::captions
