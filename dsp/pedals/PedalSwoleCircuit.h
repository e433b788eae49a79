#pragma once

#include "dsp/pedals/PedalSwole.h"

namespace brekka::dsp
{
// The Swole's circuit, stage by stage over the oversampled block's pairs of samples.
template <typename Clipping>
void PedalSwole::runCircuit (float* pairs, int numSamples) noexcept
{
    constexpr float stageAsymmetry = 0.04f;
    circuit.firstClipper.configure (0.0f, stageAsymmetry);
    circuit.secondClipper.configure (0.0f, stageAsymmetry);
    if (crunch)
        circuit.crunchClipper.configure (0.0f, 0.0f);

    using State = CircuitState;
    const float stageGain = crunch ? 25.0f : 8.0f, sustain = sustainGain;
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair x) { return 6.0f * (x - s.inputHighPass.process (x)); });
    if (crunch)
    {
        juce::FloatVectorOperations::multiply (pairs, 3.0f, 2 * numSamples);
        Clipping::clipPairs (circuit.crunchClipper, pairs, numSamples);
    }
    juce::FloatVectorOperations::multiply (pairs, sustain, 2 * numSamples);

    // Couplings, clippers and low-passes run as separate stages: short loops keep more samples in
    // flight than one long chain per sample.
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair v) { return (v - s.firstCoupling.process (v)) * stageGain; });
    Clipping::clipPairs (circuit.firstClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [=] (State& s, FloatPair y)
                  {
                      const FloatPair filtered = s.firstDcBlocker.process (s.firstLowPass.process (y));
                      return (filtered - s.secondCoupling.process (filtered)) * stageGain;
                  });
    Clipping::clipPairs (circuit.secondClipper, pairs, numSamples);
    runPairStage (circuit, pairs, numSamples,
                  [] (State& s, FloatPair y)
                  {
                      const FloatPair z = s.secondDcBlocker.process (s.secondLowPass.process (y));
                      // The tone stack in double, transposed direct form II.
                      auto& stack = s.toneStack;
                      const DoublePair zd (z);
                      const DoublePair t = stack.b0 * zd + stack.s1;
                      stack.s1 = stack.b1 * zd - stack.a1 * t + stack.s2;
                      stack.s2 = stack.b2 * zd - stack.a2 * t;
                      return s.outputLowPass.process (s.toneDcBlocker.process (3.0f * toFloat (t)));
                  });
}
} // namespace brekka::dsp
