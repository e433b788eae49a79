#pragma once

#include "dsp/primitives/BiquadCoefficients.h"
#include "dsp/primitives/DspMath.h"

namespace brekka::dsp
{
// One second-order section in transposed direct form II. A new section passes its input unchanged;
// the coefficient setters (inherited) leave the states alone.
struct Biquad : BiquadCoefficients
{
    float s1 = 0.0f;
    float s2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + s1;
        s1 = flushDenormal (b1 * x - a1 * y + s2);
        s2 = flushDenormal (b2 * x - a2 * y);
        return y;
    }

    void setCoefficients (const BiquadCoefficients& coefficients) noexcept
    {
        static_cast<BiquadCoefficients&> (*this) = coefficients;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};
} // namespace brekka::dsp
