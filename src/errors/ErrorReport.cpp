#include "ErrorReport.h"

#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <optional>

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

// Writes text to the log; returns whether the log was started anew, or nothing when
// the log could not be written.
std::optional<bool> appendToLog(const QString& record)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    const bool restart = !info.exists() || info.size() > kLogRestartSize;

    QFile file(path);
    const auto mode
        = restart ? (QIODevice::WriteOnly | QIODevice::Truncate) : (QIODevice::WriteOnly | QIODevice::Append);
    if (!file.open(mode))
        return std::nullopt;
    QString text = restart ? logHeading() + kCrLf + record : record;
    text += kCrLf;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return std::nullopt;
    file.close();
    return restart;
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
        const std::optional<bool> restarted = appendToLog(record);
        if (showMessage) {
            const QString shown = restarted.value_or(false) ? logHeading() + kCrLf + record : record;
            platform::showMessage(shown, platform::Icon::None, QStringLiteral("Aviso"));
        }
    } catch (...) {
        // The reporter must never fail the operation that called it.
    }
}

} // namespace errors
