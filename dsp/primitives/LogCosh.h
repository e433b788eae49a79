#pragma once

#include <cmath>

namespace brekka::dsp
{
// log(cosh(x)) for x >= 0 (callers pass an absolute value): the antiderivative of tanh.
inline float logCosh (float x) noexcept
{
    constexpr float ln2 = 0.6931472f;
    if (x >= 0.5f)
        return std::log1p (std::exp (-2.0f * x)) + x - ln2;

    // Series s/2 - s²/12 + s³/45 - 17s⁴/2520 + 31s⁵/14175 with s = x².
    const float s = x * x;
    return ((((0.002186949f * s - 0.006746032f) * s + 0.022222223f) * s - 0.083333336f) * s + 0.5f) * s;
}

// Double-precision log(cosh(x)) for x >= 0, accurate to a few units in the last place everywhere.
// The anti-aliased clippers subtract two of these at large, nearly equal arguments.
inline double logCosh (double x) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    // Beyond this, exp(-2x) lies below half a unit in the last place of x.
    constexpr double asymptoticFrom = 20.0;
    if (x >= asymptoticFrom)
        return x - ln2;
    if (x >= 0.5)
        return std::log1p (std::exp (-2.0 * x)) + x - ln2;

    // cosh(x) - 1 = 2·sinh²(x/2) keeps full relative precision for small x.
    const double halfSinh = std::sinh (0.5 * x);
    return std::log1p (2.0 * halfSinh * halfSinh);
}
} // namespace brekka::dsp
