#pragma once

#include <cmath>

namespace brekka::dsp
{
// Recursive states below 1e-20 (and values that are not numbers) become exactly zero. Written as a
// branch: compilers would otherwise select the result with a compare and a mask, which lengthens
// every recursive filter's chain from one sample to the next by those steps, while a predicted branch
// keeps them off it. The empty volatile asm on the zero path stops the compiler from turning the
// branch back into a select.
inline float flushDenormal (float x) noexcept
{
    if (std::abs (x) >= 1e-20f) [[likely]]
        return x;
    float zero = 0.0f;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __asm__ volatile ("" : "+x"(zero));
#endif
    return zero;
}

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

// A smoothing time constant τ, held as 1/τ in float; coefficientAt gives the per-sample coefficient
// exp(-1/(τ·rate)) of smoothTowards.
struct TimeConstant
{
    float perSecond;

    float coefficientAt (float rate) const noexcept { return std::exp (-perSecond / rate); }
};

// The time constants the units share: the on/off fades and the glides of levels, mixes and widths.
inline constexpr TimeConstant onOffFade8Ms {124.99999f};
inline constexpr TimeConstant smoothing15Ms {66.666664f};
inline constexpr TimeConstant smoothing20Ms {49.999996f};

// A unit switched off whose fade has fallen to 1e-5 or below is fully off: its blocks pass untouched
// and its states stop.
inline bool isFadedOut (bool on, float fade) noexcept { return !on && fade <= 1e-5f; }

// Limits to 0..1; a value that is not a number gives 0.
inline float clamp01 (float x) noexcept { return x >= 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }
} // namespace brekka::dsp
