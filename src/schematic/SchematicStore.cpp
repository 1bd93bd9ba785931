#include "SchematicStore.h"

#include "errors/AppError.h"
#include "records/InstallationLifecycle.h"
#include "storage/Connection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSqlQuery>

namespace schematic {

QString circuitsFolder(const QString& applicationFolder)
{
    return QDir(applicationFolder).filePath(QStringLiteral("Circuitos"));
}

QString templatesFolder(const QString& applicationFolder)
{
    return QDir(circuitsFolder(applicationFolder)).filePath(QStringLiteral("Plantillas"));
}

SchematicFiles schematicFiles(const QString& applicationFolder, qint32 key)
{
    return {records::schematicFile(applicationFolder, key, QStringLiteral(".cad")),
        records::schematicFile(applicationFolder, key, QStringLiteral(".bmp")),
        records::schematicFile(applicationFolder, key, QStringLiteral(".gif"))};
}

void makeCircuitsFolder(const QString& applicationFolder)
{
    const QString folder = circuitsFolder(applicationFolder);
    if (!QDir().mkpath(folder))
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se ha podido crear la carpeta \"%1\".").arg(QDir::toNativeSeparators(folder)));
}

void storeSchematicPictures(
    storage::Connection& connection, qint32 key, const QByteArray& bitmap, const QByteArray& gif, bool frame)
{
    QSqlQuery q = storage::runQuery(connection,
        QStringLiteral("UPDATE Memoria SET CircuitoJPG = ?, CircuitoGIF = ?, Recuadro = ? WHERE idInstalacion = ?"),
        {bitmap, gif, frame ? 1 : 0, key});
    if (q.numRowsAffected() != 1)
        throw errors::AppError(errors::kDatabaseError,
            QStringLiteral("La instalación %1 no tiene memoria técnica guardada: guarde antes la instalación.")
                .arg(key));
}

std::optional<QByteArray> storedSchematicPicture(storage::Connection& connection, qint32 key)
{
    QSqlQuery q = storage::runQuery(
        connection, QStringLiteral("SELECT CircuitoJPG FROM Memoria WHERE idInstalacion = ?"), {key});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toByteArray();
}

bool storedTitleBlock(storage::Connection& connection, qint32 key)
{
    QSqlQuery q
        = storage::runQuery(connection, QStringLiteral("SELECT Recuadro FROM Memoria WHERE idInstalacion = ?"), {key});
    return q.next() && !q.value(0).isNull() && q.value(0).toInt() == 1;
}

void removeSchematicPicture(storage::Connection& connection, qint32 key)
{
    storage::runQuery(
        connection, QStringLiteral("UPDATE Memoria SET CircuitoJPG = NULL WHERE idInstalacion = ?"), {key});
}

namespace Foto {

QByteArray PutImageInField(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se puede leer el fichero \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    // A null array would be stored as no value at all.
    if (bytes.isNull())
        bytes = QByteArray("", 0);
    return bytes;
}

QImage GetImageFromField(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace Foto

} // namespace schematic
