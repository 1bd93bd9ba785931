#include "PreCheck.h"

#include "StoredRow.h"

#include "common/IdentityCodes.h"
#include "common/NumberText.h"
#include "errors/Guarded.h"
#include "storage/Connection.h"

#include <QSqlQuery>
#include <QVariant>

namespace filing {

namespace {

bool unchosen(const QString& text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

// "A" to "Z" only: lower-case and accented letters are not letters here.
bool isLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

PreCheck ComprobarParaXML(storage::Connection& connection, qint32 key)
{
    PreCheck result;
    bool first = true;
    const auto failWith = [&](const QString& message) {
        result.passed = false;
        if (!first)
            result.CheckMessages += QStringLiteral("\r\n");
        result.CheckMessages += message;
    };
    const auto fail = [&](const char* message) { failWith(QString::fromUtf8(message)); };
    // A code the department's service would refuse: its control named.
    const auto failCode = [&](const common::identity::CodeCheck& check, const char* what) {
        if (!check.ok())
            failWith(QStringLiteral("- ") + common::identity::problemText(check, QString::fromUtf8(what)));
    };
    errors::guarded({QStringLiteral("mdiBT"), QStringLiteral("ComprobarParaXML")}, [&](errors::Step& step) {
        step = 10;
        const StoredRow memory
            = readRow(connection, QStringLiteral("SELECT * FROM Memoria WHERE idInstalacion = ?"), {key});
        if (!memory.found()) {
            fail("- Para poder Tramitar un Boletín BT debe tener Memoria Técnica");
            return;
        }
        // From here on, the first message starts the text and the others follow a line break;
        // the offices' demand is the first rule that can fail.
        step = 20;
        if (common::valueOf(memory.text("demandaofici")) > 99999)
            fail("- La Demanda Máxima de Oficinas (Memoria Técnica II) no puede ser superior a 99999 para poder "
                 "tramitar telemáticamente este Boletín");
        first = false;
        if (common::valueOf(memory.text("demandaestab")) > 99999)
            fail("- La Demanda Máxima de Establecimientos Industriales (Memoria Técnica II) no puede ser superior a "
                 "99999 para poder tramitar telemáticamente este Boletín");

        step = 30;
        const StoredRow inst
            = readRow(connection, QStringLiteral("SELECT * FROM Instalaciones WHERE idInstalacion = ?"), {key});
        const qint64 installer = inst.text("Instalador").toLongLong();
        if (installer == 0) {
            fail("- Para poder realizar la tramitación telemática es OBLIGATORIO que se haya asignado un Instalador "
                 "AUTORIZADO a esta Instalación eléctrica.");
        } else {
            const StoredRow person = readRow(
                connection, QStringLiteral("SELECT Nif FROM Empleados WHERE idempleado = ?"), {qint32(installer)});
            if (person.text("Nif").isEmpty())
                fail("- Para poder realizar la tramitación telemática es OBLIGATORIO que el Instalador Autorizado "
                     "tenga NIF.");
            else
                failCode(common::identity::checkStoredNif(person.text("Nif")), "El NIF del Instalador Autorizado");
        }
        step = 40;
        if (inst.missing("CODPROVTIT") || inst.text("Territorio").isEmpty())
            fail("- Debe rellenar la Provincia del Titular de la Instalación.");
        if (unchosen(memory.text("MemoPor")))
            fail("- Debe seleccionar un Motivo de la Memoria.");

        step = 50;
        if (inst.missing("Nif")) {
            fail("- Debe incluir el NIF/CIF del Titular de la Instalación.");
        } else {
            // As it is filed: a personal NIF with its leading zeros.
            const QString nif = common::identity::paddedNif(inst.text("Nif"));
            const QString before = result.CheckMessages;
            if (nif.size() < 9)
                fail("- El NIF/CIF del Titular de la Instalación tiene menos de 9 caracteres.");
            // Positions that a short NIF lacks are not examined.
            const auto wrong = [&] { fail("- El NIF/CIF del Titular de la Instalación tiene un formato incorrecto."); };
            const bool company = !nif.isEmpty() && isLetter(nif[0]);
            const qsizetype lastChecked = company ? 7 : 8;
            for (qsizetype position = 2; position <= lastChecked && position <= nif.size(); ++position)
                if (isLetter(nif[position - 1]))
                    wrong();
            if (!company && !nif.isEmpty() && !isLetter(nif.back()))
                wrong();
            // Of the right form: its control letter or digit.
            if (result.CheckMessages == before)
                failCode(common::identity::checkTaxCode(nif), "El NIF/CIF del Titular de la Instalación");
        }
        step = 55;
        if (!inst.text("Representante").trimmed().isEmpty() && !inst.text("dni").isEmpty())
            failCode(common::identity::checkStoredNif(inst.text("dni")), "El NIF del Representante");
        failCode(common::identity::checkCups(inst.text("CUPS")), "El CUPS");

        step = 60;
        if (unchosen(memory.text("TipoLinea")))
            fail("- Debe seleccionar un Tipo de Linea General de Alimentación.");
        if (unchosen(memory.text("MaterialL")))
            fail("- Debe seleccionar un Material de la Línea General de Alimentación.");
        if (memory.text("MemoPor").left(2) != QLatin1String("NU"))
            fail("- Solo se pueden hacer tramitaciones telemáticas de instalaciones nuevas. (Memoria Técnica I.- "
                 "Memoria por)");
        if (!memory.text("Caida1").isEmpty() && memory.text("Tipo1").isEmpty())
            fail("- Debe seleccionar el Tipo de Circuito de la Acometida General.");
        if (!memory.text("Caida1").isEmpty() && memory.text("ima1").isEmpty())
            fail("- Debe introducir la Intensidad Máxima Admisible de la Acometida General.");
        if (memory.text("Caida2").isEmpty())
            fail("- Debe introducir los datos correspondientes a la Línea General de Alimentación. (Memoria "
                 "Técnica III)");
        if (!memory.text("Caida2").isEmpty() && memory.text("Tipo2").isEmpty())
            fail("- Debe seleccionar el Tipo de Circuito de la Línea General de Alimentación.(Memoria Técnica III)");
        if (!memory.text("Caida2").isEmpty() && memory.text("ima2").isEmpty())
            fail("- Debe introducir la Intensidad Máxima Admisible de la Línea General de Alimentación.(Memoria "
                 "Técnica III)");

        step = 70;
        QSqlQuery circuits = storage::runQuery(
            connection, QStringLiteral("SELECT 1 FROM CuadroResumen WHERE idInstalacion = ? AND C11 <> ''"), {key});
        if (!circuits.next())
            fail("- Debe cumplimentar al menos los datos de un Circuito. (Memoria Técnica III)");
    });
    return result;
}

} // namespace filing
