/*
 * Processes the block in place: gain stage, clipper, DC blocker with tone control, then output
 * filter. Focus swaps in a different first and last pass; the choice is made once per block,
 * outside the per-pair work.
 */
#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalScream.h"

namespace brekka::dsp
{
// The Scream's circuit, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalScream::runCircuit (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    constexpr float clipperBias = 0.03f, clipperAsymmetry = 0.06f;
    circuit.clipper.configure (clipperBias, clipperAsymmetry);
    const float gain = opAmpGain, bandGain = focusBandGain, toneShare = tone;
    if (bandGain > 0.0f)
        runPairStage (circuit, pairs, numSamples,
                      [=] (State& s, FloatPair x)
                      {
                          // x minus its low-passed copy is the high-pass. The band-pass is added
                          // before the gain, so the drive amplifies the boosted band too.
                          const FloatPair hp =
                              x - s.couplingFilter.process (x) + s.focusBandPass.process (x) * bandGain;
                          // The feedback pole filters the whole sum, including the undriven x.
                          return s.feedbackPole.process (x + gain * hp);
                      });
    else
        runPairStage (circuit, pairs, numSamples,
                      [=] (State& s, FloatPair x)
                      { return opAmpStage (s.couplingFilter, s.feedbackPole, gain, x); });
    Clipping::clipPairs (circuit.clipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair y)
                  { return twoFilterTone (s.toneLow, s.toneSweep, toneShare, s.dcBlocker.process (y)); });
    // Agrees with the bandGain test above, since applyCircuitParameters sets both from the same
    // switch. With Focus off the peak would be flat, so it is skipped.
    if (focus)
        runPairStage (circuit, pairs, numSamples,
                      [] (State& s, FloatPair t)
                      { return s.outputFilter.process (s.focusPeak.process (t)); });
    else
        runPairStage (circuit, pairs, numSamples,
                      [] (State& s, FloatPair t) { return s.outputFilter.process (t); });
}
} // namespace brekka::dsp
