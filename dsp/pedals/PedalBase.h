#pragma once

#include "dsp/primitives/Biquad.h"
#include "dsp/primitives/ChannelPair.h"
#include "dsp/primitives/DcBlocker.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brekka::dsp
{
// How the pedals' circuits step their clippers, a block of pairs in place at a time: with first-order
// antiderivative anti-aliasing.
struct AntiAliasedClipping
{
    template <typename Clipper>
    static void clipPairs (Clipper& clipper, float* pairs, int numPairs) noexcept
    {
        clipper.processPairs (pairs, numPairs);
    }
};

// What every pedal does around its circuit: the bypass fade, a 15 Hz input high-pass, oversampling,
// the wet/dry mix at the oversampled rate, a DC blocker, a smoothed output gain and a soft limiter.
// A pedal supplies its fixed filters (prepare), its parameter mapping (setParameters), its state
// reset and its circuit, processOversampled, which runs in place on the oversampled block; each
// circuit is a template runCircuit<Clipping> that processOversampled hands to dispatchCircuit with
// AntiAliasedClipping.
//
// At the oversampled rate the two channels run side by side as pairs of samples (left, right
// interleaved), so that one SSE instruction steps both; a mono block feeds both lanes and keeps the
// left.
//
// Order of calls: construct, prepare, then per block setParameters and on, then process; reset at any
// time between blocks. process allocates nothing.
class PedalBase
{
public:
    // Channels processed: the first two of a block.
    static constexpr int maxChannels = 2;

    PedalBase() = default;
    virtual ~PedalBase();

    PedalBase (const PedalBase&) = delete;
    PedalBase& operator= (const PedalBase&) = delete;

    // Clears every signal state (never coefficients, mix, gain or on); a switched-on pedal then fades in.
    virtual void reset();

    // In place on the first two channels. A block longer than prepared, or any block before
    // preparation, passes untouched.
    void process (juce::AudioBuffer<float>& buffer);

    float getMix() const noexcept { return mix; }
    float getOutputGain() const noexcept { return outputGain; }
    int getOversamplingFactor() const noexcept { return oversamplingFactor; }

protected:
    // Called first by every pedal's prepare; order 2 runs the circuit at 4x, order 3 at 8x.
    void prepareBase (double newSampleRate, int newMaxBlockSize, int order);

    // In place on numSamples pairs of samples at the oversampled rate.
    virtual void processOversampled (float* pairs, int numSamples) = 0;

    // Sets the targets of the wet share and the output gain. The first call after a reset starts the
    // smoothers at these targets, so a pedal never plays louder than its steady level while they settle.
    void setMixAndGain (float newMix, float newOutputGain) noexcept;

    // Runs one stage of a circuit over the block's pairs of samples (PairStates holds both channels'
    // states, left in lane 0 and right in lane 1), on a local copy of the states so that they stay in
    // registers: stage (states, pair) returns the new pair.
    template <typename PairStates, typename Stage>
    static void runPairStage (PairStates& states, float* pairs, int numSamples, Stage&& stage)
    {
        PairStates local = states;
        for (int i = 0; i < numSamples; ++i)
        {
            float* pair = pairs + 2 * i;
            stage (local, FloatPair::load (pair)).store (pair);
        }
        states = local;
    }

    float oversampledRate() const noexcept { return (float)(oversamplingFactor * sampleRate); }

    // Runs pedal.runCircuit<Clipping> (pairs, numSamples). Clipping steps the circuit's clippers:
    // clipPairs (clipper, pairs, numPairs) clips a block of pairs in place.
    template <typename Clipping, typename Pedal>
    static void dispatchCircuit (Pedal& pedal, float* pairs, int numSamples) noexcept
    {
        pedal.template runCircuit<Clipping> (pairs, numSamples);
    }

    std::uint64_t resetCount = 0;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    int oversamplingFactor = 4;
    float mix = 1.0f;
    float outputGain = 1.0f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    Biquad inputHighPass[maxChannels];
    DcBlockerPair dcBlocker;
    float mixCoefficient = 0.0f, smoothedMix = 0.0f;
    float gainCoefficient = 0.0f, smoothedGain = 0.0f;
    float fadeCoefficient = 0.0f, fade = 0.0f;
    juce::AudioBuffer<float> dryBuffer;
    std::vector<float> pairBuffer; // the oversampled block as pairs
    std::vector<float> prePairs;   // the pairs before the circuit, for the mix

public:
    // Switched on; written by the engine every block.
    bool on = false;

private:
    void finishWet (float* pairs, int numSamples, bool mixInUse) noexcept;
    // Pairs of left and right samples from two channels, and back (right may be null: not written).
    static void interleave (const float* left, const float* right, float* pairs, int numSamples) noexcept;
    static void deinterleave (const float* pairs, float* left, float* right, int numSamples) noexcept;
    void applyFade (float* const* channels, int numChannels, int numSamples, float target) noexcept;

    bool smoothersStartAtTargets = true;
};
} // namespace brekka::dsp
