#pragma once

#include "Circuits.h"

#include <QString>

#include <array>
#include <optional>

namespace storage {
class Connection;
}

namespace memory {

// The technical memory of one installation as the memory tabs hold it.
struct MemoryRecord {
    // Field n of the memory tabs (txtMem n), 1 to 89; field 0 is never stored. Fields 1
    // to 84 live at the Memoria column of the same ordinal, 85 to 89 at ordinals 95 to 99.
    std::array<QString, 90> fields;
    QString date; // FechaMemoria, YYYY-MM-DD
    std::optional<int> technician; // Tecnico; nothing: the stored one is kept
    QString grade1, grade2; // "BÁSICA", "ELEVADA" or empty
    bool byTechnician = false; // RealTecnico (else RealInstal)
    std::optional<int> material; // Mate: 1 Cu, 2 Al, 0 blank; nothing: kept
    bool nightTariff = false; // Nocturna1
    QString description; // MemoriaDescriptiva
    std::array<std::array<QString, 4>, 9> loads; // the load list, rows 1 to 9, columns 0 to 3
    QString loadTotal; // Cargas.Total
    circuits::SummaryTables circuits; // the circuit summary, stored apart (SummaryStore)
};

// One line of dwellings of the load forecast, as the installation's data check reads it:
// its electrification grade and its number of dwellings, unit surface and maximum demand
// per dwelling.
struct DwellingGradeInput {
    bool gradeChosen = false;
    QString dwellings, surface, demand;
};
// The memory's two grade lines (fields 26 to 28 and 29 to 31).
std::array<DwellingGradeInput, 2> gradeLines(const MemoryRecord& memory);

// Stores the memory and its load list; texts of the fields in upper case. The memory row
// is created on the first save and updated afterwards; the load row is replaced. Runs in
// the caller's transaction. Throws errors::AppError.
void saveMemory(storage::Connection& connection, int key, const MemoryRecord& memory);

// The memory of an installation; nothing when it has none. Columns without value leave
// their fields empty.
std::optional<MemoryRecord> loadMemory(storage::Connection& connection, int key);

// The Memoria ordinal of a memory field (1-84 → same, 85-89 → 95-99).
int memoryOrdinal(int field);

} // namespace memory
