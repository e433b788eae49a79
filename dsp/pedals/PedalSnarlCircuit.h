#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalSnarl.h"

namespace brekka::dsp
{
// The Snarl's two voicings, stage by stage over the oversampled block.
template <typename Clipping, int numChannels>
void PedalSnarl::runCircuit (float* const* samples, int numSamples) noexcept
{
    if (orange)
    {
        runOrange<Clipping, numChannels> (samples, numSamples);
        return;
    }
    constexpr float normalClipperAsymmetry = -0.392f;
    for (auto& ch : channel)
        ch.clipper.configure (0.0f, normalClipperAsymmetry);
    runNormal<Clipping, numChannels> (samples, numSamples);
}

template <typename Clipping, int numChannels>
void PedalSnarl::runOrange (float* const* samples, int numSamples) noexcept
{
    constexpr float clipperScale = 0.3f; // the hard clipper sees 0.3 times the drive
    const float scaledDrive = driveGain * clipperScale;
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float x)
                           {
                               const float v = (x - s.couplingFilter.process (x)) * scaledDrive;
                               return s.dcBlocker.process (Clipping::clip (s.hardClipper, v));
                           });
    runStage<numChannels> (
        channel, samples, numSamples,
        [] (Channel& s, float y)
        { return s.tiltHighShelf.process (s.tiltLowShelf.process (s.scoopPeak.process (y))); });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           { return s.outputLowPass.process (s.tiltDcBlocker.process (y)); });
}

template <typename Clipping, int numChannels>
void PedalSnarl::runNormal (float* const* samples, int numSamples) noexcept
{
    const float drive = driveGain, toneShare = toneMix;
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float x)
                           { return opAmpStage (s.couplingFilter, s.feedbackPole, drive, x); });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float v) { return Clipping::clip (s.clipper, v); });
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float y)
                           {
                               const float toned =
                                   twoFilterTone (s.toneLow, s.toneSweep, toneShare, s.dcBlocker.process (y));
                               return s.outputLowPass.process (toned);
                           });
}
} // namespace brekka::dsp
