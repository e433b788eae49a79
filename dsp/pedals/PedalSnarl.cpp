/*
 * Designs one of two voicings from the same knobs and leaves the choice in a flag for the audio
 * path. The voicings share the coupling filter, the output low-pass and driveGain, so
 * setParameters sets these for either one; the other filters it designs belong to a single voicing
 * and keep their old coefficients while the other is in use. prepare has to run first, as the
 * designs use the oversampled rate.
 */
#include "dsp/pedals/PedalSnarl.h"

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalSnarlCircuit.h"

#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr int order = 3;
constexpr float tiltHz = 1200.0f, tiltSlope = 0.7f;
constexpr float scoopHz = 700.0f, scoopQ = 0.9f, scoopDb = -7.5f;
} // namespace

void PedalSnarl::prepare (double newSampleRate, int newMaxBlockSize)
{
    prepareBase (newSampleRate, newMaxBlockSize, order);
    const float rate = oversampledRate();
    auto& ch = circuit;
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.toneLow, &ch.toneSweep })
        pole->prepare (rate);
    BiquadCoefficients outputDesign;
    // A starting design only: setParameters replaces it with 6500 Hz or 8000 Hz.
    outputDesign.setLowPass (rate, 12000.0f, butterworthQ);
    ch.outputLowPass.setCoefficients (outputDesign);
    ch.dcBlocker.prepare (rate);
    ch.tiltDcBlocker.prepare (rate);
    reset();
}

void PedalSnarl::setParameters (float dist, float tone, float level, float newMix, bool newOrange)
{
    if (!parameterCache.needsUpdate (resetCount, {dist, tone, level, newMix, switchValue (newOrange)}))
        return;

    const float rate = oversampledRate();
    const float d = clamp01 (dist);
    const float u = clamp01 (tone) - 0.5f;
    // With u from -0.5 to 0.5, the mix stays between 0.075 and 0.925, so neither end of the tone
    // knob reaches 0 or 1.
    toneMix = 0.85f * u + 0.5f;
    orange = newOrange;

    BiquadCoefficients outputDesign;
    if (orange)
    {
        // Runs from 25 to 225, about 91 at half dist.
        driveGain = 25.0f + 200.0f * std::pow (d, 1.6f);
        // Both shelves turn at 1200 Hz, so the tone knob tilts the spectrum around it.
        BiquadCoefficients highShelf, lowShelf, scoop;
        // The opposite signs make the tilt: full tone (u = 0.5) gives about +11 dB of highs and -6
        // dB of lows, and the centre leaves both flat.
        highShelf.setHighShelf (rate, tiltHz, tiltSlope, 22.1f * u);
        lowShelf.setLowShelf (rate, tiltHz, tiltSlope, -11.9f * u);
        scoop.setPeaking (rate, scoopHz, scoopQ, scoopDb);
        outputDesign.setLowPass (rate, 6500.0f, butterworthQ);
        circuit.tiltHighShelf.setCoefficients (highShelf);
        circuit.tiltLowShelf.setCoefficients (lowShelf);
        circuit.scoopPeak.setCoefficients (scoop);
        circuit.couplingFilter.setCutoff (110.0f);
    }
    else
    {
        // 1 + (10 kΩ + 500 kΩ·p) / 4.7 kΩ, with its pole 1 / (2π·51 pF·(10 kΩ + 500 kΩ·p)).
        const float p = std::pow (d, 1.7f);
        // Runs from about 3.1 to 109.5, while the pole below falls from about 312 kHz to 6.1 kHz
        // before limitFeedbackPoleHz.
        driveGain = 106.38298f * p + 3.1276596f;
        const float poleHz = limitFeedbackPoleHz (1.0f / (0.00016022123f * p + 3.2044245e-6f));
        outputDesign.setLowPass (rate, 8000.0f, butterworthQ);
        circuit.couplingFilter.setCutoff (720.0f);
        circuit.feedbackPole.setCutoff (poleHz);
        circuit.toneLow.setCutoff (723.0f);
        // About 900 Hz to 3200 Hz, with 2050 Hz at the centre.
        circuit.toneSweep.setCutoff (2050.0f + 2295.0f * u);
    }
    circuit.outputLowPass.setCoefficients (outputDesign);

    // Orange uses a fixed gain whatever the drive. The normal voicing falls from about 0.36 to
    // 0.12 as the drive rises, offsetting part of its gain.
    const float voicingGain = orange ? 0.1466f : 0.37767f / (1.0f + 0.0187f * driveGain);
    setMixAndGain (clamp01 (newMix), voicingGain * levelKnobGain (level, 0.70000005f));
}

void PedalSnarl::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    // Both voicings are cleared, including the idle one, so a later switch doesn't bring back
    // signal from before the reset.
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.toneLow, &ch.toneSweep })
        pole->reset();
    ch.clipper.reset();
    ch.hardClipper.reset();
    for (auto* section : { &ch.scoopPeak, &ch.tiltLowShelf, &ch.tiltHighShelf, &ch.outputLowPass })
        section->reset();
    ch.dcBlocker.reset();
    ch.tiltDcBlocker.reset();
}

void PedalSnarl::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
