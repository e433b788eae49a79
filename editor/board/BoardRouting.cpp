#include "editor/board/BoardRouting.h"

#include <algorithm>
#include <array>

namespace board_routing
{
namespace
{
// Sum of (pedal + 1) * base^slot over the slots whose pedal lies below the limit; a negative slot
// compares as unsigned and never passes.
int packBelow (const board_geometry::Slots& slots, unsigned limit, int base)
{
    int value = 0, weight = 1;
    for (const int pedal : slots)
    {
        if ((unsigned)pedal < limit)
            value += (pedal + 1) * weight;
        weight *= base;
    }
    return value;
}
} // namespace

int packChain (const board_geometry::Slots& slots)
{
    return packBelow (slots, 15, 16);
}

int packBoard (const board_geometry::Slots& slots)
{
    return packBelow (slots, 6, 7);
}

int packSlots (const board_geometry::Slots& slots)
{
    return packBelow (slots, 4, 5);
}

int legacyOrderIndex (const board_geometry::Slots& slots)
{
    constexpr int count = 4;
    std::array<int, count> order{};
    std::array<bool, count> seen{};
    int filled = 0;
    for (const int pedal : slots)
        if ((unsigned)pedal < (unsigned)count && !seen[(size_t)pedal])
        {
            seen[(size_t)pedal] = true;
            order[(size_t)filled++] = pedal;
        }
    for (int pedal = 0; pedal < count; ++pedal)
        if (!seen[(size_t)pedal])
            order[(size_t)filled++] = pedal;

    // Lexicographic rank: for each place, how many unused smaller values could stand there.
    constexpr int factorials[count] = {6, 2, 1, 1};
    std::array<bool, count> used{};
    int rank = 0;
    for (int place = 0; place < count; ++place)
    {
        const int value = order[(size_t)place];
        int smallerUnused = 0;
        for (int v = 0; v < value; ++v)
            smallerUnused += used[(size_t)v] ? 0 : 1;
        rank += smallerUnused * factorials[place];
        used[(size_t)value] = true;
    }
    return rank;
}
} // namespace board_routing
