#pragma once

#include <cmath>

namespace brekka::dsp
{
// Recursive states below 1e-20 (and values that are not numbers) become exactly zero.
inline float flushDenormal (float x) noexcept { return std::abs (x) >= 1e-20f ? x : 0.0f; }

// One-pole step towards target; snaps to it once the remaining step is below 1e-5. With a slow
// coefficient the rounded step can stop short of that distance (8 ms at 48 kHz stalls 1.1e-5 below a
// target of 1); a stalled step then moves one unit in the last place, so the target is always reached.
inline void smoothTowards (float& current, float target, float coefficient) noexcept
{
    const float d = (current - target) * coefficient;
    const float next = target + d;
    if (std::abs (d) < 1e-5f)
        current = target;
    else if (next == current)
        current = std::nextafter (current, target);
    else
        current = next;
}

// The same step for values that need more than float precision (a delay read position of several
// hundred thousand samples that must keep its fraction).
inline void smoothTowards (double& current, double target, double coefficient) noexcept
{
    const double d = (current - target) * coefficient;
    const double next = target + d;
    if (std::abs (d) < 1e-5)
        current = target;
    else if (next == current)
        current = std::nextafter (current, target);
    else
        current = next;
}

// Limits to 0..1; a value that is not a number gives 0.
inline float clamp01 (float x) noexcept { return x >= 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }
} // namespace brekka::dsp
