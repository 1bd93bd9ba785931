#pragma once

#include "Drawing.h"

#include <QByteArray>
#include <QString>

namespace storage {
class Connection;
}

// Storing an installation's schematic: the drawing file, its two pictures and the same
// pictures in the installation's Memoria row, all of it or none of it.
namespace schematic {

// The two pictures of a drawing, painted once.
struct SchematicPictures {
    QByteArray bitmap; // BMP
    QByteArray gif;
};
SchematicPictures paintPictures(const Drawing& drawing);

// Stores the schematic of installation `key`: its drawing layer as the ".cad" file (the other
// layers, such as the undo copy, are the editor's), the pictures painted once from it as the
// ".bmp" and ".gif" files, the same bytes in the Memoria row (CircuitoJPG, CircuitoGIF) and
// the title-block flag.
//
// Order, so that the files and the row never disagree:
//  1. what an earlier save left unfinished is settled first (settlePendingSchematic);
//  2. the three files are written whole under names of their own beside the real ones
//     ("00000042.cad.pendiente" ...), each flushed to the disk and complete or absent;
//  3. the pictures go to the Memoria row in one transaction, which commits;
//  4. the pending files are renamed over the real ones: the drawing, the GIF, the BMP last.
// A failure up to the commit removes the pending files and leaves the old files and the old
// row exactly as they were. After the commit the row holds the new pictures and the pending
// files are the rest of the save: a process stopped before the renames ended (or a rename
// that failed) leaves them, and the next save or "Editar" of the installation finishes them
// before anything else, because the pending BMP is then the one the row holds.
//
// Throws errors::AppError: kFileError naming the file, or the database's error.
void saveSchematic(storage::Connection& connection, const QString& applicationFolder, qint32 key,
    const Drawing& drawing, bool frame);

// Finishes or undoes what a save of installation `key` left in "Circuitos" when it was
// stopped. Pending files whose BMP (and GIF, when still pending) is what the Memoria row
// holds belong to a committed save: they are moved into place. Any others belong to a save
// that never committed and are removed, with the temporary files of their writes. Nothing to
// settle does nothing. Throws errors::AppError
// (kFileError) when a file cannot be moved or removed.
void settlePendingSchematic(storage::Connection& connection, const QString& applicationFolder, qint32 key);

// The pending name of one of the schematic's files.
QString pendingName(const QString& path);

} // namespace schematic
