/*
 * Designs the Scream's circuit and works out the output gain that goes with it. setParameters
 * skips unchanged knobs and passes that gain on with the mix. applyCircuitParameters touches
 * neither the mix nor the cache, which lets PedalMerciless reuse it. prepare has to come first,
 * since the designs use the oversampled rate.
 */
#include "dsp/pedals/PedalScream.h"

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalScreamCircuit.h"

namespace brekka::dsp
{
namespace
{
constexpr int order = 2;
constexpr float focusHz = 1150.0f;
constexpr float focusBandPassQ = 1.8f, focusPeakQ = 1.2f;
constexpr float focusPeakDb = 3.5f, focusBandGainOn = 2.2f;
constexpr float couplingHz = 720.0f, focusCouplingHz = 900.0f;
constexpr float toneLowHz = 723.0f, outputFilterHz = 6200.0f, initialFeedbackPoleHz = 3200.0f;
} // namespace

void PedalScream::prepare (double newSampleRate, int newMaxBlockSize)
{
    prepareBase (newSampleRate, newMaxBlockSize, order);
    const float rate = oversampledRate();
    auto& ch = circuit;
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.toneLow, &ch.toneSweep, &ch.outputFilter })
        pole->prepare (rate);
    ch.feedbackPole.setCutoff (initialFeedbackPoleHz);
    ch.outputFilter.setCutoff (outputFilterHz);
    BiquadCoefficients bandPass, peak;
    // The band-pass depends on the rate alone, so this is its only design. The peak starts flat
    // and is redesigned by applyCircuitParameters, because Focus changes its gain.
    bandPass.setBandPass (rate, focusHz, focusBandPassQ);
    peak.setPeaking (rate, focusHz, focusPeakQ, 0.0f);
    ch.focusBandPass.setCoefficients (bandPass);
    ch.focusPeak.setCoefficients (peak);
    ch.dcBlocker.prepare (rate);
    reset();
}

void PedalScream::setParameters (float drive, float newTone, float level, float newMix, bool newFocus)
{
    if (!parameterCache.needsUpdate (resetCount, {drive, newTone, level, newMix, switchValue (newFocus)}))
        return;
    const float gain = applyCircuitParameters (drive, newTone, level, newFocus);
    setMixAndGain (clamp01 (newMix), gain);
}

float PedalScream::applyCircuitParameters (float drive, float newTone, float level, bool newFocus)
{
    const float rate = oversampledRate();
    const float d = clamp01 (drive);
    focus = newFocus;

    // A value above 0 also selects the Focus gain stage in runCircuit, so it must be 0 with Focus
    // off.
    focusBandGain = focus ? focusBandGainOn : 0.0f;
    BiquadCoefficients peak;
    peak.setPeaking (rate, focusHz, focusPeakQ, focus ? focusPeakDb : 0.0f);

    // 1 + (51 kΩ + 500 kΩ·d) / 4.7 kΩ, with its pole 1 / (2π·51 pF·(51 kΩ + 500 kΩ·d)).
    opAmpGain = 106.38298f * d + 11.851064f;
    // No drive gives a gain of 11.9 and a pole near 61 kHz; full drive gives 118.2 and about 5.7
    // kHz.
    const float poleHz = limitFeedbackPoleHz (1.9607843e10f / (3141592.8f * d + 320442.47f));

    tone = clamp01 (newTone);
    circuit.couplingFilter.setCutoff (focus ? focusCouplingHz : couplingHz);
    circuit.focusPeak.setCoefficients (peak);
    circuit.feedbackPole.setCutoff (poleHz);
    circuit.toneLow.setCutoff (toneLowHz);
    // Sweeps from 700 Hz to 3200 Hz. The same tone value also reaches twoFilterTone as its share
    // in runCircuit.
    circuit.toneSweep.setCutoff (700.0f + 2500.0f * tone);

    // The divisor rises from about 1.07 to 1.71 over the drive range, offsetting part of the added
    // gain.
    return levelKnobGain (level, 0.6f) * (focus ? 0.29188f : 0.31062f) / (1.0f + 0.006f * opAmpGain);
}

void PedalScream::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.toneLow, &ch.toneSweep, &ch.outputFilter })
        pole->reset();
    ch.focusBandPass.reset();
    ch.focusPeak.reset();
    ch.clipper.reset();
    ch.dcBlocker.reset();
}

void PedalScream::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
