#pragma once

#include <QUrl>

namespace common {

// Whether a service on the network (the department's receiving service, the update server)
// can be reached; a failure of the test is reported (module "mdiBT", "Conectado", logged)
// and answers false.
bool Conectado(const QUrl& service);

} // namespace common
