#pragma once

#include "dsp/primitives/DspMath.h"

#include <algorithm>

namespace brekka::dsp
{
// First-order DC blocker with its corner near 5 Hz.
struct DcBlocker
{
    float R = 0.995f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    void prepare (float sampleRate) noexcept
    {
        constexpr float tenPi = 31.415926f; // 1 - 10π/rate puts the corner near 5 Hz
        R = std::clamp (1.0f - tenPi / sampleRate, 0.9f, 0.99999f);
        reset();
    }

    float process (float x) noexcept
    {
        const float y = flushDenormal (x - x1 + R * y1);
        x1 = x;
        y1 = y;
        return y;
    }

    void reset() noexcept { x1 = y1 = 0.0f; }
};
} // namespace brekka::dsp
