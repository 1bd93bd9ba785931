#include "DocumentFile.h"

#include "storage/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

namespace filing {

QString safeFileText(const QString& text, int limit)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the accent of a decomposed letter
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        out += plain || c == u'-' ? c : u' ';
    }
    return out.simplified().left(limit).trimmed();
}

QString documentFileName(const QString& document, qint32 key, const QString& holder)
{
    if (key == 0)
        return safeFileText(document) + QStringLiteral(" en blanco.pdf");
    QString name = safeFileText(document) + u' ' + QStringLiteral("%1").arg(key, 8, 10, QLatin1Char('0'));
    const QString who = safeFileText(holder);
    if (!who.isEmpty())
        name += u' ' + who;
    return name + QStringLiteral(".pdf");
}

QString holderForFileName(storage::Connection& connection, qint32 key)
{
    QSqlQuery q = storage::runQuery(connection,
        QStringLiteral("SELECT NombreTitular, Apellido1, Apellido2 FROM Instalaciones WHERE idInstalacion = ?"), {key});
    if (!q.next())
        return {};
    const QString surnames
        = QString(q.value(1).toString().trimmed() + u' ' + q.value(2).toString().trimmed()).trimmed();
    return surnames.isEmpty() ? q.value(0).toString().trimmed() : surnames;
}

QString documentsFolder(const QString& applicationFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return QDir::cleanPath(documents);
    return QDir(applicationFolder).filePath(QStringLiteral("Documentos"));
}

QString replaceFileQuestion(const QString& path)
{
    return QStringLiteral("Ya existe el archivo «%1» en la carpeta «%2».\r\n¿Desea reemplazarlo?")
        .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

} // namespace filing
