#pragma once

#include <QString>

namespace common {

// The deployment settings: the addresses of the servers and pages the program reaches.
// Keys of the section [Despliegue] of "Despliegue.ini" in the application folder.
struct Deployment {
    QString updateServer; // ServidorActualizaciones: base address of the update files
    QString makerWeb; // WebFabricante: the maker's site, where new versions are offered
    QString departmentWeb; // WebDepartamento: the department's document server
    QString certificatesWeb; // WebBoletines: the department's web of certificates
    QString filingService; // ServicioTramitacion: host of the department's receiving service
    // Departamento: the department named in the heading of the printed documents; it
    // changes with each government, so it is a setting. kDefaultDepartment when not set.
    QString department;

    // [BaseDatos]: where the database is. Motor "sqlite" (also when not set) keeps it in the
    // folder's file; "postgresql" on the office's server, at Servidor, Puerto (5432 when not
    // set), Base and Usuario. The password is never in this file, which every workstation
    // shares: it is in the user's own settings, or in a PGPASSFILE.
    struct Database {
        QString engine; // Motor, in lower case
        QString host; // Servidor
        int port = 5432; // Puerto
        QString name; // Base
        QString user; // Usuario
    } database;

    // The receiving service's full address: the host followed by its fixed path.
    QString filingAddress() const;

    static Deployment load(const QString& applicationFolder);
};

inline constexpr auto kDeploymentFileName = "Despliegue.ini";
inline constexpr auto kDefaultDepartment = "Departamento de Industria";
inline constexpr auto kFilingServicePath = "/o35/o35RespTramitadoraServlet";

} // namespace common
