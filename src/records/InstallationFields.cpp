#include "InstallationFields.h"

namespace records {

namespace {

using F = KeyFilter;
using C = FieldCheck;
using P = FieldPlace;

std::vector<FieldSpec> build()
{
    auto t = [](const char* s) { return QString::fromUtf8(s); };
    return {
        // Titular
        {1, t("Nombre/Razón Social"), t("NombreTitular"), 100, F::Any, C::None, P::Holder},
        {2, t("1º Apellido"), t("Apellido1"), 40, F::Any, C::None, P::Holder},
        {3, t("2º Apellido"), t("Apellido2"), 40, F::Any, C::None, P::Holder},
        {4, t("Domicilio"), t("Domicilio"), 30, F::Any, C::None, P::Holder},
        {40, t("Portal"), t("PortalTit"), 4, F::Any, C::None, P::Holder},
        {5, t("Teléfono"), t("Telefono"), 9, F::Digits, C::Telephone, P::Holder},
        {9, t("C.P."), t("CPTitular"), 5, F::Digits, C::Postcode, P::Holder},
        {6, t("NIF / CIF"), t("Nif"), 9, F::DigitsAndCapitals, C::Nif, P::Holder},
        {10, t("Representante"), t("Representante"), 50, F::Any, C::None, P::Holder},
        {11, t("NIF(sin letra)"), t("dni"), 8, F::Digits, C::Nif, P::Holder},
        // Instalador
        {39, t("Modalidad"), t("Modalidad"), 10, F::Any, C::None, P::Installer},
        // Características de la Instalación
        {20, t("C.P."), t("CPInstalacion"), 5, F::Digits, C::Postcode, P::Installation},
        {12, t("Emplazamiento"), t("Emplazamiento"), 30, F::Any, C::None, P::Installation},
        {13, t("Portal"), t("Portal"), 4, F::Any, C::None, P::Installation},
        {14, t("Bis"), t("Bis"), 2, F::Any, C::None, P::Installation},
        {15, t("Escalera"), t("Escalera"), 3, F::Any, C::None, P::Installation},
        {16, t("Piso"), t("Piso"), 4, F::Any, C::None, P::Installation},
        {17, t("Puerta"), t("Puerta"), 3, F::Any, C::None, P::Installation},
        {21, QString(), t("Descripcion"), 100, F::Any, C::None, P::Installation},
        {22, t("Superficie"), t("Superficie"), 5, F::Digits, C::None, P::Installation},
        {23, QString(), t("Tension"), 3, F::Digits, C::None, P::Installation},
        // Certific.Instalación
        {25, t("Potencia Prevista (W)"), t("SumNormal"), 7, F::Digits, C::None, P::Certificate},
        {26, t("Suministro Complementario (W)"), t("SumComp"), 7, F::Digits, C::None, P::Certificate},
        {27, t("Descripción"), t("DescSum"), 50, F::Any, C::None, P::Certificate},
        // Lines 1 to 3 of a complete building: descriptions and installed power (kW).
        {28, t("Línea 1"), t("Desc1"), 50, F::Any, C::None, P::Building},
        {29, t("Línea 2"), t("Desc2"), 50, F::Any, C::None, P::Building},
        {31, QString(), t("Desc4"), 50, F::Any, C::None, P::Building},
        {30, t("Línea 3"), t("Desc3"), 50, F::Any, C::None, P::Building},
        {32, QString(), t("Desc5"), 50, F::Any, C::None, P::Building},
        {33, t("Potencia instalada (Kw)"), t("Pot1"), 10, F::DigitsAndComma, C::Decimal, P::Building},
        {34, t("Potencia instalada (Kw)"), t("Pot2"), 10, F::DigitsAndComma, C::Decimal, P::Building},
        {35, t("Potencia instalada (Kw)"), t("Pot3"), 10, F::DigitsAndComma, C::Decimal, P::Building},
        {36, t("Resistencia de la Tierra de protección (Ω)"), t("Resistencia"), 6, F::DigitsAndComma, C::Decimal,
            P::Certificate},
        // Holders that lists fill.
        {8, QString(), t("Municipio"), 50}, {7, QString(), t("Localidad"), 50},
        {19, QString(), t("MunicipioInstalacion"), 50}, {18, QString(), t("LocalidadInstalacion"), 50},
        {24, QString(), t("EmpresaSuministradora"), 75}, {37, QString(), t("LugarCertificado"), 50},
        {41, QString(), t("CODPROVTIT"), 0}, {42, QString(), t("CODPROVINS"), 0}, {43, QString(), t("CODMUNITIT"), 0},
        {44, QString(), t("CODLOCALTIT"), 0}, {45, QString(), t("CODMUNIINS"), 0}, {46, QString(), t("CODLOCALINS"), 0},
        {47, QString(), QString(), 0}, // code of the holder's chosen street
        {48, QString(), QString(), 0}, // code of the installation's chosen street
    };
}

} // namespace

const std::vector<FieldSpec>& installationFields()
{
    static const std::vector<FieldSpec> fields = build();
    return fields;
}

const FieldSpec* findField(int index)
{
    for (const FieldSpec& f : installationFields())
        if (f.index == index)
            return &f;
    return nullptr;
}

} // namespace records
