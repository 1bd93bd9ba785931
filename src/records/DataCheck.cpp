#include "DataCheck.h"

#include "common/IdentityCodes.h"
#include "common/NumberText.h"

namespace records {

namespace {

const QString kNeedsVoltage = QStringLiteral(
    "- Si introduce una Descripción en Instalaciones comprendidas para edificios completos debe seleccionar una "
    "Tensión.");
const QString kNeedsUse = QStringLiteral(
    "- Si introduce una Descripción en Instalaciones comprendidas para edificios completos debe seleccionar un Tipo "
    "de Uso.");

void lineNeeds(const BuildingLineInput& line, QStringList& problems)
{
    if (!line.hasVoltage)
        problems << kNeedsVoltage;
    if (line.useType.isEmpty())
        problems << kNeedsUse;
}

} // namespace

QString DataCheckResult::message() const
{
    QString text = QStringLiteral(
        "Para que la teletramitación con la Web del Departamento de Industria sea correcta, se han de cumplimentar "
        "los siguientes datos incorrectos:");
    for (qsizetype i = 0; i < problems.size(); ++i)
        text += QStringLiteral("\r\n") + QString::number(i + 1) + problems[i];
    return text;
}

DataCheckResult checkInstallationData(const DataCheckInput& in)
{
    DataCheckResult r;
    QStringList& p = r.problems;
    if (!in.holderProvince)
        p << QStringLiteral("- Seleccione el Territorio o Provincia del Titular de la Instalación");
    if (!in.holderMunicipality)
        p << QStringLiteral("- Seleccione el Municipio del Titular de la Instalación");
    if (!in.holderLocality)
        p << QStringLiteral("- Seleccione la Localidad del Titular de la Instalación");
    if (in.holderPostcode.isEmpty())
        p << QStringLiteral("- Debe introducir el Código Postal del Titular de la Instalación");
    if (in.holderTelephone.isEmpty())
        p << QStringLiteral("- Debe introducir el Teléfono del Titular de la Instalación");
    if (!in.siteProvince)
        p << QStringLiteral("- Seleccione el Territorio o Provincia de la Instalación");
    if (!in.siteMunicipality)
        p << QStringLiteral("- Seleccione el Municipio de la Instalación");
    if (!in.siteLocality)
        p << QStringLiteral("- Seleccione la Localidad de la Instalación");
    if (in.sitePostcode.isEmpty())
        p << QStringLiteral("- Debe introducir el Código Postal de la Instalación");
    if (!in.otherVoltage.isEmpty() && in.otherVoltage.size() < 3)
        p << QStringLiteral("- La tensión debe tener 3 dígitos.");
    for (const BuildingLineInput& line : in.gridLines) {
        if (line.power.isEmpty())
            continue;
        // The cell is only looked at, never changed.
        const double withComma = common::valueOf(line.power);
        const double plain = common::valueOf(line.power.section(u',', 0, 0));
        if (withComma != plain) {
            if (common::formatNumber(withComma, QStringLiteral("0.##")).size() > 6)
                p << QStringLiteral("- Lo máximo que puede introducir son cinco dígitos y una coma en la Potencia de "
                                    "la Descripción de la Instalación ");
        } else if (line.power.size() > 5) {
            p << QStringLiteral("- La Potencia de la Descripción de la Instalación debe ser inferior a 99999.");
        }
        lineNeeds(line, p);
    }
    if (!in.supplyCompany)
        p << QStringLiteral("- Debe seleccionar una Empresa Suministradora de la lista.");
    if (!in.representative.isEmpty() && common::valueOf(in.representativeNif) == 0) {
        p << QStringLiteral("- Si introduce Nombre de Representante, es obligatorio su NIF.");
        r.clearRepresentativeNif = true;
    }
    for (const memory::DwellingGradeInput& line : in.gradeLines)
        if (line.gradeChosen && (line.dwellings.isEmpty() || line.surface.isEmpty() || line.demand.isEmpty()))
            p << QStringLiteral("- Si selecciona un Grado de Electrificación, debe completar el Número de Viviendas, "
                                "la Superficie y la Potencia Máxima.");
    for (const BuildingLineInput& line : in.fieldLines)
        if (line.hasDescription)
            lineNeeds(line, p);
    p << in.circuitProblems;
    if (!in.useChosen && in.useDescription.isEmpty())
        p << QStringLiteral(
            "- Debe introducir el uso de la instalación, en el recuadro a la derecha de la lista de usos.");
    return r;
}

QStringList identityProblems(const QString& holderNif, const QString& representativeDigits, const QString& cups)
{
    namespace id = common::identity;
    QStringList problems;
    const auto add = [&](const id::CodeCheck& check, const char* what) {
        if (!check.ok())
            problems << QStringLiteral("- ") + id::problemText(check, QString::fromUtf8(what));
    };
    add(id::checkTaxCode(holderNif), "El NIF/CIF del titular");
    add(id::checkNifDigits(representativeDigits), "El NIF del representante");
    add(id::checkCups(cups), "El CUPS");
    return problems;
}

QString identityWarning(const QStringList& problems, bool stored)
{
    return QStringLiteral("La tramitación con la Web del Departamento de Industria no admitirá estos datos:")
        + QStringLiteral("\r\n") + problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")
        + (stored ? QStringLiteral("La instalación se ha guardado; corríjalos antes de tramitarla.")
                  : QStringLiteral("Corríjalos antes de tramitar la instalación."));
}

} // namespace records
