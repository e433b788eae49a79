#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/EnvelopeCoefficients.h"

#include <array>

namespace brekka::dsp
{
// High-gain distortion at 4x: two cascaded asymmetric tanh clippers and ten equaliser sections. The
// normal voicing puts a smooth dead zone between the clippers; Crush drives them harder, follows the
// second with an envelope-controlled gain reduction and uses a larger set of curves.
class PedalChaos : public PedalBase
{
public:
    void prepare (double newSampleRate, int newMaxBlockSize);
    void setParameters (float dist, float low, float high, float level, float newMix, bool newCrush);
    void reset() override;

protected:
    void processOversampled (float* pairs, int numSamples) override;

private:
    friend class PedalBase; // dispatchCircuit runs the circuit

    // The circuit on the oversampled block's pairs of samples, in the voicing set
    // (PedalChaosCircuit.h).
    template <typename Clipping>
    void runCircuit (float* pairs, int numSamples) noexcept;
    template <typename Clipping>
    void runNormal (float* pairs, int numSamples) noexcept;
    template <typename Clipping>
    void runCrush (float* pairs, int numSamples) noexcept;
    // E0, E1, E2, the drive and the first clipper, common to both voicings; they scale the clipper's
    // input differently. The first clipper's DC blocker runs at the start of the voicing's next stage.
    template <typename Clipping>
    void runInputStages (float* pairs, int numSamples, float firstClipperScale) noexcept;

    // The smooth dead zone between the normal voicing's clippers.
    static FloatPair deadZone (FloatPair l) noexcept;

    static constexpr int sectionCount = 10;

    // Equaliser sections E0..E9 in the order the circuit names them.
    enum Section
    {
        inputHighPass0,
        midBoost1,
        preLowPass2,
        low3,
        mid4,
        high5,
        crushLow6,
        crushPresence7,
        crushAir8,
        outputLowPass9
    };

    // The circuit's states, both channels side by side.
    struct CircuitState
    {
        AsymmetricTanhClipperPair firstClipper;
        AsymmetricTanhClipperPair secondClipper;
        BiquadPair sections[sectionCount]; // equaliser sections E0..E9
        DcBlockerPair firstDcBlocker;      // after the first clipper
        DcBlockerPair secondDcBlocker;     // after the second clipper (and the gain reduction)
        EnvelopeCoefficients envelope;     // Crush gain-reduction follower
        FloatPair envelopeLevel = 0.0f;
    };

    PedalParameterCache<6> parameterCache;
    CircuitState circuit;
    // The sections' designs; a voicing that does not use a section keeps its design.
    std::array<BiquadCoefficients, sectionCount> sectionDesigns {};
    float driveGain = 20.0f;
    bool crush = false;
};
} // namespace brekka::dsp
