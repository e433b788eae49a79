#pragma once

#include "dsp/primitives/BiquadCoefficients.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/DspMath.h"

namespace brekka::dsp
{
// One step of a second-order section in transposed direct form II.
template <typename Sample, typename Coefficient>
inline Sample stepTransposedDirectForm2 (Coefficient b0, Coefficient b1, Coefficient b2, Coefficient a1,
                                         Coefficient a2, Sample& s1, Sample& s2, Sample x) noexcept
{
    const Sample y = b0 * x + s1;
    s1 = flushDenormal (b1 * x - a1 * y + s2);
    s2 = flushDenormal (b2 * x - a2 * y);
    return y;
}

// One second-order section in transposed direct form II. A new section passes its input unchanged;
// the coefficient setters (inherited) leave the states alone.
struct Biquad : BiquadCoefficients
{
    float s1 = 0.0f;
    float s2 = 0.0f;

    float process (float x) noexcept { return stepTransposedDirectForm2 (b0, b1, b2, a1, a2, s1, s2, x); }

    void setCoefficients (const BiquadCoefficients& coefficients) noexcept
    {
        static_cast<BiquadCoefficients&> (*this) = coefficients;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};

// The same section for both channels of a circuit at once, with one design for both.
struct BiquadPair
{
    FloatPair b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    FloatPair s1 = 0.0f, s2 = 0.0f;

    FloatPair process (FloatPair x) noexcept
    {
        return stepTransposedDirectForm2 (b0, b1, b2, a1, a2, s1, s2, x);
    }

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};
} // namespace brekka::dsp
