#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

namespace platform {

// The text-input prompt: a caption, a question and a default answer. Nothing when the
// user cancels.
class TextPrompt {
public:
    virtual ~TextPrompt() = default;
    virtual std::optional<QString> ask(const QString& title, const QString& prompt, const QString& defaultText = {})
        = 0;
};

// The file-open dialog. Nothing when the user cancels.
struct FileDialogRequest {
    QString title;
    QString folder;
    QString filter; // Qt filter text, e.g. "Dibujos (*.cad)"
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
};

// The print dialog: the printer the user chose, or nothing when cancelled.
struct PrintRequest {
    bool allowPageSelection = true;
    bool allowSelection = false; // offer "print selection"
};

class PrinterChoice {
public:
    virtual ~PrinterChoice() = default;
    virtual std::unique_ptr<QPrinter> choose(const PrintRequest& request) = 0;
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
    std::unique_ptr<QPrinter> choose(const PrintRequest& request) override;
};

} // namespace platform
