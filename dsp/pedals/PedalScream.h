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
    void processOversampled (float* pairs, int numSamples) override;

    // Designs the circuit for the knobs and returns the output gain it calls for.
    float applyCircuitParameters (float drive, float newTone, float level, bool newFocus);

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples (PedalScreamCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        OnePoleLowPassPair couplingFilter; // input coupling, used as a high-pass
        OnePoleLowPassPair feedbackPole;   // low-pass of the gain stage
        OnePoleLowPassPair toneLow;        // fixed 723 Hz low-pass of the tone control
        OnePoleLowPassPair toneSweep;      // tone-dependent low-pass
        OnePoleLowPassPair outputFilter;   // fixed 6200 Hz output low-pass
        BiquadPair focusBandPass;          // 1150 Hz band-pass into the gain stage
        BiquadPair focusPeak;              // 1150 Hz peak after the tone control
        AsymmetricTanhClipperPair clipper;
        DcBlockerPair dcBlocker; // after the clipper
    };

    PedalParameterCache<5> parameterCache;
    CircuitState circuit;
    float opAmpGain = 10.0f;
    float tone = 0.5f;
    float focusBandGain = 0.0f;
    bool focus = false;
};
} // namespace brekka::dsp
