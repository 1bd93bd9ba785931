#pragma once

#include "Drawing.h"
#include "Symbols.h"

#include <QString>
#include <QStringList>

namespace storage {
class Connection;
}

// The title block of a schematic: a double frame round the window with the installation's
// address, its installer and card number, and the date.
namespace schematic {

struct TitleBlockData {
    QString address; // street, portal, bis, staircase, floor, door - locality (municipality)
    QString installer; // the installer's name; empty when none
    QString cardNumber; // the installer's card; empty when none
    QString date; // dd-mm-yyyy; empty when none
};

// From the stored installation and its installer. Throws errors::AppError.
TitleBlockData titleBlockData(storage::Connection& connection, qint32 key);

// Draws it on the surface's current window: a group named "Recuadro" with the frames and
// lines, and four texts outside it ("Instalacion", "Instalador", "Fecha", "Carnet") in font
// entry 4, or a smaller entry when a text would run out of its cell. Returns the group.
// Failures reach the caller.
int drawTitleBlock(Drawing& surface, const FontTable& fonts, const TitleBlockData& data);

// The names of the title block's shapes.
const QStringList& titleBlockNames();

// Selects everything and deletes every selected shape that carries one of those names.
void removeTitleBlock(Drawing& surface);

} // namespace schematic
