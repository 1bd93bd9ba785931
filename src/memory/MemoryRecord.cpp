#include "MemoryRecord.h"

namespace memory {

std::array<DwellingGradeInput, 2> gradeLines(const MemoryRecord& m)
{
    using F = MemoryField;
    return {{
        {!m.grade1.isEmpty(), m[F::Dwellings1], m[F::Surface1], m[F::Demand1]},
        {!m.grade2.isEmpty(), m[F::Dwellings2], m[F::Surface2], m[F::Demand2]},
    }};
}

} // namespace memory
