#pragma once

#include <cmath>

namespace brekka::dsp
{
// Recursive states below 1e-20 (and values that are not numbers) become exactly zero.
inline float flushDenormal (float x) noexcept { return std::abs (x) >= 1e-20f ? x : 0.0f; }

// One-pole step towards target; snaps to it once the remaining step is below 1e-5.
inline void smoothTowards (float& current, float target, float coefficient) noexcept
{
    const float d = (current - target) * coefficient;
    current = target + d;
    if (std::abs (d) < 1e-5f)
        current = target;
}

// Limits to 0..1; a value that is not a number gives 0.
inline float clamp01 (float x) noexcept { return x >= 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }
} // namespace brekka::dsp
