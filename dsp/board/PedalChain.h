#pragma once

#include <array>

namespace brekka::dsp
{
// The packed slot value: four slots of one digit each, slot 1 (processed first) least significant.
// A digit 1..7 names a pedal (1 Scream, 2 Snarl, 3 Hyper, 4 Chaos, 5 Merciless, 6 OD-X, 7 Swole;
// pedal index = digit - 1); any other digit is an empty slot, and so is a later slot that repeats a
// pedal of an earlier one. The board and the editor use base 16 ("pedalChain"); the older routing
// values use base 7 ("pedalBoard") and base 5 ("pedalSlots").
inline constexpr int pedalSlotCount = 4;
inline constexpr int pedalCount = 7;
inline constexpr int emptyPedalSlot = -1;
inline constexpr int pedalChainBase = 16;
inline constexpr int maxPedalChainValue = 65535;

// Slot 1 first; each entry a pedal index 0..6 or emptyPedalSlot.
using PedalSlots = std::array<int, pedalSlotCount>;

PedalSlots decodePedalChain (int value, int base);

// The oldest routing: which of the first four pedals are on ("p1On" to "p4On") and the index of their
// order among the 24 permutations in lexicographic order ("pedalOrder"), as a packed slot value.
int packLegacyPedalOrder (const bool onFlags[pedalSlotCount], int permutationIndex);
} // namespace brekka::dsp
