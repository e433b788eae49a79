#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalScream.h"

namespace brekka::dsp
{
// The Scream's circuit, stage by stage over the oversampled block.
template <typename Clipping, int numChannels>
void PedalScream::runCircuit (float* const* samples, int numSamples) noexcept
{
    constexpr float clipperBias = 0.03f, clipperAsymmetry = 0.06f;
    for (int c = 0; c < numChannels; ++c)
        channel[c].clipper.configure (clipperBias, clipperAsymmetry);

    const float gain = opAmpGain, bandGain = focusBandGain, toneShare = tone;
    if (bandGain > 0.0f)
        runStage<numChannels> (channel, samples, numSamples,
                               [=] (Channel& s, float x)
                               {
                                   const float hp = x - s.couplingFilter.process (x)
                                                    + s.focusBandPass.process (x) * bandGain;
                                   return s.feedbackPole.process (x + gain * hp);
                               });
    else
        runStage<numChannels> (channel, samples, numSamples,
                               [=] (Channel& s, float x)
                               { return opAmpStage (s.couplingFilter, s.feedbackPole, gain, x); });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float v) { return Clipping::clip (s.clipper, v); });
    runStage<numChannels> (
        channel, samples, numSamples,
        [=] (Channel& s, float y)
        { return twoFilterTone (s.toneLow, s.toneSweep, toneShare, s.dcBlocker.process (y)); });
    if (focus)
        runStage<numChannels> (channel, samples, numSamples,
                               [] (Channel& s, float t)
                               { return s.outputFilter.process (s.focusPeak.process (t)); });
    else
        runStage<numChannels> (channel, samples, numSamples,
                               [] (Channel& s, float t) { return s.outputFilter.process (t); });
}
} // namespace brekka::dsp
