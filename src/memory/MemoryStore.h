#pragma once

#include "MemoryRecord.h"

#include <QString>

#include <array>
#include <optional>

namespace storage {
class Connection;
}

namespace memory {

// Stores the memory and its load list; texts of the fields in upper case. The memory row
// is created on the first save and updated afterwards; the load row is replaced. Runs in
// the caller's transaction. Throws errors::AppError.
void saveMemory(storage::Connection& connection, int key, const MemoryRecord& memory);

// The memory of an installation; nothing when it has none. A column without value gives
// a null text.
std::optional<MemoryRecord> loadMemory(storage::Connection& connection, int key);

// The Memoria ordinal of a memory field (1-84 → same, 85-89 → 95-99).
int memoryOrdinal(int field);

} // namespace memory
