#pragma once

#include <QString>
#include <QtGlobal>

namespace common {

// The check letter of a Spanish NIF number. For 0 warns "Error en DNI" and gives an
// empty text.
QString LetraNif(qint32 number);

// A decimal text with the comma read as a number and written with a digit pattern
// ("##0.##"). A text that is not a number is reported (logged only) and gives "".
QString ConvPotencia(const QString& text, const QString& pattern);

} // namespace common
