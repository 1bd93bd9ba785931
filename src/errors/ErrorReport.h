#pragma once

#include "AppError.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace errors {

// The file name of the error log, in the application folder.
inline constexpr auto kLogFileName = "ErrorBT";
// A log larger than this is started anew at the next report.
inline constexpr qint64 kLogRestartSize = 2'000'000;

// The folder that holds the error log; set once at start-up (and by each test).
void setLogFolder(const QString& folder);
QString logFolder();
QString logFilePath();

// The clock of the records; tests fix it. An empty function restores the real one.
void setClock(std::function<QDateTime()> clock);

// The twelve-line record of one error, each line ending in "\r\n".
QString errorRecord(int number, const QString& description, const QString& comment, const QString& module,
    const QString& operation, int line, const QDateTime& when);

// The heading line that a log started anew begins with (without its line end).
QString logHeading();

// Appends the record to the log (starting it anew when missing or too large) and, when
// asked, shows it titled "Aviso". Never throws: a log that cannot be written is skipped
// and the message still shown.
void ReportError(const AppError& error, const QString& comment, const QString& module, const QString& operation,
    int line, bool showMessage);

} // namespace errors
