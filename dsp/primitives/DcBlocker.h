#pragma once

#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/DspMath.h"

#include <algorithm>

namespace brekka::dsp
{
// First-order DC blocker with its corner near 5 Hz. Sample is float, or FloatPair for both channels
// of a circuit at once.
template <typename Sample>
struct BasicDcBlocker
{
    Sample R = 0.995f;
    Sample x1 = 0.0f;
    Sample y1 = 0.0f;

    void prepare (float sampleRate) noexcept
    {
        constexpr float tenPi = 31.415926f; // 1 - 10π/rate puts the corner near 5 Hz
        R = std::clamp (1.0f - tenPi / sampleRate, 0.9f, 0.99999f);
        reset();
    }

    Sample process (Sample x) noexcept
    {
        const Sample y = flushDenormal (x - x1 + R * y1);
        x1 = x;
        y1 = y;
        return y;
    }

    void reset() noexcept { x1 = y1 = 0.0f; }
};

using DcBlocker = BasicDcBlocker<float>;
using DcBlockerPair = BasicDcBlocker<FloatPair>;
} // namespace brekka::dsp
