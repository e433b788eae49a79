#pragma once

#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
// Helpers of the op-amp gain stages and level knobs that several pedals share.

// The feedback pole of an op-amp stage is kept within 2..20 kHz; a value below, or not a number,
// gives 2 kHz.
inline float limitFeedbackPoleHz (float frequency) noexcept
{
    constexpr float lowestHz = 2000.0f, highestHz = 20000.0f;
    return frequency >= lowestHz ? std::min (frequency, highestHz) : lowestHz;
}

// A level knob spanning 0.8 decades (16 dB), starting `decadesBelowUnity` below unity.
inline float levelKnobGain (float level, float decadesBelowUnity) noexcept
{
    return std::pow (10.0f, 0.8f * clamp01 (level) - decadesBelowUnity);
}
} // namespace brekka::dsp
