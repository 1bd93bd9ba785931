#include "Desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

std::optional<QString> QtTextPrompt::ask(const QString& title, const QString& prompt, const QString& defaultText)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtFileDialog::openFile(const FileDialogRequest& request)
{
    const QString path
        = QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.folder, request.filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFileDialog::saveFile(const FileDialogRequest& request)
{
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, request.folder,
        request.filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::shared_ptr<QPrinter> QtPrinterChoice::choose(const PrintRequest& request)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.allowPageSelection);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.allowSelection);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, request.allowPrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

} // namespace platform
