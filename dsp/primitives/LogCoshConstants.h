#pragma once

#include "dsp/primitives/LogCoshCorrectionTable.h"

namespace brekka::dsp::logcoshtable
{
// log(cosh(x)) = x - ln 2 + log1p(exp(-2x)): the linear part's constant, and the correction
// table's intervals per unit of x.
inline constexpr double ln2 = 0.69314718055994530942;
inline constexpr double intervalsPerUnit = 1.0 / intervalWidth;
} // namespace brekka::dsp::logcoshtable
