#pragma once

#include "common/FieldRules.h"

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
};

// The memory fields 1 to 89, by index.
const MemoryFieldSpec& memoryField(int index);

inline constexpr int kMemoryFieldCount = 90; // field 0 is a placeholder, never stored

} // namespace memory
