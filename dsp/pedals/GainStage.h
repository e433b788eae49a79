#pragma once

#include "dsp/primitives/DspMath.h"
#include "dsp/primitives/OnePoleLowPass.h"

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

// One sample of a non-inverting op-amp stage: the input plus its high-passed part (the input less the
// coupling low-pass) times the gain, through the feedback pole.
// Sample is float, or FloatPair for both channels of a circuit at once.
template <typename Sample>
inline Sample opAmpStage (BasicOnePoleLowPass<Sample>& coupling, BasicOnePoleLowPass<Sample>& feedbackPole,
                          float gain, Sample x) noexcept
{
    const Sample highPassed = x - coupling.process (x);
    return feedbackPole.process (x + gain * highPassed);
}

// One sample of the two-filter tone control: a fixed low-pass, blended by `toneShare` towards the
// high-passed part of the swept low-pass with some of the plain signal.
template <typename Sample>
inline Sample twoFilterTone (BasicOnePoleLowPass<Sample>& toneLow, BasicOnePoleLowPass<Sample>& toneSweep,
                             float toneShare, Sample x) noexcept
{
    const Sample a = toneLow.process (x);
    const Sample b = toneSweep.process (x);
    return a + toneShare * ((x - b) * 0.9f + 0.35f * x - a);
}
} // namespace brekka::dsp
