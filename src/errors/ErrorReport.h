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
// Where a log started anew is written before it replaces the log: the old log stays as it
// was until the new one is complete.
QString newLogFilePath();

// The clock of the records; tests fix it. An empty function restores the real one.
void setClock(std::function<QDateTime()> clock);

// The twelve-line record of one error, each line ending in "\r\n".
QString errorRecord(int number, const QString& description, const QString& comment, const QString& module,
    const QString& operation, int line, const QDateTime& when);

// The heading line that a log started anew begins with (without its line end).
QString logHeading();

// The line added to the shown record when the record could not be written to the log,
// with the reason (without its line end).
QString lostRecordNote(const QString& reason);

// Appends the record to the log (starting it anew when missing or too large) and, when
// asked, shows it titled "Aviso". Never throws. A record that could not be written leaves
// the log as it was (an old log is not lost to a failed restart), and the shown text then
// says so after the record, without the heading of a new log.
void ReportError(const AppError& error, const QString& comment, const QString& module, const QString& operation,
    int line, bool showMessage);

} // namespace errors
