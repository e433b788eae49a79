#pragma once

#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/DspMath.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
// Attack and release factors of a one-pole envelope follower; the owner writes sampleRate.
struct EnvelopeCoefficients
{
    float sampleRate = 48000.0f;
    float attack = 0.0f;
    float release = 0.0f;

    void setTimes (float attackMs, float releaseMs) noexcept
    {
        constexpr float shortestMs = 0.01f;
        attack = std::exp (-1.0f / (std::max (attackMs, shortestMs) * 0.001f * sampleRate));
        release = std::exp (-1.0f / (std::max (releaseMs, shortestMs) * 0.001f * sampleRate));
    }

    // One step of the follower: attack while the envelope is below the input, release otherwise.
    float follow (float envelope, float input) const noexcept
    {
        const float c = envelope < input ? attack : release;
        return flushDenormal (input + (envelope - input) * c);
    }

    // The same step for both channels of a circuit at once.
    FloatPair follow (FloatPair envelope, FloatPair input) const noexcept
    {
        const FloatPair c = select (envelope < input, FloatPair (attack), FloatPair (release));
        return flushDenormal (input + (envelope - input) * c);
    }
};
} // namespace brekka::dsp
