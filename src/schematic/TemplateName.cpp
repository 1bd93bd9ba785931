/*
 * Turns a typed template name into a plain file name ending in the template extension, or into a
 * refusal text in Spanish. The checks run in order and the first one that fails gives the reason,
 * so exactly one of the two fields of the result is filled.
 */
#include "TemplateName.h"

#include <QRegularExpression>

namespace schematic {

TemplateName templateFileName(const QString& typed)
{
    // Blanks at both ends go before any check, so a name of only blanks counts as empty.
    const QString name = typed.trimmed();
    auto refused = [&](const QString& why) {
        return TemplateName{QString(),
            QStringLiteral("El nombre \"%1\" no sirve para una plantilla: %2. Escriba sólo el nombre del fichero, "
                           "sin carpetas.")
                .arg(name, why)};
    };
    if (name.isEmpty())
        return refused(QStringLiteral("está vacío"));
    if (name.contains(u'/') || name.contains(u'\\'))
        return refused(QStringLiteral("contiene una barra de carpeta"));
    if (name.contains(QLatin1String("..")))
        return refused(QStringLiteral("contiene \"..\""));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return refused(QStringLiteral("empieza por una unidad de disco"));
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"|?*").contains(c))
            return refused(QStringLiteral("contiene el carácter no admitido «%1»")
                               .arg(c.unicode() < 0x20 ? QStringLiteral("control") : QString(c)));
    }
    if (name.endsWith(u'.'))
        return refused(QStringLiteral("termina en punto"));
    // A reserved name is refused with an extension too: "con.cad" matches, while "console" passes
    // because a dot or the end must follow the reserved part.
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"), QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        return refused(QStringLiteral("es un nombre reservado del sistema"));
    const bool hasExtension = name.endsWith(QLatin1String(".cad")) || name.endsWith(QLatin1String(".CAD"));
    return TemplateName{hasExtension ? name : name + QStringLiteral(".cad"), QString()};
}

} // namespace schematic
