#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/OnePoleLowPass.h"

namespace brekka::dsp
{
// Two-transistor fuzz at 8x: two coupled clipping stages, an optional tanh pre-clipper (Crunch) and a
// passive tone stack computed from its component values, whose Scoop switch deepens the mid cut.
class PedalSwole : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float loudness, float filter, float sustain, float newMix, bool newCrunch,
                        bool scoop);
    // Designs the tone stack for a filter position (0 dark, 1 bright); the states keep their values.
    void setFilter (float filter, bool scoop);
    void reset() override;

protected:
    void processOversampled (float* pairs, int numSamples) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples (PedalSwoleCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;

    // Second-order section in double precision, transposed direct form II, both channels.
    struct ToneStackSection
    {
        DoublePair b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, s1 = 0.0, s2 = 0.0;
    };

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        OnePoleLowPassPair inputHighPass;  // 30 Hz, used as a high-pass
        OnePoleLowPassPair firstCoupling;  // 35 Hz, used as a high-pass
        OnePoleLowPassPair secondCoupling; // 35 Hz, used as a high-pass
        OnePoleLowPassPair firstLowPass;   // 5200 Hz
        OnePoleLowPassPair secondLowPass;  // 5200 Hz
        OnePoleLowPassPair outputLowPass;  // 9000 Hz
        AsymmetricTanhClipperPair crunchClipper;
        AsymmetricTanhClipperPair firstClipper;
        AsymmetricTanhClipperPair secondClipper;
        DcBlockerPair firstDcBlocker, secondDcBlocker, toneDcBlocker; // after each stage and the tone stack
        ToneStackSection toneStack;
    };

    PedalParameterCache<6> parameterCache;
    CircuitState circuit;
    double oversampledRateDouble = 384000.0;
    float sustainGain = 0.1f;
    float cachedFilter = -1.0f, cachedScoop = -1.0f;
    bool crunch = false;
};
} // namespace brekka::dsp
