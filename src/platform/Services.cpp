#include "Services.h"

namespace platform {

namespace {
std::unique_ptr<Services>& current()
{
    static std::unique_ptr<Services> instance;
    return instance;
}
} // namespace

std::unique_ptr<Services> Services::desktop()
{
    auto s = std::make_unique<Services>();
    s->setMessages(std::make_unique<QtMessageService>());
    s->setPrompt(std::make_unique<QtTextPrompt>());
    s->setFiles(std::make_unique<QtFileDialog>());
    s->setPrinters(std::make_unique<QtPrinterChoice>());
    s->setShell(std::make_unique<QtShellOpen>());
    s->setSettings(std::make_unique<IniSettingsStore>());
    s->setConnection(std::make_unique<InterfaceConnectionTest>());
    s->setDownloader(std::make_unique<HttpDownloader>());
    return s;
}

Services& services()
{
    auto& instance = current();
    if (!instance)
        instance = Services::desktop();
    return *instance;
}

std::unique_ptr<Services> install(std::unique_ptr<Services> replacement)
{
    auto previous = std::move(current());
    current() = std::move(replacement);
    return previous;
}

} // namespace platform
