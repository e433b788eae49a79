#pragma once

#include "dsp/primitives/DspMath.h"

#include <cmath>

namespace brekka::dsp
{
// The tone knobs of the echo and the chamber redesign their filters only when the value, limited to
// 0..1, moved by 1e-4 or more from lastTone; lastTone then takes it. A lastTone of -1 (as prepared)
// always takes the next value.
inline bool takeToneChange (float& lastTone, float tone) noexcept
{
    tone = clamp01 (tone);
    if (std::abs (tone - lastTone) < 1e-4f)
        return false;
    lastTone = tone;
    return true;
}
} // namespace brekka::dsp
