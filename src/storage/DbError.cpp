#include "DbError.h"

namespace storage {

errors::AppError databaseError(const QSqlError& error)
{
    bool ok = false;
    int number = error.nativeErrorCode().toInt(&ok);
    if (!ok || number == 0)
        number = errors::kDatabaseError;
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Error de la base de datos");
    return errors::AppError(number, text);
}

} // namespace storage
