/*
 * Runs each sample through an AntiderivativeHistory, handing it tanh and its antiderivative; the
 * history carries state, so each channel needs its own instance.
 */
#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/LogCosh.h"

#include <cmath>

namespace brekka::dsp
{
// Anti-aliased tanh.
struct TanhAdaa
{
    AntiderivativeHistory history;

    static float curve (float u) noexcept { return roundedTanh (u); }
    static double integralOf (float u) noexcept
    {
        // log(cosh) is even, so taking the absolute value meets the x >= 0 precondition without
        // changing the result.
        return logCoshAbsolute (std::abs (static_cast<double> (u)));
    }

    float process (float u) noexcept { return history.process (*this, u); }
    void reset() noexcept { history.reset(); }
};
} // namespace brekka::dsp
