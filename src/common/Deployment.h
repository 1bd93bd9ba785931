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

    // The receiving service's full address: the host followed by its fixed path.
    QString filingAddress() const;

    static Deployment load(const QString& applicationFolder);
};

inline constexpr auto kDeploymentFileName = "Despliegue.ini";
inline constexpr auto kDefaultDepartment = "Departamento de Industria";
inline constexpr auto kFilingServicePath = "/o35/o35RespTramitadoraServlet";

} // namespace common
