#pragma once

#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/LogCoshConstants.h"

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

// log(cosh(x)) for x >= 0 in double, with an absolute error below 1e-10 at every x, however large.
// The anti-aliased clippers subtract two of these at large, nearly equal arguments: the linear part
// x - ln 2 stays exact, and the bounded correction log1p(exp(-2x)) comes from piecewise polynomials
// (no library call on the audio path).
inline double logCoshAbsolute (double x) noexcept
{
    namespace table = logcoshtable;
    // Beyond the table the correction lies below 4e-11. Branch-free, since a played signal moves in
    // and out of the table's range every half cycle; a value that is not a number reads interval 0.
    const bool inTable = x < table::end;
    const double xt = inTable ? x : 0.0;
    const int k = static_cast<int> (xt * table::intervalsPerUnit);
    const double t = xt * (2.0 * table::intervalsPerUnit) - (2 * k + 1);
    const double* c = table::coefficients[k];
    // Estrin's scheme: a shorter dependency chain than Horner's.
    const double t2 = t * t;
    const double low = (c[0] + c[1] * t) + t2 * (c[2] + c[3] * t);
    const double high = (c[4] + c[5] * t) + t2 * c[6];
    const double correction = low + (t2 * t2) * high;
    return x - table::ln2 + (inTable ? correction : 0.0);
}

// The same for both channels of a circuit at once, lane by lane the scalar steps.
inline DoublePair logCoshAbsolute (DoublePair x) noexcept
{
    namespace table = logcoshtable;
    const DoublePairMask inTable = x < DoublePair (table::end);
    const DoublePair xt = keepWhere (inTable, x);
    int left = 0, right = 0;
    truncateToInt (xt * DoublePair (table::intervalsPerUnit), left, right);
    const DoublePair t =
        xt * DoublePair (2.0 * table::intervalsPerUnit) - DoublePair::of (2 * left + 1, 2 * right + 1);
    const double* cl = table::coefficients[left];
    const double* cr = table::coefficients[right];
    const auto c = [cl, cr] (int i) { return DoublePair::of (cl[i], cr[i]); };
    const DoublePair t2 = t * t;
    const DoublePair low = (c (0) + c (1) * t) + t2 * (c (2) + c (3) * t);
    const DoublePair high = (c (4) + c (5) * t) + t2 * c (6);
    const DoublePair correction = low + (t2 * t2) * high;
    return x - DoublePair (table::ln2) + keepWhere (inTable, correction);
}
} // namespace brekka::dsp
