#include "dsp/board/PedalChain.h"

#include <algorithm>

namespace brekka::dsp
{
namespace
{
constexpr int pedalCount = 7;
constexpr int legacyPedalCount = 4;
constexpr int legacyOrderCount = 24;

// The permutations of the pedal indices 0..3 in lexicographic order.
constexpr int legacyOrders[legacyOrderCount][legacyPedalCount] = {
    { 0, 1, 2, 3 }, { 0, 1, 3, 2 }, { 0, 2, 1, 3 }, { 0, 2, 3, 1 }, { 0, 3, 1, 2 }, { 0, 3, 2, 1 },
    { 1, 0, 2, 3 }, { 1, 0, 3, 2 }, { 1, 2, 0, 3 }, { 1, 2, 3, 0 }, { 1, 3, 0, 2 }, { 1, 3, 2, 0 },
    { 2, 0, 1, 3 }, { 2, 0, 3, 1 }, { 2, 1, 0, 3 }, { 2, 1, 3, 0 }, { 2, 3, 0, 1 }, { 2, 3, 1, 0 },
    { 3, 0, 1, 2 }, { 3, 0, 2, 1 }, { 3, 1, 0, 2 }, { 3, 1, 2, 0 }, { 3, 2, 0, 1 }, { 3, 2, 1, 0 },
};
} // namespace

PedalSlots decodePedalChain (int value, int base)
{
    PedalSlots slots { -1, -1, -1, -1 };
    bool used[pedalCount] {};
    if (base < 2)
        return slots;

    // Truncating division: a negative value gives digits that are never 1..7.
    int remaining = value;
    for (auto& slot : slots)
    {
        const int digit = remaining % base;
        remaining /= base;
        if (digit >= 1 && digit <= pedalCount && ! used[digit - 1])
        {
            slot = digit - 1;
            used[digit - 1] = true;
        }
    }
    return slots;
}

int packLegacyPedalOrder (const bool onFlags[4], int permutationIndex)
{
    const auto& order = legacyOrders[std::clamp (permutationIndex, 0, legacyOrderCount - 1)];

    int packed = 0;
    int slot = 0;
    for (const int pedal : order)
        if (onFlags[pedal])
            packed |= (pedal + 1) << (4 * slot++);

    return slot == 0 ? 1 : packed;
}
} // namespace brekka::dsp
