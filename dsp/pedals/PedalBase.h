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
// How the pedals' circuits step their clippers: with first-order antiderivative anti-aliasing.
struct AntiAliasedClipping
{
    template <typename Clipper, typename Sample>
    static Sample clip (Clipper& clipper, Sample x) noexcept
    {
        return clipper.process (x);
    }
};

// What every pedal does around its circuit: the bypass fade, a 15 Hz input high-pass, oversampling,
// the wet/dry mix at the oversampled rate, a DC blocker, a smoothed output gain and a soft limiter.
// A pedal supplies its fixed filters (prepare), its parameter mapping (setParameters), its state
// reset and its circuit, processOversampled, which runs in place on the oversampled block; each
// circuit is a template runCircuit<Clipping, numChannels> that processOversampled hands to
// dispatchCircuit with AntiAliasedClipping.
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

    // numSamples is the oversampled length, numChannels at most 2.
    virtual void processOversampled (juce::dsp::AudioBlock<float>& block, int numSamples,
                                     int numChannels) = 0;

    // Sets the targets of the wet share and the output gain. The first call after a reset starts the
    // smoothers at these targets, so a pedal never plays louder than its steady level while they settle.
    void setMixAndGain (float newMix, float newOutputGain) noexcept;

    // Runs one stage of a circuit over the block, both channels side by side, on local copies of the
    // channel states so that they stay in registers: stage (channelState, sample) returns the new sample.
    template <int numChannels, typename Channel, typename Stage>
    static void runStage (Channel (&channels)[maxChannels], float* const* samples, int numSamples,
                          Stage&& stage)
    {
        Channel state[numChannels];
        for (int c = 0; c < numChannels; ++c)
            state[c] = channels[c];
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < numChannels; ++c)
                samples[c][i] = stage (state[c], samples[c][i]);
        for (int c = 0; c < numChannels; ++c)
            channels[c] = state[c];
    }

    float oversampledRate() const noexcept { return (float)(oversamplingFactor * sampleRate); }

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

    // Runs the pedal's circuit on the block. A circuit on pairs, runCircuit<Clipping> (pairs,
    // numSamples), gets both channels interleaved, one pair of samples per step (a mono block feeds
    // both lanes and keeps the left); otherwise runCircuit<Clipping, numChannels> (samples, numSamples)
    // gets the channel pointers, with the channel count (1 or 2) fixed at compile time so that its
    // loops run both channels side by side with their states in registers. Clipping steps the
    // circuit's clippers: clip (clipper, x) returns the clipped sample.
    template <typename Clipping, typename Pedal>
    static void dispatchCircuit (Pedal& pedal, juce::dsp::AudioBlock<float>& block, int numSamples,
                                 int numChannels) noexcept
    {
        const bool stereo = numChannels == 2;
        float* const samples[maxChannels] = {block.getChannelPointer (0),
                                             stereo ? block.getChannelPointer (1) : nullptr};
        if constexpr (requires (float* pairs) { pedal.template runCircuit<Clipping> (pairs, numSamples); })
        {
            float* pairs = pedal.pairBuffer.data();
            interleave (samples[0], stereo ? samples[1] : samples[0], pairs, numSamples);
            pedal.template runCircuit<Clipping> (pairs, numSamples);
            deinterleave (pairs, samples[0], samples[1], numSamples);
        }
        else if (stereo)
            pedal.template runCircuit<Clipping, 2> (samples, numSamples);
        else
            pedal.template runCircuit<Clipping, 1> (samples, numSamples);
    }

    // Pairs of left and right samples from two channels, and back (right may be null: not written).
    static void interleave (const float* left, const float* right, float* pairs, int numSamples) noexcept;
    static void deinterleave (const float* pairs, float* left, float* right, int numSamples) noexcept;

    std::uint64_t resetCount = 0;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    int oversamplingFactor = 4;
    float mix = 1.0f;
    float outputGain = 1.0f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    Biquad inputHighPass[maxChannels];
    DcBlocker dcBlocker[maxChannels];
    float mixCoefficient = 0.0f, smoothedMix = 0.0f;
    float gainCoefficient = 0.0f, smoothedGain = 0.0f;
    float fadeCoefficient = 0.0f, fade = 0.0f;
    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> preBuffer;
    std::vector<float> pairBuffer; // the oversampled block as pairs, for circuits on pairs

public:
    // Switched on; written by the engine every block.
    bool on = false;

private:
    void finishWet (juce::dsp::AudioBlock<float>& block, int numSamples, int numChannels,
                    bool mixInUse) noexcept;
    void applyFade (float* const* channels, int numChannels, int numSamples, float target) noexcept;

    bool smoothersStartAtTargets = true;
};
} // namespace brekka::dsp
