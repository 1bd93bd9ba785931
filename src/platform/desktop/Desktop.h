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
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
};

class QtPrinterChoice final : public PrinterChoice {
public:
    std::shared_ptr<QPrinter> choose(const PrintRequest& request) override;
};

class QtShellOpen final : public ShellOpen {
public:
    bool open(const QString& target) override;
};

// The service's host accepts a TCP connection on its port (the scheme's, 443 for https and
// 80 for http, when the address gives none) within a few seconds.
class TcpConnectionTest final : public ConnectionTest {
public:
    explicit TcpConnectionTest(int timeoutMs = 5000) : m_timeoutMs(timeoutMs) { }
    bool connected(const QUrl& service, QString* reason) override;

private:
    int m_timeoutMs;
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
