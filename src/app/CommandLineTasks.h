#pragma once

#include "Startup.h"

namespace app {

// "imprimir": the document of an installation (or blank) written to a PDF file without a
// window, on the application folder taken for this program alone. 0 when written; 1, with
// the Spanish reason on standard error, when the folder is in use, its database cannot be
// used, the installation does not exist, the document cannot be printed yet, or the
// template or the file fails.
int printFromCommandLine(const CommandLine& commandLine);

// "expediente": the filing window's preparation of the installation (filing::prepareFiling)
// without a window: the pre-check, the expediente (with its memory section when the
// installation needs a memory) built and checked for what the department can read, saved
// (XSD/Tramitacion<key>.xml unless --salida names the file) and validated against the
// department's schema. 0 with the file's path on standard output when valid; 1 with the
// message the filing window would show, after its title and a colon, on standard error.
int expedienteFromCommandLine(const CommandLine& commandLine);

} // namespace app
