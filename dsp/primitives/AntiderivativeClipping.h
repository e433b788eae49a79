#pragma once

#include "dsp/primitives/ChannelPair.h"

#include <cmath>

namespace brekka::dsp
{
// First-order antiderivative anti-aliasing, shared by the three clippers: the output is the mean of
// the nonlinearity over the segment from the previous input to the current one,
// (F(u) - F(p)) / (u - p), or the nonlinearity at the midpoint when the segment is too short.
//
// The integrals are kept in double: at the inputs that high drive produces (|u| of hundreds) the
// float integrals carry an absolute error near 1e-5, as large as the shortest segment, and the flat
// tops of the curve would turn into noise. Their difference is exact enough to divide in float.
inline constexpr float antiderivativeMinimumStep = 1e-5f;

// tanh worked out in double and rounded once: the same float with every C library. Their float
// tanh functions differ in the last bit for some inputs, and the pedals' gain after the clippers
// would carry such a difference into the output, so builds for different systems would not agree.
inline float roundedTanh (float u) noexcept
{
    return static_cast<float> (std::tanh (static_cast<double> (u)));
}

// True when the segment p..u is long enough for the integral difference; the mean then is
// (integral - previousIntegral) / (u - p).
inline bool useIntegralDifference (float u, float p) noexcept
{
    return std::abs (u - p) >= antiderivativeMinimumStep;
}

inline float integralDifferenceQuotient (float u, float p, double integral, double previousIntegral) noexcept
{
    return static_cast<float> (integral - previousIntegral) / (u - p);
}

// The history of one clipper and the two ways of stepping it. The clipper supplies its curve and
// the curve's integral as curve (u) and integralOf (u).
struct AntiderivativeHistory
{
    float previousInput = 0.0f;
    double previousIntegral = 0.0;

    template <typename Clipper> float process (const Clipper& clipper, float u) noexcept
    {
        const double integral = clipper.integralOf (u);
        const float y = useIntegralDifference (u, previousInput)
                            ? integralDifferenceQuotient (u, previousInput, integral, previousIntegral)
                            : clipper.curve (0.5f * (previousInput + u));
        previousInput = u;
        previousIntegral = integral;
        return y;
    }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousIntegral = 0.0;
    }
};

// The history of one clipper for both channels of a circuit at once; the clipper supplies
// integralOf (FloatPair) besides curve (float). A segment too short for either lane (rare: a signal
// standing still) takes that lane's midpoint curve.
struct AntiderivativePairHistory
{
    FloatPair previousInput = 0.0f;
    DoublePair previousIntegral = 0.0;

    template <typename Clipper>
    FloatPair process (const Clipper& clipper, FloatPair u) noexcept
    {
        const DoublePair integral = clipper.integralOf (u);
        const FloatPair step = u - previousInput;
        FloatPair y = toFloat (integral - previousIntegral) / step;
        const PairMask longStep = abs (step) >= FloatPair (antiderivativeMinimumStep);
        if (! longStep.all()) [[unlikely]]
        {
            const auto mean = [&] (int lane)
            {
                return longStep.lane (lane)
                           ? y.lane (lane)
                           : clipper.curve (0.5f * (previousInput.lane (lane) + u.lane (lane)));
            };
            y = FloatPair::of (mean (0), mean (1));
        }
        previousInput = u;
        previousIntegral = integral;
        return y;
    }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousIntegral = 0.0;
    }
};
} // namespace brekka::dsp
