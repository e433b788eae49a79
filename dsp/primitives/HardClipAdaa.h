#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/ClipperPairKernels.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace brekka::dsp
{
// Anti-aliased hard clipper at ±1. History is AntiderivativeHistory for one channel (HardClipAdaa) or
// AntiderivativePairHistory for both channels of a circuit at once (HardClipAdaaPair).
template <typename History>
struct BasicHardClipAdaa
{
    using Sample = decltype (History::previousInput);

    History history;

    static float curve (float u) noexcept { return std::clamp (u, -1.0f, 1.0f); }

    static double integralOf (float u) noexcept
    {
        const double magnitude = std::abs (static_cast<double> (u));
        return magnitude > 1.0 ? magnitude - 0.5 : 0.5 * magnitude * magnitude;
    }

    static DoublePair integralOf (FloatPair u) noexcept
    {
        const DoublePair magnitude = abs (DoublePair (u));
        return select (magnitude > DoublePair (1.0), magnitude - DoublePair (0.5),
                       DoublePair (0.5) * magnitude * magnitude);
    }

    Sample process (Sample u) noexcept { return history.process (*this, u); }

    // In place on a block of pairs, as process pair by pair.
    void processPairs (float* pairs,
                       int numPairs) noexcept requires std::is_same_v<History, AntiderivativePairHistory>
    {
        for (int i = clipperkernels::hardClip (history, pairs, numPairs); i < numPairs; ++i)
            process (FloatPair::load (pairs + 2 * i)).store (pairs + 2 * i);
    }
    void reset() noexcept { history.reset(); }
};

using HardClipAdaa = BasicHardClipAdaa<AntiderivativeHistory>;
using HardClipAdaaPair = BasicHardClipAdaa<AntiderivativePairHistory>;
} // namespace brekka::dsp
