/*
 * Turns a knob position into a tempo-relative echo length and its label: syncDivisionIndex picks
 * an index, and the two lookups read beats and name from tables that share it, so both must keep
 * the same order.
 */
#pragma once

#include "dsp/primitives/DspMath.h"

#include <cmath>

namespace brekka::dsp
{
// The 21 note divisions of the tempo-synced echo, shortest first, lengths in quarter-note beats.
constexpr int noteDivisionCount = 21;

inline constexpr double noteDivisionBeatTable[noteDivisionCount] = {
    1.0 / 24.0, 0.0625, 1.0 / 12.0, 0.09375, 0.125, 1.0 / 6.0, 0.1875, 0.25, 1.0 / 3.0, 0.375, 0.5,
    2.0 / 3.0,  0.75,   1.0,        4.0 / 3.0, 1.5, 2.0,       8.0 / 3.0, 3.0, 4.0,       6.0,
};

inline constexpr const char* noteDivisionNameTable[noteDivisionCount] = {
    "1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8",
    "1/4T",  "1/8D", "1/4",   "1/2T",  "1/4D", "1/2",   "1/1T",  "1/2D", "1/1",  "1/1D",
};

// The division that an echo time knob position (0..1) selects.
inline int syncDivisionIndex (float time) noexcept
{
    // Rounding gives each inner division 0.05 of the knob's travel and the two ends 0.025. A time
    // of 0.5 gives index 10: 0.5 beats, "1/8".
    const long index = std::lround (clamp01 (time) * 20.0f);
    return index < 0 ? 0 : (index > 20 ? 20 : (int) index);
}

inline double noteDivisionBeats (int index) noexcept
{
    // An index outside 0..20 reads the nearest end entry.
    return noteDivisionBeatTable[index < 0 ? 0 : (index >= noteDivisionCount ? noteDivisionCount - 1 : index)];
}

inline const char* noteDivisionName (int index) noexcept
{
    return noteDivisionNameTable[index < 0 ? 0 : (index >= noteDivisionCount ? noteDivisionCount - 1 : index)];
}
} // namespace brekka::dsp
