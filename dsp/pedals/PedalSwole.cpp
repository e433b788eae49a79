/*
 * Sets up a fuzz that runs at eight times the sample rate and turns its knob values into gains and
 * tone stack coefficients. prepare tunes the fixed filters and clears the state, setParameters
 * recomputes only what has changed, and processOversampled hands the block to runCircuit through
 * the base class. The circuit struct is shared by all of these, and setFilter needs the rate
 * stored by prepare.
 */
#include "dsp/pedals/PedalSwole.h"

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalSwoleCircuit.h"

#include <algorithm>
#include <cmath>

namespace brekka::dsp
{
namespace
{
// Two to the power of this order is the factor 8.0 in prepare, so the two must change together.
constexpr int order = 3;
// Output level by [crunch][scoop].
constexpr float voicingLevel[2][2] = {{0.13735f, 0.31953f}, {0.11224f, 0.2278f}};
} // namespace

void PedalSwole::prepare (double newSampleRate, int newMaxBlockSize)
{
    prepareBase (newSampleRate, newMaxBlockSize, order);
    oversampledRateDouble = 8.0 * newSampleRate;
    const float rate = oversampledRate();
    auto& ch = circuit;
    const std::pair<OnePoleLowPassPair*, float> poles[] = {
        { &ch.inputHighPass, 30.0f },  { &ch.firstCoupling, 35.0f },   { &ch.secondCoupling, 35.0f },
        { &ch.firstLowPass, 5200.0f }, { &ch.secondLowPass, 5200.0f }, { &ch.outputLowPass, 9000.0f }
    };
    for (const auto& [pole, cutoffHz] : poles)
    {
        pole->prepare (rate);
        pole->setCutoff (cutoffHz);
    }
    for (auto* blocker : { &ch.firstDcBlocker, &ch.secondDcBlocker, &ch.toneDcBlocker })
        blocker->prepare (rate);
    // Clamped knob values lie in 0 to 1, so -1 can match neither cache. The next update that
    // passes the parameter cache therefore redesigns the tone stack for the new rate.
    cachedFilter = cachedScoop = -1.0f;
    reset();
}

void PedalSwole::setParameters (float loudness, float filter, float sustain, float newMix, bool newCrunch,
                                bool scoop)
{
    if (!parameterCache.needsUpdate (
            resetCount, {loudness, filter, sustain, newMix, switchValue (newCrunch), switchValue (scoop)}))
        return;

    crunch = newCrunch;
    // Maps the knob exponentially from -44 dB to 0 dB: 0 gives about 0.0063, 0.5 about 0.079 and 1
    // exactly unity.
    sustainGain = std::pow (10.0f, 2.2f * clamp01 (sustain) - 2.2f);

    const float f = clamp01 (filter), s = switchValue (scoop);
    if (f != cachedFilter || s != cachedScoop)
    {
        cachedFilter = f;
        cachedScoop = s;
        setFilter (f, scoop);
    }

    setMixAndGain (clamp01 (newMix),
                   levelKnobGain (loudness, 0.6f) * voicingLevel[crunch ? 1 : 0][scoop ? 1 : 0]);
}

void PedalSwole::setFilter (float filter, bool scoop)
{
    // The stack's analog transfer function (N2·s² + N1·s + N0) / (D2·s² + D1·s + D0) from its
    // component values, then the bilinear transform. G is the 56 kΩ mid path, removed by Scoop; the
    // filter potentiometer's two halves are at least 100 Ω each.
    const double x = filter;
    const double G = scoop ? 0.0 : 1.785714285714286e-05;
    // The 100 Ω floor keeps either half from reaching zero at the ends of travel. With Scoop on,
    // filter 0 gives a gain of about 0.58 at DC and 0.001 at the top of the band; filter 1 gives
    // about 0.12 and 0.998.
    const double Ra = std::max (x * 100000.0, 100.0);
    const double Rb = std::max ((1.0 - x) * 100000.0, 100.0);

    const double q1 = G * 0.001833 + G * 7.26e-05;
    const double q2 = G * 2.8314000000000004;
    const double q3 = G * 0.001833 * 22000.0;

    const double N0 = (((Ra + 39000.0) * G + 1.0) * Rb + Ra * G * 22000.0) * 100000.0 + G * 8.58e13 + 2.2e9;
    const double N1 =
        ((q1 * Ra + q2) * Rb + q3 * Ra) * 100000.0 + (Ra + Rb) * 7.260000000000001 + 283140.00000000006;
    const double N2 = (Rb * G + 1.0) * Ra * 0.013307580000000001;
    const double D0 = (G * 100000.0 * Ra + G * 3.9e9 + 139000.0) * Rb + G * 8.58e13 +
                      (G * 22000.0 * 100000.0 + 122000.0) * Ra + Rb * Ra + 6.958e9;
    const double D1 = ((q1 * 100000.0 + 0.001833 + 7.26e-05) * Ra + 193.3914 + q2 * 100000.0) * Rb +
                      (q3 * 100000.0 + 230.886) * Ra + 4315740.0;
    const double D2 = (G * 0.013307580000000001 * Ra + 0.013307580000000001) * Rb +
                      Ra * 0.013307580000000001 + Rb * Ra * 1.330758e-07;

    // The bilinear transform replaces s by K(1 - z^-1)/(1 + z^-1). The denominator terms are all
    // positive, so a0 cannot be zero and the poles stay inside the unit circle.
    const double K = 2.0 * oversampledRateDouble;
    const double K2 = K * K;
    const double a0 = D2 * K2 + D1 * K + D0;
    auto& section = circuit.toneStack;
    section.b0 = (N2 * K2 + N1 * K + N0) / a0;
    section.b1 = 2.0 * (N0 - N2 * K2) / a0;
    section.b2 = (N2 * K2 - N1 * K + N0) / a0;
    section.a1 = 2.0 * (D0 - D2 * K2) / a0;
    section.a2 = (D2 * K2 - D1 * K + D0) / a0;
}

void PedalSwole::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    for (auto* pole : { &ch.inputHighPass, &ch.firstCoupling, &ch.secondCoupling, &ch.firstLowPass,
                        &ch.secondLowPass, &ch.outputLowPass })
        pole->reset();
    for (auto* clip : { &ch.crunchClipper, &ch.firstClipper, &ch.secondClipper })
        clip->reset();
    for (auto* blocker : { &ch.firstDcBlocker, &ch.secondDcBlocker, &ch.toneDcBlocker })
        blocker->reset();
    // Only the two delay values are cleared; the coefficients stay, so a reset needs no new filter
    // design.
    ch.toneStack.s1 = ch.toneStack.s2 = 0.0;
}

void PedalSwole::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
