/*
 * Ties column names to the texts of the nested record, so that code can loop over columns instead
 * of naming each member. Three small templates turn pointers to members into plain functions of
 * one signature, and build() pairs each with a name and a writing rule. The table is built once
 * and shared read-only; findTextColumn scans that same table.
 */
#include "InstallationColumns.h"

namespace records {

namespace {

using I = Installation;

// The member at a path of the record, as a plain function.
template <auto Part, auto Member> QString& at(Installation& i)
{
    // Part picks the nested struct and Member the text inside it: at<&I::holder, &I::Holder::name>
    // returns i.holder.name. Both are template arguments, so each pairing is a function of its own
    // whose address fits TextColumn::member.
    return (i.*Part).*Member;
}
template <auto Member> QString& top(Installation& i)
{
    return i.*Member;
}
template <std::size_t Line, auto Member> QString& line(Installation& i)
{
    // Line counts from 0, so line<1, ...> is the second building line; it must stay below 3, the
    // size of the array.
    return i.buildingLines[Line].*Member;
}

std::vector<TextColumn> build()
{
    using R = ColumnRule;
    using B = I::BuildingLine;
    // An entry that names no rule is written in upper case, so a code or a text kept as typed has
    // to state its rule.
    auto c = [](const char* name, QString& (*member)(Installation&), R rule = R::Upper) {
        return TextColumn{QString::fromLatin1(name), member, rule};
    };
    return {
        c("NombreTitular", at<&I::holder, &I::Holder::name>),
        c("Apellido1", at<&I::holder, &I::Holder::surname1>),
        c("Apellido2", at<&I::holder, &I::Holder::surname2>),
        c("Domicilio", at<&I::holder, &I::Holder::street>),
        c("PortalTit", at<&I::holder, &I::Holder::streetNumber>),
        c("Telefono", at<&I::holder, &I::Holder::telephone>),
        c("Nif", at<&I::holder, &I::Holder::nif>, R::AsTyped),
        c("Territorio", at<&I::holder, &I::Holder::province>, R::AsTyped),
        c("Municipio", at<&I::holder, &I::Holder::municipality>),
        c("Localidad", at<&I::holder, &I::Holder::locality>),
        c("CPTitular", at<&I::holder, &I::Holder::postcode>),
        c("CODPROVTIT", at<&I::holder, &I::Holder::provinceCode>, R::Code),
        c("CODMUNITIT", at<&I::holder, &I::Holder::municipalityCode>, R::Code),
        c("CODLOCALTIT", at<&I::holder, &I::Holder::localityCode>, R::Code),
        c("Representante", at<&I::representative, &I::Representative::name>),
        c("dni", at<&I::representative, &I::Representative::nif>, R::AsTyped),
        c("TerritorioInstalacion", at<&I::site, &I::Site::province>, R::AsTyped),
        c("MunicipioInstalacion", at<&I::site, &I::Site::municipality>),
        c("LocalidadInstalacion", at<&I::site, &I::Site::locality>),
        c("CODPROVINS", at<&I::site, &I::Site::provinceCode>, R::Code),
        c("CODMUNIINS", at<&I::site, &I::Site::municipalityCode>, R::Code),
        c("CODLOCALINS", at<&I::site, &I::Site::localityCode>, R::Code),
        c("Emplazamiento", at<&I::site, &I::Site::street>),
        c("Portal", at<&I::site, &I::Site::portal>),
        c("Bis", at<&I::site, &I::Site::bis>),
        c("Escalera", at<&I::site, &I::Site::staircase>),
        c("Piso", at<&I::site, &I::Site::floor>),
        c("Puerta", at<&I::site, &I::Site::door>),
        c("CPInstalacion", at<&I::site, &I::Site::postcode>),
        c("Modalidad", at<&I::installer, &I::Installer::modality>),
        c("Descripcion", top<&I::useDescription>),
        c("Superficie", top<&I::surface>),
        c("EmpresaSuministradora", at<&I::supply, &I::Supply::companyName>),
        c("SumNormal", at<&I::supply, &I::Supply::forecastPower>),
        c("SumComp", at<&I::supply, &I::Supply::complementaryPower>),
        c("DescSum", at<&I::supply, &I::Supply::complementaryDescription>),
        c("Desc1", line<0, &B::description>),
        c("Desc2", line<1, &B::description>),
        c("Desc3", line<2, &B::description>),
        c("Desc4", line<1, &B::description2>),
        c("Desc5", line<2, &B::description2>),
        c("Pot1", line<0, &B::power>),
        c("Pot2", line<1, &B::power>),
        c("Pot3", line<2, &B::power>),
        c("Resistencia", at<&I::certificate, &I::Certificate::earthResistance>),
        c("LugarCertificado", at<&I::certificate, &I::Certificate::deliveryLocality>),
        c("Observaciones", at<&I::certificate, &I::Certificate::remarks>, R::AsTyped),
    };
}

} // namespace

const std::vector<TextColumn>& textColumns()
{
    // Built at the first call and unchanged afterwards, so references and the pointers
    // findTextColumn hands out stay valid while the program runs.
    static const std::vector<TextColumn> columns = build();
    return columns;
}

const TextColumn* findTextColumn(const QString& name)
{
    for (const TextColumn& c : textColumns())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    // Columns outside the table, such as Tension or CUPS, end here, so a caller must test for null
    // before using the result.
    return nullptr;
}

} // namespace records
