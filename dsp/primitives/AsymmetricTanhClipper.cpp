#include "dsp/primitives/AsymmetricTanhClipper.h"

namespace brekka::dsp
{
template <typename History>
void BasicAsymmetricTanhClipper<History>::configure (float newBias, float newAsymmetry) noexcept
{
    if (newBias == bias && newAsymmetry == asymmetry)
        return;

    // The last input before the bias, so that the history can be re-expressed in the new shape.
    const bool wasConfigured = bias != unconfigured;
    const Sample lastSignal = wasConfigured ? history.previousInput - bias : history.previousInput;

    bias = newBias;
    asymmetry = newAsymmetry;
    positiveDrive = 1.0f + asymmetry;
    negativeDrive = 1.0f - 0.55f * asymmetry;
    positiveInverseSquare = 1.0 / ((double)positiveDrive * positiveDrive);
    negativeInverseSquare = 1.0 / ((double)negativeDrive * negativeDrive);
    outputOffset = curve (bias);

    history.previousInput = wasConfigured ? lastSignal + bias : history.previousInput;
    history.previousIntegral = integralOf (history.previousInput);
}

template class BasicAsymmetricTanhClipper<AntiderivativeHistory>;
template class BasicAsymmetricTanhClipper<AntiderivativePairHistory>;
} // namespace brekka::dsp
