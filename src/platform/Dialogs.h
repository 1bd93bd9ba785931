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

// The file-open and file-save dialogs. Nothing when the user cancels.
struct FileDialogRequest {
    QString title;
    QString folder; // for saving, the proposed file's full path
    QString filter; // Qt filter text, e.g. "Dibujos (*.cad)"
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    // The file to write. The dialog does not ask about an existing file: the caller does,
    // through the message service.
    virtual std::optional<QString> saveFile(const FileDialogRequest& request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
};

// The print dialog: the printer the user chose, or nothing when cancelled. Shared, so that
// the interface needs no printing library.
struct PrintRequest {
    bool allowPageSelection = true;
    bool allowSelection = false; // offer "print selection"
    // Offer "print to file"; off where the program saves the PDF itself (and asks before it
    // replaces a file).
    bool allowPrintToFile = true;
};

class PrinterChoice {
public:
    virtual ~PrinterChoice() = default;
    virtual std::shared_ptr<QPrinter> choose(const PrintRequest& request) = 0;
};

} // namespace platform
