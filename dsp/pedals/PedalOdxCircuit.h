/*
 * Processes the block in place, with one pass each for the gain stage, the clipper and the
 * equaliser. The last pass also moves the Push fade on by one step per pair, and the ramp lives in
 * the circuit state, so a fade can span several blocks.
 */
#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalOdx.h"

namespace brekka::dsp
{
// The OD-X's circuit, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalOdx::runCircuit (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    constexpr float clipperAsymmetry = -0.392f;
    circuit.clipper.configure (0.0f, clipperAsymmetry);
    const float drive = driveGain;
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair x)
                  { return opAmpStage (s.couplingFilter, s.feedbackPole, drive, x); });
    Clipping::clipPairs (circuit.clipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair v)
                  {
                      const FloatPair y = s.postClipLowPass.process (s.dcBlocker.process (v));
                      const FloatPair a = s.pushShelf.process (s.toneShelf.process (s.bassPeak.process (y)));
                      // The mid peak runs even at weight 0, so its state already follows the
                      // signal when a fade begins.
                      const FloatPair b = s.midPeak.process (a);
                      auto& ramp = s.pushRamp;
                      float weight = ramp.target;
                      if (ramp.remaining > 0)
                      {
                          --ramp.remaining;
                          // The last step lands exactly on the target, so rounding in the added
                          // steps leaves no residue.
                          ramp.value = ramp.remaining == 0 ? ramp.target : ramp.value + ramp.step;
                          weight = ramp.value;
                      }
                      return s.outputLowPass.process (a + (b - a) * weight);
                  });
}
} // namespace brekka::dsp
