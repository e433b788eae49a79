#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
// Anti-aliased hard clipper at ±1.
struct HardClipAdaa
{
    AntiderivativeHistory history;

    static float curve (float u) noexcept { return std::clamp (u, -1.0f, 1.0f); }

    static double integralOf (float u) noexcept
    {
        const double magnitude = std::abs (static_cast<double> (u));
        return magnitude > 1.0 ? magnitude - 0.5 : 0.5 * magnitude * magnitude;
    }

    float process (float u) noexcept { return history.process (*this, u); }
    void reset() noexcept { history.reset(); }
};
} // namespace brekka::dsp
