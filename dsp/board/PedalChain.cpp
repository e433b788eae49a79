#include "dsp/board/PedalChain.h"

#include <algorithm>

namespace brekka::dsp
{
namespace
{
constexpr int permutationCount = 24;

// The 24 orders of the pedal indices 0..3, lexicographic.
constexpr int legacyOrders[permutationCount][pedalSlotCount] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
};
} // namespace

PedalSlots decodePedalChain (int value, int base)
{
    PedalSlots slots;
    slots.fill (emptyPedalSlot);
    if (base < 2)
        return slots;

    bool used[pedalCount]{};
    int rest = value;
    for (int slot = 0; slot < pedalSlotCount; ++slot)
    {
        // Truncating division: a negative value gives digits that never name a pedal.
        const int digit = rest % base;
        rest /= base;
        if (digit >= 1 && digit <= pedalCount && !used[digit - 1])
        {
            slots[(size_t)slot] = digit - 1;
            used[digit - 1] = true;
        }
    }
    return slots;
}

int packLegacyPedalOrder (const bool onFlags[pedalSlotCount], int permutationIndex)
{
    const auto& order = legacyOrders[std::clamp (permutationIndex, 0, permutationCount - 1)];
    int packed = 0, filled = 0;
    for (int pedal : order)
        if (onFlags[pedal])
            packed |= (pedal + 1) << (4 * filled++);
    // With no pedal kept, the Scream alone in slot 1.
    return filled == 0 ? 1 : packed;
}
} // namespace brekka::dsp
