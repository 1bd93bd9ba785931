/*
 * Passes a message box request to the message service in force at the call.
 */
#include "Messages.h"

#include "Services.h"

namespace platform {

Answer showMessage(const QString& text, Icon icon, const QString& title, Buttons buttons, Answer defaultAnswer)
{
    return services().messages().show({text, icon, title, buttons, defaultAnswer});
}

} // namespace platform
