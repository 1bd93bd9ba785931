#pragma once

// The desktop implementations of the platform services: Qt's dialogs and message boxes,
// the desktop's "open", the network state and HTTP downloads.

#include "platform/Services.h"

#include <memory>

namespace platform {

// Shows a QMessageBox above the active window.
class QtMessageService final : public MessageService {
public:
    Answer show(const Message& message) override;
};

class QtTextPrompt final : public TextPrompt {
public:
    std::optional<QString> ask(const QString& title, const QString& prompt, const QString& defaultText) override;
};

class QtFileDialog final : public FileDialog {
public:
    std::optional<QString> openFile(const FileDialogRequest& request) override;
};

class QtPrinterChoice final : public PrinterChoice {
public:
    std::shared_ptr<QPrinter> choose(const PrintRequest& request) override;
};

class QtShellOpen final : public ShellOpen {
public:
    bool open(const QString& target) override;
};

// A network interface other than loopback is up and has an address.
class InterfaceConnectionTest final : public ConnectionTest {
public:
    bool connected(QString* reason) override;
};

class HttpDownloader final : public Downloader {
public:
    explicit HttpDownloader(int timeoutMs = 30000) : m_timeoutMs(timeoutMs) { }
    DownloadResult download(const QUrl& url, const QString& filePath) override;

private:
    int m_timeoutMs;
};

// The desktop services: message boxes, Qt dialogs, the user's settings folder, the
// network. The program installs them at start; tests install scripted ones instead.
std::unique_ptr<Services> desktopServices();

} // namespace platform
