#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/HardClipAdaa.h"
#include "dsp/primitives/OnePoleLowPass.h"

namespace brekka::dsp
{
// Fuzz at 8x: a hard clipper after a large gain, with an octave-like burn (a smoothed full-wave
// rectifier, DC-blocked and band-passed at 1700 Hz) mixed in before it. Normal: a -10 dB low shelf at
// 280 Hz before the gain and a tone low-pass swept from 163 Hz to the top of the band. Square: an
// input bias for asymmetric clipping, tone-controlled shelves at 300 Hz and 1600 Hz, an 8.5 kHz
// low-pass.
class PedalHyper : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float fuzz, float tone, float newBurn, float newMix, bool newSquare);
    void reset() override;

protected:
    void processOversampled (float* pairs, int numSamples) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples (PedalHyperCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        BiquadPair burnBandPass;     // 1700 Hz band-pass of the burn path
        DcBlockerPair burnDcBlocker; // after the rectifier
        BiquadPair inputShelf;       // 280 Hz low shelf
        HardClipAdaaPair hardClipper;
        BiquadPair lowShelf;            // 300 Hz low shelf after the clipper
        BiquadPair highShelf;           // 1600 Hz high shelf
        OnePoleLowPassPair toneLowPass; // final low-pass
        DcBlockerPair inputDcBlocker;   // normal, after the input shelf
        DcBlockerPair clipDcBlocker;    // after the clipper
    };

    PedalParameterCache<5> parameterCache;
    CircuitState circuit;
    float normalGain = 20.0f;
    float squareGain = 40.0f;
    float squareBias = 0.05f;
    float burn = 0.0f;
    bool square = false;
};
} // namespace brekka::dsp
