#include "ScriptedServices.h"

#include "platform/desktop/Desktop.h"

#include <QPrinter>

namespace testing_support {

platform::Answer ScriptedMessages::show(const platform::Message& message)
{
    m_shown.push_back(message);
    if (m_answers.empty())
        return message.defaultAnswer;
    const platform::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& m : m_shown)
        out << m.text;
    return out;
}

namespace {

// The first scripted answer, taken out of the queue.
std::optional<QString> takeFront(std::deque<std::optional<QString>>& answers)
{
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

std::optional<QString> ScriptedPrompt::ask(const QString& title, const QString& prompt, const QString& defaultText)
{
    asked << prompt;
    titles << title;
    defaults << defaultText;
    if (answers.empty())
        return defaultText;
    return takeFront(answers);
}

std::optional<QString> ScriptedFileDialog::openFile(const platform::FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty())
        return std::nullopt;
    return takeFront(answers);
}

std::optional<QString> ScriptedFileDialog::saveFile(const platform::FileDialogRequest& request)
{
    saveRequests.push_back(request);
    if (answers.empty())
        return std::nullopt;
    return takeFront(answers);
}

std::shared_ptr<QPrinter> ScriptedPrinterChoice::choose(const platform::PrintRequest& request)
{
    requests.push_back(request);
    if (pdfPath.isEmpty())
        return nullptr;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    return printer;
}

bool FixedConnection::connected(const QUrl& service, QString* reason)
{
    asked << service;
    if (!online && reason)
        *reason = QStringLiteral("Sin conexión");
    return online;
}

ScriptedServices::ScriptedServices(const QString& settingsFolder)
{
    auto services = std::make_unique<platform::Services>();
    auto messages = std::make_unique<ScriptedMessages>();
    auto prompt = std::make_unique<ScriptedPrompt>();
    auto files = std::make_unique<ScriptedFileDialog>();
    auto printers = std::make_unique<ScriptedPrinterChoice>();
    auto shell = std::make_unique<RecordingShell>();
    auto connection = std::make_unique<FixedConnection>();
    auto settings = std::make_unique<platform::IniSettingsStore>(settingsFolder);
    m_messages = messages.get();
    m_prompt = prompt.get();
    m_files = files.get();
    m_printers = printers.get();
    m_shell = shell.get();
    m_connection = connection.get();
    m_settings = settings.get();
    services->setMessages(std::move(messages));
    services->setPrompt(std::move(prompt));
    services->setFiles(std::move(files));
    services->setPrinters(std::move(printers));
    services->setShell(std::move(shell));
    services->setConnection(std::move(connection));
    services->setSettings(std::move(settings));
    services->setDownloader(std::make_unique<platform::HttpDownloader>(5000));
    m_previous = platform::install(std::move(services));
}

ScriptedServices::~ScriptedServices()
{
    platform::install(std::move(m_previous));
}

} // namespace testing_support
