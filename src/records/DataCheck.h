#pragma once

#include "memory/MemoryStore.h"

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
    std::array<memory::DwellingGradeInput, 2> gradeLines; // the load forecast's two grade lines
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

// The identity codes of the installation window that the filing would refuse: the holder's
// NIF, NIE or CIF as typed, the representative's NIF digits (its letter is the program's)
// and the CUPS; one line each, naming the right control where the form is right. Empty
// texts are not checked here (the data check and the filing's check ask for what is missing).
QStringList identityProblems(const QString& holderNif, const QString& representativeDigits, const QString& cups);
// The warning Aceptar shows with them, after the save: they never keep it from storing.
QString identityWarning(const QStringList& problems, bool stored);
inline constexpr auto kIdentityTitle = "Revise los datos";

} // namespace records
