/*
 * Builds the full set of desktop services. Each accessor of Services dereferences its pointer
 * unchecked, so a service added there needs a setter call here and in Services::headless().
 */
#include "Desktop.h"

namespace platform {

std::unique_ptr<Services> desktopServices()
{
    auto s = std::make_unique<Services>();
    s->setMessages(std::make_unique<QtMessageService>());
    s->setPrompt(std::make_unique<QtTextPrompt>());
    s->setFiles(std::make_unique<QtFileDialog>());
    s->setPrinters(std::make_unique<QtPrinterChoice>());
    s->setShell(std::make_unique<QtShellOpen>());
    s->setSettings(std::make_unique<IniSettingsStore>());
    s->setConnection(std::make_unique<TcpConnectionTest>());
    s->setDownloader(std::make_unique<HttpDownloader>());
    return s;
}

} // namespace platform
