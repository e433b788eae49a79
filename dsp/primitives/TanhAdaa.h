#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/LogCosh.h"

#include <cmath>

namespace brekka::dsp
{
// Anti-aliased tanh.
struct TanhAdaa
{
    float previousInput = 0.0f;
    double previousIntegral = 0.0;

    static float curve (float u) noexcept { return std::tanh (u); }
    static double integralOf (float u) noexcept
    {
        return logCoshAbsolute (std::abs (static_cast<double> (u)));
    }

    float process (float u) noexcept
    {
        const double integral = integralOf (u);
        const float y = useIntegralDifference (u, previousInput)
                            ? integralDifferenceQuotient (u, previousInput, integral, previousIntegral)
                            : curve (0.5f * (previousInput + u));
        previousInput = u;
        previousIntegral = integral;
        return y;
    }

    // The memoryless curve; keeps the history so that the anti-aliased path can continue.
    float processPlain (float u) noexcept
    {
        previousInput = u;
        previousIntegral = integralOf (u);
        return curve (u);
    }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousIntegral = 0.0;
    }
};
} // namespace brekka::dsp
