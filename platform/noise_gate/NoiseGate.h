#pragma once

#include <cstddef>
#include <set>
#include <vector>

// A noise gate in two parts: a Trigger that measures the input level and decides, per sample and
// channel, how many decibels to take away, and a Gain stage that listens to it and applies that
// reduction. Below the threshold the gate works as a downward expander of the given ratio (the output
// falls 1/ratio dB per dB of input); the reduction sweeps its whole range (0 to -120 dB) up in the
// open time and down in the close time, and waits for the hold time after the level falls. Buffers are sized by prepareBuffers; process allocates nothing for blocks that fit.
namespace dsp::noise_gate
{
struct TriggerParams
{
    double detectorTimeSeconds = 0.01;
    double thresholdDb = -60.0;
    double ratio = 0.1;
    double openTimeSeconds = 0.005;
    double holdTimeSeconds = 0.01;
    double closeTimeSeconds = 0.05;
};

// Receives the trigger's gain reduction (dB, 0 or below) for every channel and sample of a block.
class GainReductionListener
{
public:
    virtual ~GainReductionListener() = default;
    virtual void prepareBuffers (int numChannels, int numFrames) = 0;
    virtual void setGainReduction (const float* const* reductionDb, int numChannels, int numFrames) = 0;
};

class Trigger
{
public:
    Trigger() = default;

    void setParams (const TriggerParams& newParams);
    void setSampleRate (double newSampleRate);
    const TriggerParams& getParams() const noexcept { return params; }

    // Listeners are kept in a set: adding one twice keeps one entry.
    void addListener (GainReductionListener* listener) { listeners.insert (listener); }
    void removeListener (GainReductionListener* listener) { listeners.erase (listener); }

    void prepareBuffers (int numChannels, int numFrames);

    // Measures the block and hands the reduction to the listeners; returns the input unchanged.
    float* const* process (float* const* inputs, int numChannels, int numFrames);

    // The reduction of the last sample of the last block, per channel (dB).
    float getCurrentReductionDb (int channel) const;

private:
    void updateCoefficients();

    TriggerParams params;
    double sampleRate = 48000.0;

    double levelCoefficient = 0.0, openStepDb = 0.0, closeStepDb = 0.0;
    int holdSamples = 0;

    struct ChannelState
    {
        double meanSquare = 0.0;
        double reductionDb = 0.0;
        int holdRemaining = 0;
    };
    std::vector<ChannelState> channelStates;
    std::vector<std::vector<float>> reduction;
    std::vector<const float*> reductionPointers;
    std::set<GainReductionListener*> listeners;
};

class Gain : public GainReductionListener
{
public:
    void prepareBuffers (int numChannels, int numFrames) override;
    void setGainReduction (const float* const* reductionDb, int numChannels, int numFrames) override;

    // The input with the last reduction applied, in this stage's own buffers, valid until the next
    // call. Channels or frames beyond the reduction received pass at unity.
    float* const* process (float* const* inputs, int numChannels, int numFrames);

private:
    std::vector<std::vector<float>> gainReduction;
    std::vector<std::vector<float>> outputs;
    std::vector<float*> outputPointers;
    int reductionChannels = 0, reductionFrames = 0;
};
} // namespace dsp::noise_gate
