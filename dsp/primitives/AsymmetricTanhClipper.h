#pragma once

#include "dsp/primitives/AntiderivativeClipping.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/ClipperPairKernels.h"
#include "dsp/primitives/LogCosh.h"

#include <cmath>
#include <type_traits>

namespace brekka::dsp
{
// Anti-aliased tanh with a bias and a different drive for each polarity: f(u) = tanh(k·u)/k, k chosen
// by the sign of u, on u = x + bias, less the output for a steady input of 0. History is
// AntiderivativeHistory for one channel (AsymmetricTanhClipper) or AntiderivativePairHistory for both
// channels of a circuit at once (AsymmetricTanhClipperPair), with one shape for both.
template <typename History>
class BasicAsymmetricTanhClipper
{
public:
    using Sample = decltype (History::previousInput);

    // Derives the drives and the offset; does nothing while both values are unchanged. The stored
    // history is moved to the new shape, so a change of voicing gives no spike.
    void configure (float newBias, float newAsymmetry) noexcept;

    Sample process (Sample x) noexcept { return history.process (*this, x + bias) - outputOffset; }

    // In place on a block of pairs, as process pair by pair.
    void processPairs (float* pairs,
                       int numPairs) noexcept requires std::is_same_v<History, AntiderivativePairHistory>
    {
        const clipperkernels::AsymmetricTanhShape shape {
            bias, positiveDrive, negativeDrive, outputOffset, positiveInverseSquare, negativeInverseSquare
        };
        for (int i = clipperkernels::asymmetricTanh (shape, history, pairs, numPairs); i < numPairs; ++i)
            process (FloatPair::load (pairs + 2 * i)).store (pairs + 2 * i);
    }

    void reset() noexcept { history.reset(); }

    float getBias() const noexcept { return bias; }
    float getPositiveDrive() const noexcept { return positiveDrive; }
    float getNegativeDrive() const noexcept { return negativeDrive; }
    float getOutputOffset() const noexcept { return outputOffset; }

private:
    friend History;

    float driveFor (float u) const noexcept { return u >= 0.0f ? positiveDrive : negativeDrive; }

    float curve (float u) const noexcept
    {
        const float k = driveFor (u);
        return roundedTanh (k * u) / k;
    }

    double integralOf (float u) const noexcept
    {
        const bool positive = u >= 0.0f;
        const double k = positive ? positiveDrive : negativeDrive;
        return logCoshAbsolute (std::abs (k * u)) *
               (positive ? positiveInverseSquare : negativeInverseSquare);
    }

    DoublePair integralOf (FloatPair u) const noexcept
    {
        const DoublePair ud (u);
        const DoublePairMask positive = ud >= DoublePair (0.0);
        const DoublePair k =
            select (positive, DoublePair ((double) positiveDrive), DoublePair ((double) negativeDrive));
        return logCoshAbsolute (abs (k * ud))
               * select (positive, DoublePair (positiveInverseSquare), DoublePair (negativeInverseSquare));
    }

    // A value that no caller asks for, so that the first configure derives the constants.
    static constexpr float unconfigured = 1e30f;

    float positiveDrive = 1.0f;
    float negativeDrive = 1.0f;
    float outputOffset = 0.0f;
    double positiveInverseSquare = 1.0, negativeInverseSquare = 1.0; // 1/k², for the integrals
    float bias = unconfigured;
    float asymmetry = unconfigured;
    History history;
};

using AsymmetricTanhClipper = BasicAsymmetricTanhClipper<AntiderivativeHistory>;
using AsymmetricTanhClipperPair = BasicAsymmetricTanhClipper<AntiderivativePairHistory>;

extern template class BasicAsymmetricTanhClipper<AntiderivativeHistory>;
extern template class BasicAsymmetricTanhClipper<AntiderivativePairHistory>;
} // namespace brekka::dsp
