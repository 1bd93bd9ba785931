#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace common {

// The check letter of a Spanish NIF number. For 0 warns "Error en DNI" and gives an
// empty text.
QString LetraNif(qint32 number);

// A decimal text with the comma read as a number and written with a digit pattern
// ("##0.##"). A text that is not a number is reported (logged only) and gives "".
QString ConvPotencia(const QString& text, const QString& pattern);

// Whether a service on the network (the department's receiving service, the update server)
// can be reached; a failure of the test is reported (module "mdiBT", "Conectado", logged)
// and answers false.
bool Conectado(const QUrl& service);

} // namespace common
