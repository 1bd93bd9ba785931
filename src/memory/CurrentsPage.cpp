/*
 * Builds a complete HTML page in one string and returns it as UTF-8. It holds two tables: the
 * first gives, for each installation method, the column number that applies to each arrangement,
 * and the second gives the current for each section under those column numbers. A reader goes from
 * the first to the second by that number, so both must use the same numbering. The figures are
 * fetched through admissibleCurrent while the page is built, not written in the markup.
 */
#include "CurrentsPage.h"

#include "Calculators.h"

#include <QString>
#include <QStringList>

namespace memory {

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

QByteArray admissibleCurrentsPage()
{
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang='es'>\n<head>\n<meta charset='utf-8'>\n"
        "<title>Intensidades máximas admisibles</title>\n<style>\n"
        "body { font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 13px; color: #222; margin: 2em; }\n"
        "h1 { font-size: 18px; } h2 { font-size: 15px; margin-top: 1.5em; }\n"
        "table { border-collapse: collapse; } th, td { border: 1px solid #999; padding: 3px 7px; }\n"
        "th { background: #e8eef6; } td.num { text-align: right; } td.none { text-align: center; color: #888; }\n"
        "</style>\n</head>\n<body>\n"
        "<h1>Intensidades máximas admisibles en servicio permanente (A), conductores de cobre</h1>\n"
        "<p>Temperatura ambiente de 40 °C en el aire. Reglamento electrotécnico para baja tensión, ITC-BT-19, "
        "tabla 1 (UNE 20460-5-523). Es la tabla con la que el programa calcula y ofrece la I.M.A. de los "
        "circuitos.</p>\n<h2>Métodos de instalación: columna de cada disposición</h2>\n<table>\n<tr><th>Método</th>");
    const QStringList arrangements = arrangementNames();
    // Arrangement names can hold line breaks, which become spaces in the heading. The replacement
    // works on a copy because the list is const.
    for (const QString& a : arrangements)
        page += QStringLiteral("<th>%1</th>").arg(escaped(QString(a).replace(u'\n', u' ')));
    page += QStringLiteral("</tr>\n");
    for (const MethodRow& m : installationMethods()) {
        page += QStringLiteral("<tr><td>%1</td>").arg(escaped(m.text));
        for (int column : m.columns)
            page += QStringLiteral("<td class='num'>%1</td>").arg(column);
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n<h2>Intensidad máxima admisible (A) por sección y columna</h2>\n<table>\n"
                           "<tr><th>Sección (mm²)</th>");
    // Columns are numbered from 1, unlike the table rows, which run from 0.
    for (int c = 1; c <= kTableColumns; ++c)
        page += QStringLiteral("<th>%1</th>").arg(c);
    page += QStringLiteral("</tr>\n");
    const QStringList sections = tableSections();
    for (int r = 0; r < kTableRows; ++r) {
        // The table row is first mapped to its place in the section list. QStringList::value gives
        // an empty text for a place outside the list instead of failing.
        const QString section = sections.value(sectionOfTableRow(r)).replace(u'.', u',');
        page += QStringLiteral("<tr><th>%1</th>").arg(escaped(section));
        for (int c = 1; c <= kTableColumns; ++c) {
            const double current = admissibleCurrent(r, c);
            // A current of 0 marks a combination without a value and is shown as a dash. Both
            // kinds of cell carry the row and column passed to admissibleCurrent as data
            // attributes.
            if (current == 0)
                page += QStringLiteral("<td class='none' data-fila='%1' data-columna='%2'>—</td>").arg(r).arg(c);
            else
                page += QStringLiteral("<td class='num' data-fila='%1' data-columna='%2'>%3</td>")
                            .arg(r)
                            .arg(c)
                            .arg(QString::number(current).replace(u'.', u','));
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral(
        "</table>\n<p>«—»: la norma no da valor para esa sección y disposición.</p>\n</body>\n</html>\n");
    return page.toUtf8();
}

} // namespace memory
