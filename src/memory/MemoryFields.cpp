#include "memory/MemoryFields.h"

#include <array>

namespace memory {

namespace {

using F = common::KeyFilter;
using K = MemoryFieldKind;

// What each field holds and its unit.
struct Caption {
    MemoryField field;
    const char* label;
    const char* unit;
};
using M = MemoryField;
const Caption kCaptions[] = {
    {M::Voltage, "Tensión", "V"},
    {M::ForecastPower, "Potencia prevista", "W"},
    {M::Reason, "Memoria por", ""},
    {M::ConnectionPoint, "Punto de conexión", ""},
    {M::AcometidaType, "Tipo de acometida", ""},
    {M::AcometidaSection, "Sección de la acometida", "mm²"},
    {M::AcometidaMaterial, "Material de la acometida", ""},
    {M::ProtectionBoxType, "Tipo de C.G.P. o C.C. de seguridad", ""},
    {M::FuseBaseCurrent, "Intensidad Base Fusibles", "A"},
    {M::FuseCartridgeCurrent, "Intensidad Cartucho Fusibles", "A"},
    {M::FeederType, "Tipo de línea general de alimentación o derivación individual", ""},
    {M::FeederSection, "Sección de la línea general de alimentación o derivación individual", "mm²"},
    {M::FeederMaterial, "Material de la línea general de alimentación o derivación individual", ""},
    {M::MeteringType, "Tipo de módulo de medida", ""},
    {M::MeteringLocation, "Situación del módulo de medida", ""},
    {M::GeneralSwitch, "Int. Gral. Automático", "A"},
    {M::BreakingCapacity, "Icc", "kA"},
    {M::ResidualCurrentSwitch, "Int Diferencial", "A"},
    {M::Sensitivity, "Sensibilidad", "mA"},
    {M::EarthingType, "Tipo de puesta a tierra", ""},
    {M::Electrodes, "Electrodos", ""},
    {M::EarthLinkSection, "Línea Enlace", "mm² Cu"},
    {M::MainEarthSection, "Línea Principal", "mm² Cu"},
    {M::DeliveryLocality, "Localidad de entrega de documentación", ""},
    {M::Budget, "Presupuesto Total", "€"},
    {M::Dwellings1, "Nº de viviendas, línea 1", ""},
    {M::Surface1, "Superficie por vivienda, línea 1", "m²"},
    {M::Demand1, "Demanda máxima por vivienda, línea 1", "W"},
    {M::Dwellings2, "Nº de viviendas, línea 2", ""},
    {M::Surface2, "Superficie por vivienda, línea 2", "m²"},
    {M::Demand2, "Demanda máxima por vivienda, línea 2", "W"},
    {M::DwellingsTotal, "Total viviendas", "W"},
    {M::Lifts, "Ascensores", "W"},
    {M::StaircaseLighting, "Alumbrado de escaleras", "W"},
    {M::OtherServices, "Otros servicios", "W"},
    {M::ServicesTotal, "Total Servicios Generales", "W"},
    {M::ShopsSurface, "Superficie útil de locales y oficinas", "m²"},
    {M::ShopsSpecificPower, "Potencia específica de locales y oficinas", "W/m²"},
    {M::ShopsTotal, "Total Locales y Oficinas", "W"},
    {M::BuildingTotal, "Total cargas del edificio de viviendas", "W"},
    {M::Offices, "Nº de oficinas", ""},
    {M::OfficesSurface, "Superficie total de oficinas", "m²"},
    {M::OfficesDemand, "Demanda máxima de las oficinas", "W"},
    {M::Establishments, "Nº de establecimientos industriales", ""},
    {M::EstablishmentsSurface, "Superficie total de los establecimientos", "m²"},
    {M::EstablishmentsDemand, "Demanda máxima de los establecimientos", "W"},
    {M::OfficeLifts, "Ascensores del edificio de oficinas", "W"},
    {M::OfficeStaircaseLighting, "Alumbrado de escaleras del edificio de oficinas", "W"},
    {M::OfficeOtherServices, "Otros servicios del edificio de oficinas", "W"},
    {M::OtherLoadDescription, "Otras cargas", ""},
    {M::OtherLoadPower, "Potencia de otras cargas", "W"},
    {M::OfficeBuildingTotal, "Total cargas del edificio de oficinas o industrial", "W"},
    {M::FinalInstallations, "Nº de instalaciones individuales finales", ""},
    {M::AcometidaCurrent, "Intensidad de la acometida", "A"},
    {M::FeederCurrent, "Intensidad de la línea general de alimentación", "A"},
    {M::AcometidaConductors, "Nº de conductores de la acometida", ""},
    {M::FeederConductors, "Nº de conductores de la línea general de alimentación", ""},
    {M::AcometidaRowSection, "Sección de cálculo de la acometida", "mm²"},
    {M::FeederRowSection, "Sección de cálculo de la línea general de alimentación", "mm²"},
    {M::AcometidaInsulation, "Tensión de aislamiento de la acometida", "V"},
    {M::FeederInsulation, "Tensión de aislamiento de la línea general de alimentación", "V"},
    {M::AcometidaMethod, "Método de instalación de la acometida", ""},
    {M::FeederMethod, "Método de instalación de la línea general de alimentación", ""},
    {M::AcometidaIma, "Intensidad máxima admisible de la acometida", "A"},
    {M::FeederIma, "Intensidad máxima admisible de la línea general de alimentación", "A"},
    {M::AcometidaPia, "C/C PIA de la acometida", ""},
    {M::FeederPia, "C/C PIA de la línea general de alimentación", ""},
    {M::AcometidaLength, "Longitud de la acometida", "m"},
    {M::FeederLength, "Longitud de la línea general de alimentación", "m"},
    {M::AcometidaDrop, "Caída de tensión de la acometida", "%"},
    {M::FeederDrop, "Caída de tensión de la línea general de alimentación", "%"},
    {M::MethodD, "Método de instalación D", ""},
    {M::MethodE, "Método de instalación E", ""},
    {M::MethodF, "Método de instalación F", ""},
    {M::AcometidaPhases, "Fases de la acometida", ""},
    {M::FeederPhases, "Fases de la línea general de alimentación", ""},
    {M::CosAcometida, "Coseno de la acometida", ""},
    {M::CosFeeder, "Coseno de la línea general de alimentación", ""},
    {M::CosLighting, "Coseno de los circuitos de alumbrado", ""},
    {M::CosPower, "Coseno de los circuitos de fuerza", ""},
    {M::CosBranches, "Coseno de las derivaciones individuales", ""},
    {M::CircuitPicture, "Circuito del esquema", ""},
    {M::AcometidaDropVolts, "Caída de tensión de la acometida", "V"},
    {M::FeederDropVolts, "Caída de tensión de la línea general de alimentación", "V"},
    {M::OtherReason, "Otra razón de la memoria", ""},
    {M::OtherEarthing, "Otro tipo de puesta a tierra", ""},
    {M::OtherConnectionPoint, "Otro punto de conexión", ""},
    {M::OtherFeederType, "Otro tipo de línea general de alimentación", ""},
    {M::OtherAcometidaType, "Otro tipo de acometida", ""},
};

std::array<MemoryFieldSpec, kMemoryFieldCount> build()
{
    std::array<MemoryFieldSpec, kMemoryFieldCount> all{};
    for (int i = 0; i < kMemoryFieldCount; ++i)
        all[std::size_t(i)] = {i, 0, F::Any, K::Typed, {}, {}};
    auto set = [&](std::initializer_list<int> indexes, int limit, F filter, K kind) {
        for (int i : indexes)
            all[std::size_t(i)] = {i, limit, filter, kind, {}, {}};
    };
    // Tab I: general characteristics of the installation.
    set({1, 2}, 10, F::Any, K::Hidden); // voltage and forecast power of the certificate
    set({3, 4, 5}, 0, F::Any, K::Mirror);
    set({6, 12}, 10, F::Any, K::Typed);
    set({7, 13}, 15, F::Any, K::Mirror);
    set({8}, 20, F::Any, K::Typed);
    set({9, 10}, 3, F::Digits, K::Typed);
    set({11}, 12, F::Any, K::Mirror);
    set({14, 15}, 25, F::Any, K::Typed);
    set({16}, 4, F::Digits, K::Typed);
    set({17}, 2, F::Any, K::Typed);
    set({18, 19, 21}, 8, F::Any, K::Typed);
    set({20}, 10, F::Any, K::Mirror);
    set({22, 23}, 3, F::Digits, K::Typed);
    set({85}, 30, F::Any, K::Typed);
    set({86}, 12, F::Any, K::Typed);
    set({87, 88, 89}, 10, F::Any, K::Typed);
    // Tab II: the load forecast and the memory's own data.
    set({24}, 0, F::Any, K::Hidden); // delivery locality of the certificate
    set({25}, 7, F::Money, K::Typed); // the budget in euros, with its cents
    set({26, 29, 41, 44}, 3, F::Digits, K::Typed);
    set({27, 30, 42, 45, 53}, 4, F::Digits, K::Typed);
    set({28, 31}, 10, F::Digits, K::Picked);
    set({33, 34, 48}, 5, F::Digits, K::Typed);
    set({35, 37, 47, 49, 51}, 6, F::Digits, K::Typed);
    set({38}, 4, F::Digits, K::Typed);
    set({32}, 0, F::DigitsAndComma, K::Calculated);
    set({36}, 8, F::DigitsAndComma, K::Calculated);
    set({39, 40}, 10, F::DigitsAndComma, K::Calculated);
    set({43, 46}, 8, F::Digits, K::Calculated);
    set({50}, 50, F::Any, K::Typed);
    set({52}, 10, F::Any, K::Calculated);
    set({82}, 0, F::Any, K::Hidden); // the schematic's circuit picture
    // Tab III: the acometida and the feeder line, and the power factors.
    set({54, 55, 70, 71}, 10, F::Any, K::Calculated);
    set({83, 84}, 10, F::Any, K::Hidden); // the drops in volts
    set({56, 57}, 10, F::Any, K::Typed);
    set({58, 59}, 10, F::Any, K::Mirror);
    set({60, 61}, 8, F::Any, K::Typed);
    set({62, 63}, 1, F::Any, K::Picked);
    set({64, 65, 66, 67, 68, 69}, 4, F::Digits, K::Typed);
    set({72, 73, 74}, 75, F::Any, K::Typed);
    set({75, 76}, 0, F::Any, K::Mirror);
    set({77, 78, 79, 80}, 5, F::DigitsAndComma, K::Typed);
    set({81}, 5, F::Any, K::Typed);
    for (const Caption& c : kCaptions) {
        MemoryFieldSpec& def = all[std::size_t(indexOf(c.field))];
        def.label = QString::fromUtf8(c.label);
        def.unit = QString::fromUtf8(c.unit);
    }
    return all;
}

} // namespace

const MemoryFieldSpec& memoryField(int index)
{
    static const auto all = build();
    return all.at(std::size_t(index));
}

const MemoryFieldSpec& memoryField(MemoryField field)
{
    return memoryField(indexOf(field));
}

} // namespace memory
