/*
 * Runs one oversampled block in place through one of two distortion chains, chosen by the orange
 * flag. Both chains go from coupling and gain through a clipper supplied by the Clipping policy to
 * filters that end in the same outputLowPass. The filters and clippers keep their memory in
 * circuit, so the stages must run in this order and their state carries over from one block to the
 * next.
 */
#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalSnarl.h"

namespace brekka::dsp
{
// The Snarl's two voicings, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalSnarl::runCircuit (float* pairs, int numSamples) noexcept
{
    if (orange)
    {
        runOrange<Clipping> (pairs, numSamples);
        return;
    }
    // This asymmetry belongs to circuit.clipper alone. The orange path clips with
    // circuit.hardClipper, so it returns before this configuration.
    constexpr float normalClipperAsymmetry = -0.392f;
    circuit.clipper.configure (0.0f, normalClipperAsymmetry);
    runNormal<Clipping> (pairs, numSamples);
}

template <typename Clipping>
void PedalSnarl::runOrange (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    constexpr float clipperScale = 0.3f; // the hard clipper sees 0.3 times the drive
    // A driveGain of 10 reaches the lambda as 3. It is captured by value, so the gain stays
    // constant over the block.
    const float scaledDrive = driveGain * clipperScale;
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair x) { return (x - s.couplingFilter.process (x)) * scaledDrive; });
    Clipping::clipPairs (circuit.hardClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair y)
                  {
                      const FloatPair blocked = s.dcBlocker.process (y);
                      return s.tiltHighShelf.process (s.tiltLowShelf.process (s.scoopPeak.process (blocked)));
                  });
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair y)
                  { return s.outputLowPass.process (s.tiltDcBlocker.process (y)); });
}

template <typename Clipping>
void PedalSnarl::runNormal (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    const float drive = driveGain, toneShare = toneMix;
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair x)
                  { return opAmpStage (s.couplingFilter, s.feedbackPole, drive, x); });
    Clipping::clipPairs (circuit.clipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair y)
                  {
                      // Asymmetric clipping shifts the signal's mean, so the DC blocker runs
                      // before the tone filters see the signal.
                      const FloatPair toned =
                          twoFilterTone (s.toneLow, s.toneSweep, toneShare, s.dcBlocker.process (y));
                      return s.outputLowPass.process (toned);
                  });
}
} // namespace brekka::dsp
