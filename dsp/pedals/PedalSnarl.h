#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/HardClipAdaa.h"
#include "dsp/primitives/OnePoleLowPass.h"

namespace brekka::dsp
{
// Distortion at 8x with two voicings. Normal: an op-amp gain stage with a steep drive curve, a strongly
// asymmetric tanh clipper, the two-filter tone control and an 8 kHz low-pass. Orange: a 110 Hz
// high-pass, a hard clipper driven up to 67.5 times, a 700 Hz cut, a tilt of two shelves around
// 1200 Hz on the tone knob and a 6.5 kHz low-pass.
class PedalSnarl : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float dist, float tone, float level, float newMix, bool newOrange);
    void reset() override;

protected:
    void processOversampled (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block, in the voicing set (PedalSnarlCircuit.h).
    template <typename Clipping, int numChannels>
    void runCircuit (float* const* samples, int numSamples) noexcept;
    template <typename Clipping, int numChannels>
    void runOrange (float* const* samples, int numSamples) noexcept;
    template <typename Clipping, int numChannels>
    void runNormal (float* const* samples, int numSamples) noexcept;

    // The circuit's states for one channel.
    struct Channel
    {
        OnePoleLowPass couplingFilter; // used as a high-pass; 720 Hz normal, 110 Hz orange
        OnePoleLowPass feedbackPole;   // normal
        OnePoleLowPass toneLow;        // 723 Hz, normal
        OnePoleLowPass toneSweep;      // normal
        AsymmetricTanhClipper clipper; // normal
        HardClipAdaa hardClipper;      // orange
        Biquad scoopPeak;              // orange
        Biquad tiltLowShelf;           // orange
        Biquad tiltHighShelf;          // orange
        Biquad outputLowPass;          // both voicings
        DcBlocker dcBlocker;           // after the clipper, both voicings
        DcBlocker tiltDcBlocker;       // orange, after the tilt
    };

    PedalParameterCache<5> parameterCache;
    Channel channel[maxChannels];
    float driveGain = 20.0f;
    float toneMix = 0.5f;
    bool orange = false;
};
} // namespace brekka::dsp
