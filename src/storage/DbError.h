#pragma once

#include "errors/AppError.h"

#include <QSqlError>

namespace storage {

// The comment of the report that a failing database statement gives.
inline const QString kConnectionComment
    = QStringLiteral("No hay conexión de red. No puede acceder  a la base de datos del Servidor");

// An AppError carrying the driver's code and text.
errors::AppError databaseError(const QSqlError& error);

} // namespace storage
