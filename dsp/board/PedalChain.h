#pragma once

#include <array>

namespace brekka::dsp
{
// The four board slots, slot 1 first: a pedal index 0..6, or -1 for an empty slot.
using PedalSlots = std::array<int, 4>;

// Reads a packed slot value: four digits in the given base, least significant first. Digits 1..7
// name pedals 1..7; any other digit, or a pedal already standing in an earlier slot, leaves the
// slot empty. The board and the editor pass base 16; older routing values use bases 7 and 5.
PedalSlots decodePedalChain (int value, int base);

// Packed slot value of the oldest routing form: the pedals 1..4 that are switched on, in the order
// of row permutationIndex (limited to 0..23) of the lexicographic permutations of 0..3. No pedal
// switched on gives 1, the first pedal alone.
int packLegacyPedalOrder (const bool onFlags[4], int permutationIndex);
} // namespace brekka::dsp
