#include "ErrorReport.h"

#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <filesystem>
#include <system_error>

namespace errors {

namespace {

QString& folderSetting()
{
    static QString folder;
    return folder;
}

std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> fn;
    return fn;
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kStars = QString(70, u'*');

// What became of one record written to the log.
struct LogWrite {
    bool restarted = false; // the log was started anew with this record
    QString failure; // why the record is not in the log; empty when it is
};

QString reasonOf(const QFileDevice& file)
{
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("escritura incompleta") : reason;
}

// Writes all the bytes to the open file, then flushes and closes it: the reason of the
// first step that failed, or an empty text when every step succeeded.
QString writeAndClose(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = reasonOf(file);
        file.close();
        return reason;
    }
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : reasonOf(file);
}

std::filesystem::path fileSystemPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Appends to the existing log. A record written only in part is taken back, so that the
// log never ends in half a record.
LogWrite appendToLog(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return {false, reasonOf(file)};
    const qint64 before = file.size();
    const QString failure = writeAndClose(file, bytes);
    if (!failure.isEmpty()) {
        const QFileInfo info(path);
        if (info.isFile() && info.size() > before)
            QFile::resize(path, before);
    }
    return {false, failure};
}

// Starts the log anew: the new log is written completely beside the old one and only then
// moved into its place, so that a log that cannot be written leaves the old one as it was.
LogWrite restartLog(const QString& path, const QByteArray& bytes)
{
    const QString fresh = newLogFilePath();
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return {false, reasonOf(file)};
    QString failure = writeAndClose(file, bytes);
    if (failure.isEmpty()) {
        // Replaces the old log in one step, on every platform.
        std::error_code error;
        std::filesystem::rename(fileSystemPath(fresh), fileSystemPath(path), error);
        if (!error)
            return {true, {}};
        failure = QString::fromLocal8Bit(error.message());
    }
    QFile::remove(fresh);
    return {false, failure};
}

// Writes the record to the log, started anew with its heading when it is missing or too
// large; each record is followed by an empty line.
LogWrite writeToLog(const QString& record)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    if (!info.exists() || info.size() > kLogRestartSize)
        return restartLog(path, (logHeading() + kCrLf + record + kCrLf).toUtf8());
    return appendToLog(path, (record + kCrLf).toUtf8());
}

} // namespace

void setClock(std::function<QDateTime()> fn)
{
    clock() = std::move(fn);
}

void setLogFolder(const QString& folder)
{
    folderSetting() = folder;
}

QString logFolder()
{
    return folderSetting();
}

QString logFilePath()
{
    const QString folder = folderSetting().isEmpty() ? QDir::currentPath() : folderSetting();
    return QDir(folder).filePath(QString::fromLatin1(kLogFileName));
}

QString newLogFilePath()
{
    return logFilePath() + QStringLiteral(".nuevo");
}

QString lostRecordNote(const QString& reason)
{
    return QStringLiteral("No se ha podido anotar este error en el registro ErrorBT: ") + reason;
}

QString logHeading()
{
    return QStringLiteral("Errores producidos en en el Programa de Instalaciones eléctricas de Baja Tensión");
}

QString errorRecord(int number, const QString& description, const QString& comment, const QString& module,
    const QString& operation, int line, const QDateTime& when)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QStringList lines = {
        kStars,
        QStringLiteral("Se ha producido el siguiente error: "),
        QString(),
        QStringLiteral("Formulario: ") + module,
        QStringLiteral("Procedimiento: ") + operation,
        QStringLiteral("Linea: ") + QString::number(line),
        QStringLiteral("Número: ") + QString::number(number),
        QStringLiteral("Descripción: ") + description,
        QStringLiteral("Día: ") + when.date().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Hora: ") + spanish.toString(when.time(), QStringLiteral("HH:mm:ss")),
        QStringLiteral("Comentario: ") + comment,
        kStars,
    };
    return lines.join(kCrLf) + kCrLf;
}

void ReportError(const AppError& error, const QString& comment, const QString& module, const QString& operation,
    int line, bool showMessage)
{
    try {
        const QString record = errorRecord(error.number(), error.description(), comment, module, operation, line,
            clock() ? clock()() : QDateTime::currentDateTime());
        const LogWrite written = writeToLog(record);
        if (showMessage) {
            QString shown = written.restarted ? logHeading() + kCrLf + record : record;
            if (!written.failure.isEmpty())
                shown += kCrLf + lostRecordNote(written.failure) + kCrLf;
            platform::showMessage(shown, platform::Icon::None, QStringLiteral("Aviso"));
        }
    } catch (...) {
        // The reporter must never fail the operation that called it.
    }
}

} // namespace errors
