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
    void processOversampled (float* pairs, int numSamples) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples, in the voicing set
    // (PedalSnarlCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;
    template <typename Clipping>
    void runOrange (float* pairs, int numSamples) noexcept;
    template <typename Clipping>
    void runNormal (float* pairs, int numSamples) noexcept;

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        OnePoleLowPassPair couplingFilter; // used as a high-pass; 720 Hz normal, 110 Hz orange
        OnePoleLowPassPair feedbackPole;   // normal
        OnePoleLowPassPair toneLow;        // 723 Hz, normal
        OnePoleLowPassPair toneSweep;      // normal
        AsymmetricTanhClipperPair clipper; // normal
        HardClipAdaaPair hardClipper;      // orange
        BiquadPair scoopPeak;              // orange
        BiquadPair tiltLowShelf;           // orange
        BiquadPair tiltHighShelf;          // orange
        BiquadPair outputLowPass;          // both voicings
        DcBlockerPair dcBlocker;           // after the clipper, both voicings
        DcBlockerPair tiltDcBlocker;       // orange, after the tilt
    };

    PedalParameterCache<5> parameterCache;
    CircuitState circuit;
    float driveGain = 20.0f;
    float toneMix = 0.5f;
    bool orange = false;
};
} // namespace brekka::dsp
