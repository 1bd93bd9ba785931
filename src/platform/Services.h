#pragma once

#include "Dialogs.h"
#include "Messages.h"
#include "Network.h"
#include "Settings.h"
#include "Shell.h"

#include <memory>

namespace platform {

// The platform interactions of the running application. Windows and operations reach
// the user, the desktop and the network only through these, so that tests can put
// scripted stand-ins in their place.
class Services {
public:
    MessageService& messages() { return *m_messages; }
    TextPrompt& prompt() { return *m_prompt; }
    FileDialog& files() { return *m_files; }
    PrinterChoice& printers() { return *m_printers; }
    ShellOpen& shell() { return *m_shell; }
    SettingsStore& settings() { return *m_settings; }
    ConnectionTest& connection() { return *m_connection; }
    Downloader& downloader() { return *m_downloader; }

    void setMessages(std::unique_ptr<MessageService> s) { m_messages = std::move(s); }
    void setPrompt(std::unique_ptr<TextPrompt> s) { m_prompt = std::move(s); }
    void setFiles(std::unique_ptr<FileDialog> s) { m_files = std::move(s); }
    void setPrinters(std::unique_ptr<PrinterChoice> s) { m_printers = std::move(s); }
    void setShell(std::unique_ptr<ShellOpen> s) { m_shell = std::move(s); }
    void setSettings(std::unique_ptr<SettingsStore> s) { m_settings = std::move(s); }
    void setConnection(std::unique_ptr<ConnectionTest> s) { m_connection = std::move(s); }
    void setDownloader(std::unique_ptr<Downloader> s) { m_downloader = std::move(s); }

    // Services for a run without a desktop: messages printed and answered with their
    // default, nothing asked, opened, printed or downloaded; the user's settings folder.
    static std::unique_ptr<Services> headless();

private:
    std::unique_ptr<MessageService> m_messages;
    std::unique_ptr<TextPrompt> m_prompt;
    std::unique_ptr<FileDialog> m_files;
    std::unique_ptr<PrinterChoice> m_printers;
    std::unique_ptr<ShellOpen> m_shell;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<ConnectionTest> m_connection;
    std::unique_ptr<Downloader> m_downloader;
};

// The services in force: the headless ones unless install() put others in place (the
// program installs the desktop ones, see platform/desktop).
Services& services();
// Replaces the services in force and returns the previous ones.
std::unique_ptr<Services> install(std::unique_ptr<Services> replacement);

} // namespace platform
