#pragma once

#include "dsp/pedals/GainStage.h"
#include "dsp/pedals/PedalOdx.h"

namespace brekka::dsp
{
// The OD-X's circuit, stage by stage over the oversampled block.
template <typename Clipping, int numChannels>
void PedalOdx::runCircuit (float* const* samples, int numSamples) noexcept
{
    constexpr float clipperAsymmetry = -0.392f;
    for (auto& ch : channel)
        ch.clipper.configure (0.0f, clipperAsymmetry);

    const float drive = driveGain;
    runStage<numChannels> (channel, samples, numSamples,
                           [=] (Channel& s, float x)
                           { return opAmpStage (s.couplingFilter, s.feedbackPole, drive, x); });
    runStage<numChannels> (
        channel, samples, numSamples,
        [] (Channel& s, float v)
        { return s.postClipLowPass.process (s.dcBlocker.process (Clipping::clip (s.clipper, v))); });
    runStage<numChannels> (channel, samples, numSamples,
                           [] (Channel& s, float y)
                           {
                               const float a =
                                   s.pushShelf.process (s.toneShelf.process (s.bassPeak.process (y)));
                               const float b = s.midPeak.process (a);
                               auto& ramp = s.pushRamp;
                               float weight = ramp.target;
                               if (ramp.remaining > 0)
                               {
                                   --ramp.remaining;
                                   ramp.value = ramp.remaining == 0 ? ramp.target : ramp.value + ramp.step;
                                   weight = ramp.value;
                               }
                               return s.outputLowPass.process (a + (b - a) * weight);
                           });
}
} // namespace brekka::dsp
