#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace records {

// One line of the installations included in a complete building, as the check sees it.
struct BuildingLineInput {
    bool hasDescription = false;
    QString power; // the power cell, lines 4 to 6
    bool hasVoltage = false;
    QString useType;
};

// One line of dwellings of the load forecast: its electrification grade and its number
// of dwellings, unit surface and maximum demand per dwelling.
struct DwellingGradeInput {
    bool gradeChosen = false;
    QString dwellings, surface, demand;
};

// What the data check before every save reads of the installation window.
struct DataCheckInput {
    bool holderProvince = false, holderMunicipality = false, holderLocality = false;
    QString holderPostcode, holderTelephone;
    bool siteProvince = false, siteMunicipality = false, siteLocality = false;
    QString sitePostcode;
    QString otherVoltage;
    std::array<BuildingLineInput, 3> gridLines; // lines 4 to 6
    bool supplyCompany = false;
    QString representative, representativeNif;
    std::array<DwellingGradeInput, 2> gradeLines; // the load forecast's two grade lines
    std::array<BuildingLineInput, 3> fieldLines; // lines 1 to 3
    QStringList circuitProblems; // checks 19 to 22, from the circuit tables
    bool useChosen = false;
    QString useDescription;
};

struct DataCheckResult {
    QStringList problems; // in order, without their numbers
    bool clearRepresentativeNif = false;
    bool ok() const { return problems.isEmpty(); }
    // The heading and the numbered problems, one per line.
    QString message() const;
};

DataCheckResult checkInstallationData(const DataCheckInput& input);

inline constexpr auto kDataCheckTitle = "Errores en entrada de datos";

} // namespace records
