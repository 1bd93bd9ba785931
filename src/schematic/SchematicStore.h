#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace storage {
class Connection;
}

// Where an installation's schematic lives: the drawing file and its two pictures in the
// application folder's "Circuitos" (the key padded to eight digits: 00000042.cad, .bmp,
// .gif), and the pictures again in the installation's Memoria row (CircuitoJPG holds the
// BMP bytes, CircuitoGIF the GIF bytes, Recuadro whether the title block was on).
namespace schematic {

QString circuitsFolder(const QString& applicationFolder);
QString templatesFolder(const QString& applicationFolder);

struct SchematicFiles {
    QString drawing; // .cad
    QString bitmap; // .bmp
    QString gif; // .gif
};
SchematicFiles schematicFiles(const QString& applicationFolder, qint32 key);

// Creates the "Circuitos" folder when missing. Throws errors::AppError (kFileError).
void makeCircuitsFolder(const QString& applicationFolder);

// Stores the two pictures' bytes and the title-block flag in the installation's Memoria
// row. An installation without a Memoria row is refused with errors::AppError, storing
// nothing. Storing the whole schematic, files included, is saveSchematic (SchematicSave.h).
void storeSchematicPictures(
    storage::Connection& connection, qint32 key, const QByteArray& bitmap, const QByteArray& gif, bool frame);

// The stored BMP bytes; nothing when the installation has no schematic (a null
// CircuitoJPG, or no Memoria row).
std::optional<QByteArray> storedSchematicPicture(storage::Connection& connection, qint32 key);

// Whether the title block was on at the last save; a null Recuadro is off.
bool storedTitleBlock(storage::Connection& connection, qint32 key);

// Takes the schematic out of the memory: CircuitoJPG becomes null; the GIF column, the
// flag and the picture files stay as they are.
void removeSchematicPicture(storage::Connection& connection, qint32 key);

// Pictures between files, fields and the screen.
namespace Foto {
// The whole file as bytes, for a picture field (a zero-length file gives an empty value).
// Throws errors::AppError (kFileError) when it cannot be read.
QByteArray PutImageInField(const QString& path);
// The picture of a field's bytes; a null image when they hold none.
QImage GetImageFromField(const QByteArray& bytes);
} // namespace Foto

} // namespace schematic
