#pragma once

#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
// First-order low-pass; a one-pole high-pass is x minus this filter's output of x. Sample is float,
// or FloatPair for both channels of a circuit at once.
template <typename Sample>
struct BasicOnePoleLowPass
{
    float sampleRate = 48000.0f;
    Sample coefficient = 0.1f;
    Sample state = 0.0f;

    void prepare (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        state = 0.0f;
    }

    // Cutoffs below 5 Hz (or not a number) become 5 Hz, above 0.49 of the rate that limit.
    void setCutoff (float frequency) noexcept
    {
        constexpr float lowestHz = 5.0f;
        const float f = frequency >= lowestHz ? std::min (frequency, 0.49f * sampleRate) : lowestHz;
        coefficient = 1.0f - std::exp (-6.2831855f * f / sampleRate);
    }

    Sample process (Sample x) noexcept
    {
        state = flushDenormal (state + coefficient * (x - state));
        return state;
    }

    void reset() noexcept { state = 0.0f; }
};

using OnePoleLowPass = BasicOnePoleLowPass<float>;
using OnePoleLowPassPair = BasicOnePoleLowPass<FloatPair>;
} // namespace brekka::dsp
