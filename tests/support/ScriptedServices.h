#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <QUrl>

#include <deque>
#include <memory>
#include <vector>

namespace testing_support {

// Records every message box and answers it: with the next scripted answer when there is
// one, else with the box's default button.
class ScriptedMessages final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message) override;

    void answerNext(platform::Answer answer) { m_answers.push_back(answer); }
    const std::vector<platform::Message>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    std::deque<platform::Answer> m_answers;
    std::vector<platform::Message> m_shown;
};

class ScriptedPrompt final : public platform::TextPrompt {
public:
    std::optional<QString> ask(const QString& title, const QString& prompt, const QString& defaultText) override;
    std::deque<std::optional<QString>> answers; // empty: the default text
    QStringList asked;
    QStringList titles; // of each question asked, in order
    QStringList defaults; // the answer each one proposed
};

class ScriptedFileDialog final : public platform::FileDialog {
public:
    std::optional<QString> openFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFile(const platform::FileDialogRequest& request) override;
    std::deque<std::optional<QString>> answers; // empty: cancelled; for opening and saving
    std::vector<platform::FileDialogRequest> requests;
    std::vector<platform::FileDialogRequest> saveRequests;
};

// Never prints: answers "cancelled" unless a test gives a PDF path to print to.
class ScriptedPrinterChoice final : public platform::PrinterChoice {
public:
    std::shared_ptr<QPrinter> choose(const platform::PrintRequest& request) override;
    QString pdfPath; // empty: cancelled
    std::vector<platform::PrintRequest> requests;
};

class RecordingShell final : public platform::ShellOpen {
public:
    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
    QStringList opened;
};

class FixedConnection final : public platform::ConnectionTest {
public:
    bool connected(const QUrl& service, QString* reason) override;
    bool online = true;
    QList<QUrl> asked; // the services asked for, in order
};

// The scripted services of one test, installed for its lifetime. Settings are real, in a
// folder of the test's, so that tests never touch the user's.
class ScriptedServices {
public:
    explicit ScriptedServices(const QString& settingsFolder);
    ~ScriptedServices();

    ScriptedMessages& messages() { return *m_messages; }
    ScriptedPrompt& prompt() { return *m_prompt; }
    ScriptedFileDialog& files() { return *m_files; }
    ScriptedPrinterChoice& printers() { return *m_printers; }
    RecordingShell& shell() { return *m_shell; }
    FixedConnection& connection() { return *m_connection; }
    platform::SettingsStore& settings() { return *m_settings; }

private:
    ScriptedMessages* m_messages;
    ScriptedPrompt* m_prompt;
    ScriptedFileDialog* m_files;
    ScriptedPrinterChoice* m_printers;
    RecordingShell* m_shell;
    FixedConnection* m_connection;
    platform::SettingsStore* m_settings;
    std::unique_ptr<platform::Services> m_previous;
};

} // namespace testing_support
