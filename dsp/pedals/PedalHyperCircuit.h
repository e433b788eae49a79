/*
 * Processes the block in place, one full pass per stage: the input shelf in the normal voicing,
 * burn, gain and bias, the clipper, then DC blocking, shelves and low-pass. Each stage reads what
 * the one before it wrote, so their order sets the sound.
 */
#pragma once

#include "dsp/pedals/PedalHyper.h"

#include <cmath>

namespace brekka::dsp
{
// The Hyper's circuit, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalHyper::runCircuit (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    if (! square)
        runPairStage (circuit, pairs, numSamples,
                      [] (State& s, FloatPair x)
                      { return s.inputDcBlocker.process (s.inputShelf.process (x)); });
    constexpr float burnIdleBelow = 1e-4f;
    if (burn > burnIdleBelow)
    {
        // A smoothed full-wave rectifier adds an octave-like component.
        const float dryShare = 1.0f - 0.4f * burn, burnShare = 1.7f * burn;
        runPairStage (circuit, pairs, numSamples,
                      [=] (State& s, FloatPair x)
                      {
                          // 0.015 is the square root of 2.25e-4, so silence gives 0. For x = 0.02
                          // or -0.02 the result is 2 * (0.025 - 0.015) = 0.02.
                          const FloatPair rectified = 2.0f * (sqrt (x * x + 2.25e-4f) - 0.015f);
                          return dryShare * x
                                 + burnShare * s.burnBandPass.process (s.burnDcBlocker.process (rectified));
                      });
    }
    const float gain = square ? squareGain : normalGain, bias = square ? squareBias : 0.0f;
    // A pair holds one sample per channel, hence 2 * numSamples floats. The bias is added after
    // the gain, so the fuzz gain doesn't scale it; the DC blocker behind the clipper takes out the
    // offset it leaves.
    for (int i = 0; i < 2 * numSamples; ++i)
        pairs[i] = pairs[i] * gain + bias;
    Clipping::clipPairs (circuit.hardClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair y) {
                      return s.toneLowPass.process (
                          s.highShelf.process (s.lowShelf.process (s.clipDcBlocker.process (y))));
                  });
}
} // namespace brekka::dsp
