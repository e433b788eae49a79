#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/OnePoleLowPass.h"

namespace brekka::dsp
{
// Op-amp overdrive at 4x with a 1 MΩ drive range and an asymmetric clipper, then an equaliser: a
// ±24 dB bass peak at 100 Hz, a tone shelf at 2700 Hz and a 9 kHz low-pass. Push adds a +6 dB shelf
// at 540 Hz and fades in a +3 dB peak at 850 Hz over 5 ms. No mix control: always fully wet.
class PedalOdx : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float drive, float tone, float level, float bass, bool push);
    void reset() override;

protected:
    void processOversampled (float* pairs, int numSamples) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples (PedalOdxCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;

    // Linear fade of the mid peak's weight.
    struct PushRamp
    {
        float value = 0.0f;
        float target = 0.0f;
        int remaining = 0;
        float step = 0.0f;
        int length = 0;
    };

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        OnePoleLowPassPair couplingFilter;  // 720 Hz, used as a high-pass
        OnePoleLowPassPair feedbackPole;    // gain-stage low-pass
        OnePoleLowPassPair postClipLowPass; // 5500 Hz
        AsymmetricTanhClipperPair clipper;
        DcBlockerPair dcBlocker;
        BiquadPair bassPeak;      // 100 Hz
        BiquadPair toneShelf;     // 2700 Hz high shelf
        BiquadPair pushShelf;     // 540 Hz low shelf
        BiquadPair midPeak;       // 850 Hz, +3 dB
        BiquadPair outputLowPass; // 9000 Hz
        PushRamp pushRamp;        // fade of the mid peak, the same for both channels
    };

    PedalParameterCache<5> parameterCache;
    CircuitState circuit;
    bool pushRampInitialised = false;
    float driveGain = 20.0f;
};
} // namespace brekka::dsp
