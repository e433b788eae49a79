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

    Sample process (Sample x) noexcept
    {
        return history.process (*this, x + shape.bias) - shape.outputOffset;
    }

    // In place on a block of pairs, as process pair by pair.
    void processPairs (float* pairs,
                       int numPairs) noexcept requires std::is_same_v<History, AntiderivativePairHistory>
    {
        for (int i = clipperkernels::asymmetricTanh (shape, history, pairs, numPairs); i < numPairs; ++i)
            process (FloatPair::load (pairs + 2 * i)).store (pairs + 2 * i);
    }

    void reset() noexcept { history.reset(); }

    float getBias() const noexcept { return shape.bias; }
    float getPositiveDrive() const noexcept { return shape.positiveDrive; }
    float getNegativeDrive() const noexcept { return shape.negativeDrive; }
    float getOutputOffset() const noexcept { return shape.outputOffset; }

private:
    friend History;

    float driveFor (float u) const noexcept { return u >= 0.0f ? shape.positiveDrive : shape.negativeDrive; }

    float curve (float u) const noexcept
    {
        const float k = driveFor (u);
        return roundedTanh (k * u) / k;
    }

    double integralOf (float u) const noexcept
    {
        const bool positive = u >= 0.0f;
        const double k = positive ? shape.positiveDrive : shape.negativeDrive;
        return logCoshAbsolute (std::abs (k * u))
               * (positive ? shape.positiveInverseSquare : shape.negativeInverseSquare);
    }

    DoublePair integralOf (FloatPair u) const noexcept
    {
        const DoublePair ud (u);
        const DoublePairMask positive = ud >= DoublePair (0.0);
        const DoublePair k = select (positive, DoublePair ((double) shape.positiveDrive),
                                     DoublePair ((double) shape.negativeDrive));
        return logCoshAbsolute (abs (k * ud))
               * select (positive, DoublePair (shape.positiveInverseSquare),
                         DoublePair (shape.negativeInverseSquare));
    }

    // A value that no caller asks for, so that the first configure derives the constants.
    static constexpr float unconfigured = 1e30f;

    // The bias, the drives, the offset and 1/k² for the integrals, as the wide kernels take them.
    clipperkernels::AsymmetricTanhShape shape { unconfigured, 1.0f, 1.0f, 0.0f, 1.0, 1.0 };
    float asymmetry = unconfigured;
    History history;
};

using AsymmetricTanhClipper = BasicAsymmetricTanhClipper<AntiderivativeHistory>;
using AsymmetricTanhClipperPair = BasicAsymmetricTanhClipper<AntiderivativePairHistory>;

extern template class BasicAsymmetricTanhClipper<AntiderivativeHistory>;
extern template class BasicAsymmetricTanhClipper<AntiderivativePairHistory>;
} // namespace brekka::dsp
