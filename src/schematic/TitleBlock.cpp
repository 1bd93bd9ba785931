/*
 * Gathers the data of a schematic's title block from the stored records, draws the block along the
 * bottom of the drawing's window, and removes it again. Reading and drawing are separate steps
 * joined by a plain data struct, so the drawing part needs no database. Removal finds the shapes
 * by name alone, which ties it to the names given while drawing.
 */
#include "TitleBlock.h"

#include "records/InstallationStore.h"
#include "records/MasterData.h"
#include "storage/Connection.h"

#include <QDate>

namespace schematic {

TitleBlockData titleBlockData(storage::Connection& connection, qint32 key)
{
    TitleBlockData data;
    const std::optional<records::Installation> installation = records::loadInstallation(connection, key);
    if (!installation)
        return data;
    const auto& site = installation->site;
    data.address = site.street + u' ' + site.portal + u' ' + site.bis + u' ' + site.staircase + u' ' + site.floor + u' '
        + site.door + QStringLiteral(" - ") + site.locality + QStringLiteral(" (") + site.municipality + u')';
    // A stored date that is not a valid ISO date leaves the field empty; "2024-03-05" becomes
    // "05-03-2024".
    const QDate date = QDate::fromString(installation->certificate.date, Qt::ISODate);
    if (date.isValid())
        data.date = date.toString(QStringLiteral("dd-MM-yyyy"));
    if (installation->installer.key) {
        const std::optional<records::Person> person
            = records::loadPerson(connection, records::PersonKind::Installer, *installation->installer.key);
        // An installer key without a stored person leaves the name and the card empty, as having
        // no installer does.
        if (person) {
            data.installer = person->name;
            data.cardNumber = person->cardNumber;
        }
    }
    return data;
}

// Must hold each name that drawTitleBlock gives to a shape: one left out here would stay in the
// drawing after removeTitleBlock.
const QStringList& titleBlockNames()
{
    static const QStringList names{QStringLiteral("Carnet"), QStringLiteral("Recuadro"), QStringLiteral("Instalador"),
        QStringLiteral("Instalacion"), QStringLiteral("Fecha")};
    return names;
}

namespace {

// Font entry of the title block's texts ("Arial, 5, N").
constexpr int kTitleFontEntry = 4;

// A text of the block in font entry 4, or in the largest smaller entry that keeps it within
// the width of its cell: a long address must not run over the date beside it.
void text(
    Drawing& d, const FontTable& fonts, double x, double y, const QString& content, const char* name, double width)
{
    const int t = d.AddShape(kText);
    d.SetPoint(t, 0, x, y);
    d.SetTextAnchor(t, kAnchorStart);
    d.SetShapeText(t, content);
    d.SetShapeName(t, QString::fromLatin1(name));
    // The font is set before each measurement because the width depends on it. When not even entry
    // 0 fits, the text keeps entry 0 and runs past its cell.
    for (int entry = kTitleFontEntry; entry >= 0; --entry) {
        d.SetTextFont(t, fonts.handle(entry));
        if (d.box(t).width() <= width)
            break;
    }
}

} // namespace

int drawTitleBlock(Drawing& d, const FontTable& fonts, const TitleBlockData& data)
{
    const double x1 = d.WindowX1(), y1 = d.WindowY1(), x2 = d.WindowX2(), y2 = d.WindowY2();
    const int group = d.AddShape(kGroup);
    auto add = [&](int shape) { d.AddToGroup(group, shape); };
    auto rectangle = [&](double ax, double ay, double bx, double by) {
        const int r = d.AddShape(kRectangle);
        d.SetPoint(r, 0, ax, ay);
        d.SetPoint(r, 1, bx, by);
        add(r);
    };
    rectangle(x1, y1, x2, y2);
    rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    for (double y : {y2 - 20, y2 - 21, y2 - 10})
        add(d.AddLine(x1 + 1, y, x2 - 1, y));
    add(d.AddLine(x2 - 75, y2 - 20, x2 - 75, y2 - 1));
    // The cells: from the left frame to the line at x2 - 75, and from there to the right frame.
    const double left = (x2 - 75) - (x1 + 5) - 2;
    // Each text starts 5 inside its cell and stops 2 short of its end. This width is 67 whatever
    // the window; the left one grows with the window.
    const double right = (x2 - 1) - (x2 - 70) - 2;
    text(d, fonts, x1 + 5, y2 - 15, QStringLiteral("Instalación: ") + data.address, "Instalacion", left);
    text(d, fonts, x1 + 5, y2 - 5, QStringLiteral("Instalador: ") + data.installer, "Instalador", left);
    text(d, fonts, x2 - 70, y2 - 15, QStringLiteral("Fecha: ") + data.date, "Fecha", right);
    text(d, fonts, x2 - 70, y2 - 5, QStringLiteral("Nº Carnet: ") + data.cardNumber, "Carnet", right);
    d.SetShapeName(group, QStringLiteral("Recuadro"));
    return group;
}

void removeTitleBlock(Drawing& d)
{
    d.SelectAll();
    // A copy, since deleting shapes may alter the selection while the loop runs.
    const QList<int> selected = d.Selection();
    for (int n : selected) {
        // An earlier deletion in this loop may already have taken n away, so it is checked before
        // its name is read. Any other shape carrying one of the names is deleted as well.
        if (d.exists(n) && titleBlockNames().contains(d.ShapeName(n)))
            d.DeleteShape(n);
    }
}

} // namespace schematic
