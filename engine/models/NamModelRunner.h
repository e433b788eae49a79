#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstddef>
#include <vector>

namespace nam
{
class DSP;
}

// Runs a 48 kHz model on one mono signal at the host rate. Within 0.5 Hz of 48 kHz the model runs
// on the host samples directly; otherwise the signal is converted to 48 kHz with a Lagrange
// interpolator, run through the model and converted back, with FIFOs between the two clocks and
// fourth-order Butterworth low-passes against aliasing and imaging. The runner holds only the
// resampling state: the model is passed in on every call, so models can move between runners.
class NamModelRunner
{
public:
    // A ring of floats stored twice over, so that up to capacity stored samples from the read
    // position always lie contiguous in memory and are read in place.
    class SampleFifo
    {
    public:
        // Sizes the ring (this allocates) and empties it.
        void setCapacity (size_t newCapacity);
        void clear() noexcept;

        // Stores count samples; with less room than that, stores nothing and returns false.
        bool write (const float* source, size_t count) noexcept;

        const float* readPointer() const noexcept { return storage.data() + readPosition; }
        size_t size() const noexcept { return count; }
        size_t getCapacity() const noexcept { return capacity; }

        // Forgets the oldest numSamples samples (at most all of them).
        void drop (size_t numSamples) noexcept;

    private:
        std::vector<float> storage;
        size_t capacity = 0;
        size_t readPosition = 0;
        size_t count = 0;
    };

    // Sizes everything for host blocks of up to maximumBlockSize samples. A rate that is not
    // above 1 Hz (or not a number) counts as 48000 Hz.
    void prepare (double hostSampleRate, int maximumBlockSize);

    // Clears the resampling state (interpolators, FIFOs, filters); allocates nothing.
    void reset() noexcept;

    // Replaces the samples by the model's output; allocates nothing. Until the FIFOs have filled
    // after prepare or reset, a resampling runner outputs silence.
    void process (nam::DSP& model, float* samples, int numSamples) noexcept;

    bool isResampling() const noexcept { return resampling; }
    bool filtersAtHostRate() const noexcept { return hostAboveModel; }
    bool filtersAtModelRate() const noexcept { return hostBelowModel; }
    double getHostRate() const noexcept { return hostRate; }

    // 0 and 1: input low-pass at the host rate; 2 and 3: output low-pass at the host rate;
    // 4 and 5: low-pass of the model output at the model rate.
    const juce::dsp::IIR::Filter<float>& getFilter (size_t index) const { return filters[index]; }

private:
    static constexpr double modelSampleRate = 48000.0;

    void writePrefill() noexcept;
    void filterInPlace (size_t first, float* samples, int numSamples) noexcept;
    void silence (float* samples, int numSamples) noexcept;

    bool resampling = false;
    double hostRate = modelSampleRate;
    double modelRate = modelSampleRate;
    double hostToModelRatio = 1.0;
    double modelToHostRatio = 1.0;
    juce::LagrangeInterpolator toModelInterpolator;
    juce::LagrangeInterpolator toHostInterpolator;
    std::array<juce::dsp::IIR::Filter<float>, 6> filters;
    bool hostAboveModel = false;
    bool hostBelowModel = false;
    SampleFifo inputFifo;
    SampleFifo outputFifo;
    std::vector<float> modelBlock;
    size_t outputPrefill = 0;

public:
    // Latency in host samples, reported by the processor.
    int latencySamples = 0;
};
