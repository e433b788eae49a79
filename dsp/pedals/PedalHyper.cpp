/*
 * Turns the knobs into gains, a clipping bias and filter coefficients, which the audio path then
 * reads. prepare designs the fixed filters and ends in reset; setParameters designs the rest at
 * the oversampled rate, so it has to run after prepare. processOversampled hands the block to
 * runCircuit, which works from the values left in the members and the circuit state.
 */
#include "dsp/pedals/PedalHyper.h"

#include "dsp/pedals/PedalHyperCircuit.h"
#include "dsp/primitives/DspMath.h"

#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr int order = 3;
constexpr float shelfSlope = 0.7f;
} // namespace

void PedalHyper::prepare (double newSampleRate, int newMaxBlockSize)
{
    prepareBase (newSampleRate, newMaxBlockSize, order);
    const float rate = oversampledRate();
    auto& ch = circuit;
    BiquadCoefficients burnDesign;
    burnDesign.setBandPass (rate, 1700.0f, 0.55f);
    ch.burnBandPass.setCoefficients (burnDesign);
    for (auto* blocker : { &ch.burnDcBlocker, &ch.inputDcBlocker, &ch.clipDcBlocker })
        blocker->prepare (rate);
    ch.toneLowPass.prepare (rate);
    ch.toneLowPass.setCutoff (7000.0f);
    reset();
}

void PedalHyper::setParameters (float fuzz, float tone, float newBurn, float newMix, bool newSquare)
{
    if (!parameterCache.needsUpdate (resetCount, {fuzz, tone, newBurn, newMix, switchValue (newSquare)}))
        return;

    const float rate = oversampledRate();
    const float f = clamp01 (fuzz);
    const float t = clamp01 (tone);
    square = newSquare;
    // Burn stops at 0.75, so runCircuit's dry share stays at 0.7 or more and its burn share at
    // 1.275 or less.
    burn = 0.75f * clamp01 (newBurn);

    // The clamped f keeps a negative base out of these fractional powers, which would give NaN.
    // Half fuzz gives a normal gain of about 90, full fuzz 400.
    normalGain = 396.0f * std::pow (f, 2.2f) + 4.0f;
    squareGain = 220.0f * std::pow (f, 1.9f) + 8.0f;
    // 0.16 at no fuzz, about 0.01 from 0.85 up.
    const float m = clamp01 (1.1764705f * f);
    squareBias = 0.16f - (0.45f - 0.29999998f * m) * m * m;

    BiquadCoefficients high, low, input;
    // The normal voicing gets 0 dB shelves, so runCircuit can keep both in the chain for either
    // voicing. In Square, full tone means +8 dB of highs and -3 dB of lows.
    high.setHighShelf (rate, 1600.0f, shelfSlope, square ? 24.0f * t - 16.0f : 0.0f);
    low.setLowShelf (rate, 300.0f, shelfSlope, square ? 3.0f - 6.0f * t : 0.0f);
    // -10 dB (A = 0.56234133) before the gain in the normal voicing, flat in Square.
    input.setLowShelf (rate, 280.0f, 0.6f, square ? 0.0f : -10.0f);
    // Half tone gives 2366 Hz; the ends lie 3.86 octaves away, at about 163 Hz and 34 kHz.
    const float toneHz = square ? 8500.0f : 2366.0f * std::exp2 ((t - 0.5f) * 7.72f);
    circuit.highShelf.setCoefficients (high);
    circuit.lowShelf.setCoefficients (low);
    circuit.inputShelf.setCoefficients (input);
    circuit.toneLowPass.setCutoff (toneHz);

    setMixAndGain (clamp01 (newMix), square ? 0.16484371f : 0.15333712f);
}

void PedalHyper::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    for (auto* section : { &ch.burnBandPass, &ch.inputShelf, &ch.lowShelf, &ch.highShelf })
        section->reset();
    for (auto* blocker : { &ch.burnDcBlocker, &ch.inputDcBlocker, &ch.clipDcBlocker })
        blocker->reset();
    ch.hardClipper.reset();
    ch.toneLowPass.reset();
}

void PedalHyper::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
