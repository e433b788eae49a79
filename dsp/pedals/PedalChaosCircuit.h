/*
 * Runs the distortion as a chain of passes over the whole block, because clipPairs takes a block
 * at a time while the filters step pair by pair. Both voicings share the input filters, drive and
 * first clipper, then go their own way through the second clipper and the equaliser. The passes
 * work in place on pairs and share circuit; runPairStage writes its states back after each pass,
 * so the clippers and the next pass see them up to date.
 */
#pragma once

#include "dsp/pedals/PedalChaos.h"

#include <cmath>

namespace brekka::dsp
{
// Dead zone between the clippers of the normal voicing: a smooth max(|l| - 0.055, 0) with a rounded
// knee of half-width 0.03025, signed like l and 0 at l = 0.
inline FloatPair PedalChaos::deadZone (FloatPair l) noexcept
{
    // 0.0009150625 is 0.03025 squared, the knee term under the root.
    const FloatPair z = abs (l) - 0.055f;
    const FloatPair m = 0.5f * (z + sqrt (z * z + 0.0009150625f));
    // At l = 0, m is 0.00388496, so subtracting it makes both signs meet at 0 without a step. Any
    // change to the threshold or knee needs this constant worked out again. For l = 0.5 the result
    // is about 0.4416.
    return select (l > 0.0f, m - 0.00388496f, 0.00388496f - m);
}

// The Chaos's two voicings, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalChaos::runCircuit (float* pairs, int numSamples) noexcept
{
    // Set on every block, since setParameters may have switched the voicing since the last one.
    circuit.firstClipper.configure (crush ? 0.045f : 0.015f, crush ? 0.06f : 0.08f);
    circuit.secondClipper.configure (0.0f, crush ? 0.12f : 0.04f);
    if (crush)
        runCrush<Clipping> (pairs, numSamples);
    else
        runNormal<Clipping> (pairs, numSamples);
}

template <typename Clipping>
void PedalChaos::runNormal (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    runInputStages<Clipping> (pairs, numSamples, 0.5f);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair e)
                  {
                      const FloatPair l = s.firstDcBlocker.process (e);
                      // The plain share keeps quiet signals from vanishing in the dead zone: the
                      // slope is about 0.37 at zero and rises to 2.47 for large inputs.
                      return 2.2419999f * deadZone (l) + 0.22799999f * l;
                  });
    Clipping::clipPairs (circuit.secondClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair n)
                  {
                      const FloatPair y = s.secondDcBlocker.process (n);
                      auto* e = s.sections;
                      return e[outputLowPass9].process (
                          e[high5].process (e[mid4].process (e[low3].process (y))));
                  });
}

template <typename Clipping>
void PedalChaos::runCrush (float* pairs, int numSamples) noexcept
{
    using State = CircuitState;
    runInputStages<Clipping> (pairs, numSamples, 0.45f);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair e) { return 2.4f * s.firstDcBlocker.process (e); });
    Clipping::clipPairs (circuit.secondClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair n)
                  {
                      // The follower takes the clipper's output before the reduction and is
                      // updated first, so a peak already lowers its own sample. A level of 1
                      // divides by 1.55.
                      s.envelopeLevel = s.envelope.follow (s.envelopeLevel, abs (n));
                      const FloatPair y = s.secondDcBlocker.process (n / (1.0f + 0.55f * s.envelopeLevel));
                      auto* e = s.sections;
                      return e[low3].process (e[crushPresence7].process (e[crushLow6].process (y)));
                  });
    // Completes the order E6, E7, E3, E4, E5, E8, E9. The two passes use different sections, so
    // splitting them does not alter the result.
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair y)
                  {
                      auto* e = s.sections;
                      return e[outputLowPass9].process (
                          e[crushAir8].process (e[high5].process (e[mid4].process (y))));
                  });
}

template <typename Clipping>
void PedalChaos::runInputStages (float* pairs, int numSamples, float firstClipperScale) noexcept
{
    using State = CircuitState;
    const float drive = driveGain;
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair x)
                  {
                      auto* e = s.sections;
                      return e[preLowPass2].process (e[midBoost1].process (e[inputHighPass0].process (x)))
                             * drive;
                  });
    // Counts floats, two per pair. With the drive, the normal voicing's total gain here is 3 to 93
    // and Crush's 4.5 to 112.5.
    juce::FloatVectorOperations::multiply (pairs, firstClipperScale, 2 * numSamples);
    Clipping::clipPairs (circuit.firstClipper, pairs, numSamples);
}
} // namespace brekka::dsp
