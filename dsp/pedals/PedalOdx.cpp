/*
 * Designs the overdrive's filters and gains and steers the Push fade that runCircuit steps
 * through. prepare sets the fixed filters and the fade length, then ends in reset, which clears
 * the fade. The first setParameters after that jumps straight to the Push position, while later
 * ones fade from wherever the weight stands.
 */
#include "dsp/pedals/PedalOdx.h"

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalOdxCircuit.h"

#include <cmath>

namespace brekka::dsp
{
namespace
{
constexpr int order = 2;
constexpr double pushFadeSeconds = 0.005;
} // namespace

void PedalOdx::prepare (double newSampleRate, int newMaxBlockSize)
{
    prepareBase (newSampleRate, newMaxBlockSize, order);
    const float rate = oversampledRate();
    auto& ch = circuit;
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.postClipLowPass })
        pole->prepare (rate);
    ch.couplingFilter.setCutoff (720.0f);
    ch.postClipLowPass.setCutoff (5500.0f);
    BiquadCoefficients midDesign, outputDesign;
    midDesign.setPeaking (rate, 850.0f, 0.7f, 3.0f);
    outputDesign.setLowPass (rate, 9000.0f, butterworthQ);
    ch.midPeak.setCoefficients (midDesign);
    ch.outputLowPass.setCoefficients (outputDesign);
    ch.dcBlocker.prepare (rate);
    // The fade is counted in pairs at the oversampled rate: 0.005 s at 192 kHz gives 960. reset
    // leaves this length alone.
    ch.pushRamp.length = (int) std::floor (pushFadeSeconds * rate);
    ch.pushRamp.value = ch.pushRamp.target;
    ch.pushRamp.remaining = 0;
    reset();
}

void PedalOdx::setParameters (float drive, float tone, float level, float bass, bool push)
{
    if (!parameterCache.needsUpdate (resetCount, {drive, tone, level, bass, switchValue (push)}))
        return;

    const float rate = oversampledRate();
    // 1 + (10 kΩ + 1 MΩ·h) / 4.7 kΩ, with its pole 1 / (2π·51 pF·(10 kΩ + 1 MΩ·h)).
    const float h = std::pow (clamp01 (drive), 1.7f);
    // Runs from about 3.1 to 215.9. Half drive gives h = 0.31 and a gain of about 69.
    driveGain = 212.76596f * h + 3.1276596f;
    // The pole falls as the gain rises: before limitFeedbackPoleHz it is about 312 kHz at h = 0
    // and 3.1 kHz at h = 1.
    const float poleHz = limitFeedbackPoleHz (1.9607843e10f / (6283185.5f * h + 62831.855f));

    BiquadCoefficients toneDesign, bassDesign, pushDesign;
    toneDesign.setHighShelf (rate, 2700.0f, 0.7f, 16.0f * clamp01 (tone) - 8.0f);
    bassDesign.setPeaking (rate, 100.0f, 0.9f, 48.0f * clamp01 (bass) - 24.0f);
    // +6 dB (A = 1.4125376) with Push, flat without.
    pushDesign.setLowShelf (rate, 540.0f, 0.8f, push ? 6.0f : 0.0f);

    const float pushTarget = push ? 1.0f : 0.0f;
    circuit.feedbackPole.setCutoff (poleHz);
    circuit.toneShelf.setCoefficients (toneDesign);
    circuit.bassPeak.setCoefficients (bassDesign);
    circuit.pushShelf.setCoefficients (pushDesign);
    // The first setting after a reset applies Push at once; later changes fade the mid peak.
    auto& ramp = circuit.pushRamp;
    if (! pushRampInitialised)
    {
        ramp.value = ramp.target = pushTarget;
        ramp.remaining = 0;
    }
    else if (pushTarget != ramp.target)
    {
        // Reached only when Push itself has flipped, so turning another knob leaves a running fade
        // undisturbed.
        ramp.target = pushTarget;
        if (ramp.length > 0)
        {
            ramp.remaining = ramp.length;
            // Starting from the current weight avoids a jump when Push is reversed midway: from
            // 0.5 back to 0 over 960 pairs, the step is -0.5 / 960. The length test above keeps
            // this from dividing by zero.
            ramp.step = (pushTarget - ramp.value) / (float) ramp.length;
        }
        else
        {
            ramp.value = pushTarget;
            ramp.remaining = 0;
        }
    }
    pushRampInitialised = true;

    const float pushGain = push ? 0.2039563f : 0.17358f;
    // The divisor offsets part of the drive's gain, growing from about 1.03 at no drive to 3.0 at
    // full drive.
    setMixAndGain (1.0f, levelKnobGain (level, 0.6f) * pushGain / (1.0f + 0.0093f * driveGain));
}

void PedalOdx::reset()
{
    PedalBase::reset();
    auto& ch = circuit;
    for (auto* pole : { &ch.couplingFilter, &ch.feedbackPole, &ch.postClipLowPass })
        pole->reset();
    ch.clipper.reset();
    ch.dcBlocker.reset();
    for (auto* section : { &ch.bassPeak, &ch.toneShelf, &ch.pushShelf, &ch.midPeak, &ch.outputLowPass })
        section->reset();
    ch.pushRamp.value = ch.pushRamp.target = 0.0f;
    ch.pushRamp.remaining = 0;
    // Without this, the zeroed target would make a Push that is on look like a change, and the
    // next setting would fade it in.
    pushRampInitialised = false;
}

void PedalOdx::processOversampled (float* pairs, int numSamples)
{
    dispatchCircuit<AntiAliasedClipping> (*this, pairs, numSamples);
}
} // namespace brekka::dsp
