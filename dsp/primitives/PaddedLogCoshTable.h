#pragma once

#include "dsp/primitives/LogCoshConstants.h"

namespace brekka::dsp::logcoshtable
{
// The correction table with each interval's coefficients padded to eight, so that the wide kernels
// load one interval's coefficients with aligned vector loads.
struct PaddedCoefficients
{
    alignas (64) double rows[intervalCount][8];
};

constexpr PaddedCoefficients makePaddedCoefficients() noexcept
{
    PaddedCoefficients padded {};
    for (int k = 0; k < intervalCount; ++k)
        for (int i = 0; i < coefficientCount; ++i)
            padded.rows[k][i] = coefficients[k][i];
    return padded;
}

inline constexpr PaddedCoefficients paddedCoefficients = makePaddedCoefficients();
} // namespace brekka::dsp::logcoshtable
