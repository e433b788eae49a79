#include "dsp/primitives/AsymmetricTanhClipper.h"

namespace brekka::dsp
{
void AsymmetricTanhClipper::configure (float newBias, float newAsymmetry) noexcept
{
    if (newBias == bias && newAsymmetry == asymmetry)
        return;

    // The last input before the bias, so that the history can be re-expressed in the new shape.
    const bool wasConfigured = bias != unconfigured;
    const float lastSignal = wasConfigured ? previousInput - bias : previousInput;

    bias = newBias;
    asymmetry = newAsymmetry;
    positiveDrive = 1.0f + asymmetry;
    negativeDrive = 1.0f - 0.55f * asymmetry;
    positiveInverseSquare = 1.0 / ((double)positiveDrive * positiveDrive);
    negativeInverseSquare = 1.0 / ((double)negativeDrive * negativeDrive);
    outputOffset = curve (bias);

    previousInput = wasConfigured ? lastSignal + bias : previousInput;
    previousIntegral = integralOf (previousInput);
}
} // namespace brekka::dsp
