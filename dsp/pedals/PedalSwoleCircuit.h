#pragma once

#include "dsp/pedals/PedalSwole.h"

namespace brekka::dsp
{
// The Swole's circuit, stage by stage over the oversampled block.
template <typename Clipping, int numChannels>
void PedalSwole::runCircuit (float* const* samples, int numSamples) noexcept
{
    constexpr float stageAsymmetry = 0.04f;
    for (auto& ch : channel)
    {
        ch.firstClipper.configure (0.0f, stageAsymmetry);
        ch.secondClipper.configure (0.0f, stageAsymmetry);
        if (crunch)
            ch.crunchClipper.configure (0.0f, 0.0f);
    }

    const float stageGain = crunch ? 25.0f : 8.0f, sustain = sustainGain;
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float x) { return 6.0f * (x - s.inputHighPass.process (x)); });
    if (crunch)
        runStage<numChannels> (channel, samples, numSamples,
                               [=] (Channel& s, float v)
                               { return Clipping::clip (s.crunchClipper, 3.0f * v) * sustain; });
    else
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (samples[c], sustain, numSamples);

    // Couplings, clippers and low-passes run as separate stages: short loops keep more samples in
    // flight than one long chain per sample.
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float v)
                           { return (v - s.firstCoupling.process (v)) * stageGain; });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float u) { return Clipping::clip (s.firstClipper, u); });
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float y)
                           {
                               const float filtered = s.firstDcBlocker.process (s.firstLowPass.process (y));
                               return (filtered - s.secondCoupling.process (filtered)) * stageGain;
                           });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float u) { return Clipping::clip (s.secondClipper, u); });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           {
                               const float z = s.secondDcBlocker.process (s.secondLowPass.process (y));
                               // The tone stack in double, transposed direct form II.
                               auto& stack = s.toneStack;
                               const double zd = z;
                               const double t = stack.b0 * zd + stack.s1;
                               stack.s1 = stack.b1 * zd - stack.a1 * t + stack.s2;
                               stack.s2 = stack.b2 * zd - stack.a2 * t;
                               return s.outputLowPass.process (s.toneDcBlocker.process (3.0f * (float) t));
                           });
}
} // namespace brekka::dsp
