#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/OnePoleLowPass.h"

namespace brekka::dsp
{
// Op-amp overdrive at 4x: a high-passed copy of the input, amplified by the drive and low-passed by
// the feedback pole, is added to the input, clipped asymmetrically, DC-blocked and shaped by a
// two-filter tone control. Focus raises the coupling corner, boosts 1150 Hz into the gain stage and
// adds a +3.5 dB peak at 1150 Hz after the tone control.
class PedalScream : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float drive, float newTone, float level, float newMix, bool newFocus);
    void reset() override;

protected:
    void processOversampled (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) override;

    // Designs the circuit for the knobs and returns the output gain it calls for.
    float applyCircuitParameters (float drive, float newTone, float level, bool newFocus);

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block (PedalScreamCircuit.h).
    template <typename Clipping, int numChannels>
    void runCircuit (float* const* samples, int numSamples) noexcept;

    // The circuit's states for one channel.
    struct Channel
    {
        OnePoleLowPass couplingFilter; // input coupling, used as a high-pass
        OnePoleLowPass feedbackPole;   // low-pass of the gain stage
        OnePoleLowPass toneLow;        // fixed 723 Hz low-pass of the tone control
        OnePoleLowPass toneSweep;      // tone-dependent low-pass
        OnePoleLowPass outputFilter;   // fixed 6200 Hz output low-pass
        Biquad focusBandPass;          // 1150 Hz band-pass into the gain stage
        Biquad focusPeak;              // 1150 Hz peak after the tone control
        AsymmetricTanhClipper clipper;
        DcBlocker dcBlocker; // after the clipper
    };

    PedalParameterCache<5> parameterCache;
    Channel channel[maxChannels];
    float opAmpGain = 10.0f;
    float tone = 0.5f;
    float focusBandGain = 0.0f;
    bool focus = false;
};
} // namespace brekka::dsp
