#pragma once

#include "filing/PrepareFiling.h"

#include <QString>
#include <QtGlobal>

// "&Tramitación a Industria": the open installation filed with the Industry department. The
// expediente is checked, built, saved and validated (prepareFiling); a local page whose form
// carries it is written and opened in the user's browser, from which the user sends it.
namespace filing {

// Runs the command for the installation under the busy pointer, telling the user each
// outcome; any unexpected failure is reported ("mdiBT", "mnuTramitac_Click", shown).
// Returns whether the page was written (and asked to open).
bool mnuTramitac_Click(qint32 key);

// "HTML/PaginaWeb<key>.html" of the application folder.
QString submissionPagePath(qint32 key);

// Writes the page for the expediente's text into its file (the folder made when missing) and
// asks the desktop to open it; a failure to write is reported ("mdiBT", "CreaPaginaWeb",
// shown), one to open it is not. Returns whether the page was written.
bool CreaPaginaWeb(qint32 key, const QByteArray& expedienteText, const QString& address);

// The address the filing posts to: ServicioTramitacion of the deployment settings whenever
// it is set, else the company row's stored DireccionWeb (submissionAddress). Throws
// errors::AppError for a database error.
QString filingAddress();

// Whether the department's receiving service at the filing address can be reached
// (common::Conectado); false when there is no address.
bool Conectado();

inline constexpr auto kNoConnectionTitle = "Sin Conexión Internet";
inline constexpr auto kNoConnectionMessage
    = "Debe establecer la conexión con Internet antes de hacer la Tramitación telemática del Boletín.";
inline constexpr auto kNoAddressTitle = "Error grave";
inline constexpr auto kNoAddressMessage = "Falta la dirección de enlace a la página Web del Departamento de Industria "
                                          "del País Vasco. Consulte con el servicio técnico del Parvenza.";

} // namespace filing
