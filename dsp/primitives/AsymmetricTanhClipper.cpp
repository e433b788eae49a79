/*
 * Derives the clipper's constants from bias and asymmetry and carries the stored history over to
 * the new curve.
 */
#include "dsp/primitives/AsymmetricTanhClipper.h"

namespace brekka::dsp
{
template <typename History>
void BasicAsymmetricTanhClipper<History>::configure (float newBias, float newAsymmetry) noexcept
{
    if (newBias == shape.bias && newAsymmetry == asymmetry)
        return;

    // The last input before the bias, so that the history can be re-expressed in the new shape.
    const bool wasConfigured = shape.bias != unconfigured;
    const Sample lastSignal = wasConfigured ? history.previousInput - shape.bias : history.previousInput;

    shape.bias = newBias;
    asymmetry = newAsymmetry;
    shape.positiveDrive = 1.0f + asymmetry;
    // An asymmetry of 0.4 gives drives of 1.4 and 0.78.
    shape.negativeDrive = 1.0f - 0.55f * asymmetry;
    shape.positiveInverseSquare = 1.0 / ((double) shape.positiveDrive * shape.positiveDrive);
    shape.negativeInverseSquare = 1.0 / ((double) shape.negativeDrive * shape.negativeDrive);
    // Needs the new drives and bias, since curve reads them.
    shape.outputOffset = curve (shape.bias);

    history.previousInput = wasConfigured ? lastSignal + shape.bias : history.previousInput;
    // Integrals of the old and new curve must not mix: over a short step their difference would
    // come out as a spike.
    history.previousIntegral = integralOf (history.previousInput);
}

template class BasicAsymmetricTanhClipper<AntiderivativeHistory>;
template class BasicAsymmetricTanhClipper<AntiderivativePairHistory>;
} // namespace brekka::dsp
