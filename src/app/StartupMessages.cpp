#include "StartupMessages.h"

#include "storage/NewDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEnds = QStringLiteral("El programa se cerrará.");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString folderOf(const QString& path)
{
    return shown(QFileInfo(path).absolutePath());
}

// How a backup goes back in place of the new database.
QString restoreAdvice(const QString& databasePath)
{
    return QStringLiteral("Si tiene una copia de seguridad de su base de datos, cierre el programa, póngala en la "
                          "carpeta")
        + kCrLf + folderOf(databasePath) + kCrLf
        + QStringLiteral("con el nombre %1, en lugar de la nueva, y vuelva a abrir el programa.")
              .arg(QString::fromLatin1(storage::kDatabaseFileName));
}

} // namespace

platform::Message folderInUseMessage(const QString& folder, const session::FolderLock& lock)
{
    const auto holder = lock.holder();
    const bool elsewhere = holder && !holder->onThisMachine;
    QString text = elsewhere ? QStringLiteral("Otra copia del programa, en el equipo \"%1\", está usando la carpeta "
                                              "de la aplicación")
                                   .arg(holder->hostName)
                             : QStringLiteral("Otra copia del programa está usando la carpeta de la aplicación");
    text += kCrLf + shown(folder) + kCrLf
        + QStringLiteral("y tiene que cerrarse antes de abrir esta. Si las dos trabajaran a la vez, cada una "
                         "guardaría encima de los cambios de la otra sin avisar.");
    if (elsewhere)
        text += kCrLf + kCrLf
            + QStringLiteral("Si en ese equipo ya no queda ninguna copia abierta (por ejemplo, tras un corte de luz), "
                             "borre el fichero")
            + kCrLf + shown(lock.filePath()) + kCrLf + QStringLiteral("y vuelva a abrir el programa.");
    text += kCrLf + kCrLf + kEnds;
    return {text, platform::Icon::Warning, QStringLiteral("Carpeta en uso")};
}

platform::Message folderLockFailedMessage(const QString& folder, const session::FolderLock& lock)
{
    const QString text = QStringLiteral("No se puede usar la carpeta de la aplicación") + kCrLf + shown(folder) + kCrLf
        + QStringLiteral("porque %1: mientras está abierto, el programa guarda en ella el fichero %2, que impide que "
                         "otra copia trabaje a la vez sobre la misma carpeta.")
              .arg(lock.errorText(), QFileInfo(lock.filePath()).fileName())
        + kCrLf + kCrLf
        + QStringLiteral("Compruebe que tiene permiso para escribir en esa carpeta y vuelva a abrir el programa.")
        + kCrLf + kCrLf + kEnds;
    return {text, platform::Icon::Critical, QStringLiteral("Carpeta de la aplicación")};
}

std::optional<platform::Message> databaseMessage(const session::FolderPreparation& prepared)
{
    using session::DatabaseOutcome;
    const QString database = shown(prepared.databasePath);
    switch (prepared.database) {
    case DatabaseOutcome::Kept:
    case DatabaseOutcome::CreatedForNewFolder:
        return std::nullopt;

    case DatabaseOutcome::CreatedMissing:
        return platform::Message{QStringLiteral("No se ha encontrado la base de datos y se ha creado una nueva, vacía:")
                + kCrLf + database + kCrLf + kCrLf + restoreAdvice(prepared.databasePath),
            platform::Icon::Information, QStringLiteral("Base de datos nueva")};

    case DatabaseOutcome::CreatedForEmpty:
        return platform::Message{QStringLiteral("La base de datos") + kCrLf + database + kCrLf
                + QStringLiteral("estaba vacía y no contenía ningún dato. Se ha creado en su lugar una base de "
                                 "datos nueva, vacía.")
                + kCrLf + kCrLf + restoreAdvice(prepared.databasePath),
            platform::Icon::Information, QStringLiteral("Base de datos nueva")};

    case DatabaseOutcome::SetAside: {
        const bool foreign = prepared.found.state == storage::DatabaseState::Foreign;
        return platform::Message{QStringLiteral("La base de datos") + kCrLf + database + kCrLf
                + (foreign ? QStringLiteral("no es una base de datos de este programa.")
                           : QStringLiteral("está dañada y el programa no puede trabajar con ella."))
                + kCrLf + QStringLiteral("Motivo: ") + prepared.found.finding + kCrLf + kCrLf
                + QStringLiteral("No se ha borrado: se ha apartado con el nombre") + kCrLf
                + shown(prepared.setAsidePath) + kCrLf
                + QStringLiteral("y se ha creado una base de datos nueva, vacía, para que pueda seguir trabajando.")
                + kCrLf + kCrLf + restoreAdvice(prepared.databasePath),
            platform::Icon::Warning,
            foreign ? QStringLiteral("Base de datos no válida") : QStringLiteral("Base de datos dañada")};
    }

    case DatabaseOutcome::Unusable:
        if (prepared.location.isServer())
            return platform::Message{QStringLiteral("No se puede usar la base de datos") + kCrLf
                    + prepared.location.shown() + kCrLf + QStringLiteral("Motivo: ") + prepared.found.finding + kCrLf
                    + kCrLf
                    + QStringLiteral("No se ha cambiado nada. Compruebe que el servidor está en marcha y se puede "
                                     "llegar a él desde este equipo, los datos de la sección [BaseDatos] de "
                                     "Despliegue.ini y la contraseña del usuario, y vuelva a abrir el programa.")
                    + kCrLf + kCrLf + kEnds,
                platform::Icon::Critical, QStringLiteral("Base de datos inaccesible")};
        if (prepared.failure.isEmpty())
            return platform::Message{QStringLiteral("No se puede usar la base de datos") + kCrLf + database + kCrLf
                    + QStringLiteral("Motivo: ") + prepared.found.finding + kCrLf + kCrLf
                    + QStringLiteral("No se ha cambiado nada. Compruebe que la carpeta y el fichero existen y que "
                                     "tiene permiso para leerlos y escribir en ellos, y vuelva a abrir el programa.")
                    + kCrLf + kCrLf + kEnds,
                platform::Icon::Critical, QStringLiteral("Base de datos inaccesible")};
        return platform::Message{QStringLiteral("La base de datos") + kCrLf + database + kCrLf
                + QStringLiteral("no se puede usar y tampoco se ha podido apartar para crear una nueva.") + kCrLf
                + QStringLiteral("Motivo: ") + prepared.found.finding + kCrLf + prepared.failure + kCrLf + kCrLf
                + QStringLiteral("No se ha cambiado nada. Compruebe que tiene permiso para escribir en la carpeta")
                + kCrLf + folderOf(prepared.databasePath) + kCrLf + QStringLiteral("y vuelva a abrir el programa.")
                + kCrLf + kCrLf + kEnds,
            platform::Icon::Critical, QStringLiteral("Base de datos inaccesible")};
    }
    return std::nullopt;
}

} // namespace app
