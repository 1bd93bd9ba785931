#include "SchematicSave.h"

#include "DrawingExport.h"
#include "DrawingFile.h"
#include "SchematicStore.h"
#include "errors/AppError.h"
#include "storage/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace schematic {

namespace {

const QString kPendingSuffix = QStringLiteral(".pendiente");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A file complete under its name or not there at all: QSaveFile writes it aside, flushes it
// to the disk and only then gives it the name.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se ha podido escribir el fichero \"%1\": %2").arg(shown(path), file.errorString()));
}

// Replaces `to` with `from` in one step: there is no moment without a file under `to`.
void moveOver(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFileInfo(from).filesystemFilePath(), QFileInfo(to).filesystemFilePath(), error);
    if (error)
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se ha podido poner el fichero \"%1\" en lugar de \"%2\": %3")
                .arg(shown(from), shown(to), QString::fromLocal8Bit(error.message())));
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

std::optional<QByteArray> contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The installation's files in the order they are written and moved into place: the BMP,
// which the Memoria row's CircuitoJPG holds too, last, so that while any file of a committed
// save is still pending the pending BMP is there to prove the commit.
std::array<QString, 3> inOrder(const SchematicFiles& files)
{
    return {files.drawing, files.gif, files.bitmap};
}

// What a save of the installation may have left in "Circuitos": the pending files, and the
// temporary file of a pending file whose write was stopped (its name and six characters).
// A file of the user's named after the schematic's ("00000042.cad.copia") is not one of them.
QStringList leftovers(const QString& folder, const SchematicFiles& files)
{
    QStringList patterns;
    for (const QString& path : inOrder(files)) {
        const QString pending = QFileInfo(pendingName(path)).fileName();
        patterns << pending << pending + QStringLiteral(".??????");
    }
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

QString pendingName(const QString& path)
{
    return path + kPendingSuffix;
}

SchematicPictures paintPictures(const Drawing& drawing)
{
    const QImage picture = renderPicture(drawing);
    return {bitmapBytes(picture), gifBytes(picture)};
}

void settlePendingSchematic(storage::Connection& connection, const QString& applicationFolder, qint32 key)
{
    const QString folder = circuitsFolder(applicationFolder);
    const SchematicFiles files = schematicFiles(applicationFolder, key);
    if (leftovers(folder, files).isEmpty())
        return;

    const QString pendingBitmap = pendingName(files.bitmap);
    const QString pendingGif = pendingName(files.gif);
    bool committed = false;
    if (present(pendingBitmap)) {
        QSqlQuery row = storage::runQuery(connection,
            QStringLiteral("SELECT CircuitoJPG, CircuitoGIF FROM Memoria WHERE idInstalacion = ?"), {key});
        if (row.next() && !row.value(0).isNull()) {
            committed = contentsOf(pendingBitmap) == row.value(0).toByteArray()
                && (!present(pendingGif) || contentsOf(pendingGif) == row.value(1).toByteArray());
        }
    }
    if (committed) {
        for (const QString& path : inOrder(files)) {
            if (present(pendingName(path)))
                moveOver(pendingName(path), path);
        }
    }
    for (const QString& path : leftovers(folder, files)) {
        if (!QFile::remove(path) && present(path))
            throw errors::AppError(errors::kFileError,
                QStringLiteral("No se puede borrar el fichero \"%1\".").arg(shown(path)));
    }
}

void saveSchematic(storage::Connection& connection, const QString& applicationFolder, qint32 key,
    const Drawing& drawing, bool frame)
{
    makeCircuitsFolder(applicationFolder);
    settlePendingSchematic(connection, applicationFolder, key);

    // The drawing layer alone, painted once: the files and the row get the same bytes.
    DrawingContent content = drawing.content();
    std::erase_if(content.layers, [](const auto& layer) { return layer.first != kDrawingLayer; });
    Drawing stored;
    stored.replaceContent(std::move(content));
    const QByteArray drawingBytes = drawingFileBytes(stored.content());
    const SchematicPictures pictures = paintPictures(stored);

    const SchematicFiles files = schematicFiles(applicationFolder, key);
    const std::array<QString, 3> paths = inOrder(files);
    const std::array<const QByteArray*, 3> bytes = {&drawingBytes, &pictures.gif, &pictures.bitmap};
    try {
        for (size_t i = 0; i < paths.size(); ++i)
            writeWhole(pendingName(paths[i]), *bytes[i]);
        storage::Transaction transaction(connection);
        storeSchematicPictures(connection, key, pictures.bitmap, pictures.gif, frame);
        transaction.commit();
    } catch (...) {
        // Not committed: the old files and the old row stay, and nothing of this save.
        for (const QString& path : paths)
            QFile::remove(pendingName(path));
        throw;
    }
    // Committed: from here on the pending files are the installation's schematic; a failure
    // leaves them for the next save or "Editar" to move into place.
    for (const QString& path : paths)
        moveOver(pendingName(path), path);
}

} // namespace schematic
