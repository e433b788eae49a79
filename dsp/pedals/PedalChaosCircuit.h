#pragma once

#include "dsp/pedals/PedalChaos.h"

#include <cmath>

namespace brekka::dsp
{
// Dead zone between the clippers of the normal voicing: a smooth max(|l| - 0.055, 0) with a rounded
// knee of half-width 0.03025, signed like l and 0 at l = 0.
inline float PedalChaos::deadZone (float l) noexcept
{
    const float z = std::abs (l) - 0.055f;
    const float m = 0.5f * (z + std::sqrt (z * z + 0.0009150625f));
    return l > 0.0f ? m - 0.00388496f : 0.00388496f - m;
}

// The Chaos's two voicings, stage by stage over the oversampled block.
template <typename Clipping, int numChannels>
void PedalChaos::runCircuit (float* const* samples, int numSamples) noexcept
{
    for (auto& ch : channel)
    {
        ch.firstClipper.configure (crush ? 0.045f : 0.015f, crush ? 0.06f : 0.08f);
        ch.secondClipper.configure (0.0f, crush ? 0.12f : 0.04f);
    }
    if (crush)
        runCrush<Clipping, numChannels> (samples, numSamples);
    else
        runNormal<Clipping, numChannels> (samples, numSamples);
}

template <typename Clipping, int numChannels>
void PedalChaos::runNormal (float* const* samples, int numSamples) noexcept
{
    runInputStages<Clipping, numChannels> (samples, numSamples, 0.5f);
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float l)
                           {
                               const float v = 2.2419999f * deadZone (l) + 0.22799999f * l;
                               return s.secondDcBlocker.process (Clipping::clip (s.secondClipper, v));
                           });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           {
                               auto* e = s.sections;
                               return e[outputLowPass9].process (
                                   e[high5].process (e[mid4].process (e[low3].process (y))));
                           });
}

template <typename Clipping, int numChannels>
void PedalChaos::runCrush (float* const* samples, int numSamples) noexcept
{
    runInputStages<Clipping, numChannels> (samples, numSamples, 0.45f);
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float l)
                           {
                               const float n = Clipping::clip (s.secondClipper, 2.4f * l);
                               s.envelopeLevel = s.envelope.follow (s.envelopeLevel, std::abs (n));
                               return s.secondDcBlocker.process (n / (1.0f + 0.55f * s.envelopeLevel));
                           });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           {
                               auto* e = s.sections;
                               return e[low3].process (e[crushPresence7].process (e[crushLow6].process (y)));
                           });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           {
                               auto* e = s.sections;
                               return e[outputLowPass9].process (
                                   e[crushAir8].process (e[high5].process (e[mid4].process (y))));
                           });
}

template <typename Clipping, int numChannels>
void PedalChaos::runInputStages (float* const* samples, int numSamples, float firstClipperScale) noexcept
{
    const float drive = driveGain;
    runStage<numChannels> (
        channel, samples, numSamples,
        [=] (Channel& s, float x)
        {
            auto* e = s.sections;
            return e[preLowPass2].process (e[midBoost1].process (e[inputHighPass0].process (x))) * drive;
        });
    runStage<numChannels> (
        channel, samples, numSamples,
        [=] (Channel& s, float e)
        { return s.firstDcBlocker.process (Clipping::clip (s.firstClipper, firstClipperScale * e)); });
}
} // namespace brekka::dsp
