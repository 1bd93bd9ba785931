#include "Services.h"

#include <cstdio>

namespace platform {

namespace {

// Without a desktop: messages go to the standard error stream and take their default
// answer; nothing is asked, printed, opened or downloaded.
class ConsoleMessages final : public MessageService {
public:
    Answer show(const Message& message) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return message.defaultAnswer;
    }
};

class NoPrompt final : public TextPrompt {
public:
    std::optional<QString> ask(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

class NoFileDialog final : public FileDialog {
public:
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
};

class NoPrinter final : public PrinterChoice {
public:
    std::shared_ptr<QPrinter> choose(const PrintRequest&) override { return nullptr; }
};

class NoShell final : public ShellOpen {
public:
    bool open(const QString&) override { return false; }
};

class NoConnection final : public ConnectionTest {
public:
    bool connected(const QUrl&, QString* reason) override
    {
        if (reason)
            *reason = QStringLiteral("Sin conexión en este modo.");
        return false;
    }
};

class NoDownloads final : public Downloader {
public:
    DownloadResult download(const QUrl&, const QString&) override
    {
        return {false, 0, QStringLiteral("Las descargas no están disponibles en este modo.")};
    }
};

std::unique_ptr<Services>& current()
{
    // A local static is built on the first call, so it is ready even when another file's static
    // initialisation asks for services.
    static std::unique_ptr<Services> instance;
    return instance;
}

} // namespace

std::unique_ptr<Services> Services::headless()
{
    auto s = std::make_unique<Services>();
    s->setMessages(std::make_unique<ConsoleMessages>());
    s->setPrompt(std::make_unique<NoPrompt>());
    s->setFiles(std::make_unique<NoFileDialog>());
    s->setPrinters(std::make_unique<NoPrinter>());
    s->setShell(std::make_unique<NoShell>());
    // The settings store is the real one: a headless run reads and writes the user's own INI
    // files.
    s->setSettings(std::make_unique<IniSettingsStore>());
    s->setConnection(std::make_unique<NoConnection>());
    s->setDownloader(std::make_unique<NoDownloads>());
    return s;
}

Services& services()
{
    auto& instance = current();
    // This also covers install(nullptr): the next call here builds a new headless set.
    if (!instance)
        instance = Services::headless();
    return *instance;
}

std::unique_ptr<Services> install(std::unique_ptr<Services> replacement)
{
    // The old set goes to the caller instead of being destroyed, so it can be put back later. It
    // is null when nothing was in force yet. References taken from it stay valid only while the
    // caller keeps it.
    auto previous = std::move(current());
    current() = std::move(replacement);
    return previous;
}

} // namespace platform
