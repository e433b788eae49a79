/*
 * Maps the knobs and the Crush switch to filter designs, drive and output level, and hands each
 * oversampled block to the circuit. prepare has to come first, because the designs depend on the
 * oversampled rate. It ends in a reset, and the next setParameters then fills in the chosen
 * voicing. The audio path reads only what setParameters left in circuit, driveGain and crush.
 */
#include "dsp/pedals/PedalChaos.h"

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalChaosCircuit.h"

#include <array>
#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr int order = 2;
} // namespace

void PedalChaos::prepare (double newSampleRate, int newMaxBlockSize)
{
    // Has to precede oversampledRate, which reads the sample rate and factor set here; order 2
    // gives 1 << 2 = 4x.
    prepareBase (newSampleRate, newMaxBlockSize, order);
    const float rate = oversampledRate();
    auto& ch = circuit;
    sectionDesigns[outputLowPass9].setLowPass (rate, 11000.0f, butterworthQ);
    ch.sections[outputLowPass9].setCoefficients (sectionDesigns[outputLowPass9]);
    ch.firstDcBlocker.prepare (rate);
    ch.secondDcBlocker.prepare (rate);
    ch.envelope.sampleRate = rate;
    ch.envelope.setTimes (2.0f, 45.0f);
    ch.envelopeLevel = 0.0f;
    reset();
}

void PedalChaos::setParameters (float dist, float low, float high, float level, float newMix, bool newCrush)
{
    // The reset count is compared along with the knobs because setMixAndGain must run again after
    // a reset, even if no knob moved, to start the smoothers at their targets.
    if (!parameterCache.needsUpdate (resetCount, {dist, low, high, level, newMix, switchValue (newCrush)}))
        return;

    const float rate = oversampledRate();
    const float d = clamp01 (dist), L = clamp01 (low), H = clamp01 (high);
    crush = newCrush;

    // Sections a voicing does not use keep their coefficients and states.
    auto& design = sectionDesigns;

    if (crush)
    {
        // h stays 0 up to H = 0.45 and reaches 1 at H = 1. The presence gain below then eases from
        // 4.5 down to 1.5, passing 3 at h = 0.5.
        const float h = clamp01 ((H - 0.45f) * 1.8181818f);
        design[inputHighPass0].setHighPass (rate, 106.0f, butterworthQ);
        design[midBoost1].setPeaking (rate, 1000.0f, 1.1f, 20.0f);
        design[preLowPass2].setLowPass (rate, 8500.0f, butterworthQ);
        design[low3].setPeaking (rate, 105.0f, 3.1f, 32.0f * L - 16.0f);
        design[mid4].setPeaking (rate, 300.0f, 0.7f, 16.0f * L - 5.0f);
        design[high5].setPeaking (rate, 1600.0f, 0.7f, 12.0f * H - 3.0f);
        design[crushLow6].setPeaking (rate, 105.0f, 1.8f, 6.5f);
        design[crushPresence7].setPeaking (rate, 4898.0f, 1.1f, 4.5f - 9.0f * h * h + 6.0f * h * h * h);
        design[crushAir8].setHighShelf (rate, 5200.0f, 0.55f, 13.2f * H - 6.6f);
        design[outputLowPass9].setLowPass (rate, 7500.0f + 3000.0f * H, butterworthQ);
        // Runs from 10 to 250; d = 0.5 gives about 84, against about 48 in the normal voicing,
        // which spans 6 to 186.
        driveGain = 240.0f * std::pow (d, 1.7f) + 10.0f;
    }
    else
    {
        design[inputHighPass0].setHighPass (rate, 40.0f, butterworthQ);
        design[midBoost1].setPeaking (rate, 1000.0f, 0.8f, 6.0f);
        design[preLowPass2].setLowPass (rate, 9000.0f, butterworthQ);
        design[low3].setPeaking (rate, 86.8f, 1.1f, 30.0f * L - 15.0f);
        design[mid4].setPeaking (rate, 958.5f, 2.2f, 30.0f * H - 15.0f);
        design[high5].setPeaking (rate, 1278.6f, 2.2f, 30.0f * H - 15.0f);
        design[outputLowPass9].setLowPass (rate, 11000.0f, butterworthQ);
        driveGain = 180.0f * std::pow (d, 2.1f) + 6.0f;
    }
    for (int s = 0; s < sectionCount; ++s)
        circuit.sections[s].setCoefficients (design[(size_t) s]);

    // The knob part is unity at level 0.856 and about 1.3 at full; the last factor sets a separate
    // output scale for each voicing.
    setMixAndGain (clamp01 (newMix), levelKnobGain (level, 0.685f) * (crush ? 0.33648f : 0.13572f));
}

void PedalChaos::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    for (auto& section : ch.sections)
        section.reset();
    ch.firstClipper.reset();
    ch.secondClipper.reset();
    ch.firstDcBlocker.reset();
    ch.secondDcBlocker.reset();
    ch.envelopeLevel = 0.0f;
}

void PedalChaos::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
