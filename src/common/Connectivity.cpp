/*
 * Asks the platform's connection service whether an address can be reached, inside an error guard,
 * starting from false.
 */
#include "Connectivity.h"

#include "errors/Guarded.h"
#include "platform/Services.h"

namespace common {

bool Conectado(const QUrl& service)
{
    bool connected = false;
    errors::guarded({QStringLiteral("mdiBT"), QStringLiteral("Conectado")}, [&](errors::Step& step) {
        step = 10;
        connected = platform::services().connection().connected(service);
    });
    return connected;
}

} // namespace common
