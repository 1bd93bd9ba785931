#pragma once

#include "MemoryRecord.h"
#include "common/FieldRules.h"

#include <QString>

namespace memory {

// How the user reaches a memory field (txtMem n).
enum class MemoryFieldKind {
    Typed, // typed into, within its limit and key filter
    Mirror, // holds the text of the entry chosen in its list; not typed into
    Picked, // filled from a pick panel only
    Calculated, // filled by a calculation; read-only
    Hidden, // a holder of a value copied from elsewhere
};

struct MemoryFieldSpec {
    int index;
    int limit; // 0: none
    common::KeyFilter filter;
    MemoryFieldKind kind;
    QString label; // what the field holds, as the memory names it
    QString unit; // "W", "mm²", "A" ...; empty for none
};

// The memory fields 1 to 89, by index or by name.
const MemoryFieldSpec& memoryField(int index);
const MemoryFieldSpec& memoryField(MemoryField field);

} // namespace memory
