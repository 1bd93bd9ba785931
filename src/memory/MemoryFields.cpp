#include "memory/MemoryFields.h"

#include <array>

namespace memory {

namespace {

using F = common::KeyFilter;
using K = MemoryFieldKind;

std::array<MemoryFieldSpec, kMemoryFieldCount> build()
{
    std::array<MemoryFieldSpec, kMemoryFieldCount> all{};
    for (int i = 0; i < kMemoryFieldCount; ++i)
        all[std::size_t(i)] = {i, 0, F::Any, K::Typed};
    auto set = [&](std::initializer_list<int> indexes, int limit, F filter, K kind) {
        for (int i : indexes)
            all[std::size_t(i)] = {i, limit, filter, kind};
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
    set({25}, 7, F::Digits, K::Typed);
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
    return all;
}

} // namespace

const MemoryFieldSpec& memoryField(int index)
{
    static const auto all = build();
    return all.at(std::size_t(index));
}

} // namespace memory
