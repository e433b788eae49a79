#pragma once

#include "dsp/pedals/PedalBase.h"
#include "dsp/pedals/PedalParameterCache.h"
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/EnvelopeCoefficients.h"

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
    void processOversampled (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels) override;

private:
    template <ClipperMode mode, int numChannels>
    void runNormal (float* const* samples, int numSamples) noexcept;
    template <ClipperMode mode, int numChannels>
    void runCrush (float* const* samples, int numSamples) noexcept;
    // E0, E1, E2, the drive and the first clipper, common to both voicings; they scale the clipper's
    // input differently.
    template <ClipperMode mode, int numChannels>
    void runInputStages (float* const* samples, int numSamples, float firstClipperScale) noexcept;

    static constexpr int sectionCount = 10;

    // The circuit's states for one channel.
    struct Channel
    {
        AsymmetricTanhClipper firstClipper;
        AsymmetricTanhClipper secondClipper;
        Biquad sections[sectionCount]; // equaliser sections E0..E9
        DcBlocker firstDcBlocker;      // after the first clipper
        DcBlocker secondDcBlocker;     // after the second clipper (and the gain reduction)
        EnvelopeCoefficients envelope; // Crush gain-reduction follower
        float envelopeLevel = 0.0f;
    };

    PedalParameterCache<6> parameterCache;
    Channel channel[maxChannels];
    float driveGain = 20.0f;
    bool crush = false;
};
} // namespace brekka::dsp
