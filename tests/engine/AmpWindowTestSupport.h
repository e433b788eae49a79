#pragma once

#include "support/ProcessorHarness.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

// What the amplifier-window tests read inside the processor: the blend of a window and the hand-over
// state, so that a test can tell which window plays.
struct AmpWindowProbe
{
    using Window = VORTELUXAudioProcessor::AmpModelWindow;

    static std::array<float, 3> blendWeights (const Window& window, float ampProfile)
    {
        return VORTELUXAudioProcessor::computeBlendWeights (window, ampProfile);
    }
    static std::array<float, 3> currentWeights (const VORTELUXAudioProcessor& p)
    {
        return {p.blendWeights[0], p.blendWeights[1], p.blendWeights[2]};
    }
    // The audio thread's windows, shared with the message thread that owns them.
    static std::shared_ptr<Window> active (VORTELUXAudioProcessor& p) { return owned (p, p.activeAmpWindow); }
    static std::shared_ptr<Window> staged (VORTELUXAudioProcessor& p) { return owned (p, p.stagedAmpWindow); }
    static std::shared_ptr<Window> pending (VORTELUXAudioProcessor& p)
    {
        return owned (p, p.pendingAmpWindow.load());
    }
    static int fadeState (const VORTELUXAudioProcessor& p) { return p.windowFadeState; }
    static size_t retiredCount (VORTELUXAudioProcessor& p)
    {
        const juce::ScopedLock lock (p.retireLock);
        return p.retiredAmpWindows.size();
    }
    static std::shared_ptr<Window> owned (VORTELUXAudioProcessor& p, const Window* window)
    {
        if (window == nullptr)
            return {};
        if (p.publishedAmpWindow.get() == window)
            return p.publishedAmpWindow;
        const juce::ScopedLock lock (p.retireLock);
        for (const auto& entry : p.retiredAmpWindows)
            if (entry.window.get() == window)
                return entry.window;
        ADD_FAILURE() << "a window the audio thread holds is no longer owned";
        return {};
    }
    // The generation each retired window waits for, oldest first.
    static std::vector<std::uint64_t> retiredStamps (VORTELUXAudioProcessor& p)
    {
        const juce::ScopedLock lock (p.retireLock);
        std::vector<std::uint64_t> stamps;
        for (const auto& entry : p.retiredAmpWindows)
            stamps.push_back (entry.stamp);
        return stamps;
    }
};

// Indices of a window's captures, in position order.
inline std::array<int, 3> captureIndices (const VORTELUXAudioProcessor::AmpModelWindow& window)
{
    return {window.captures[0].index, window.captures[1].index, window.captures[2].index};
}

// A sine of exactly ten samples per period (never exactly zero on a sample), fed block by block
// through a harness; the first output channel is recorded.
struct SineRecorder
{
    static constexpr int period = 10;
    static constexpr float amplitude = 0.05f;

    ProcessorHarness& harness;
    int blockSize;
    int channels = 2;
    long long position = 0;
    std::vector<float> output;

    float inputAt (long long n) const
    {
        return amplitude *
               (float)std::sin (2.0 * juce::MathConstants<double>::pi * (double)(n % period) / period + 0.3);
    }

    juce::AudioBuffer<float> nextBlock (int n)
    {
        juce::AudioBuffer<float> block (channels, n);
        for (int i = 0; i < n; ++i)
            for (int channel = 0; channel < channels; ++channel)
                block.setSample (channel, i, inputAt (position + i));
        position += n;
        return block;
    }

    // Renders numSamples in blocks; returns the index of the first sample rendered.
    size_t run (int numSamples, bool hostBypass = false)
    {
        const size_t start = output.size();
        for (int done = 0; done < numSamples; done += blockSize)
        {
            auto block = nextBlock (std::min (blockSize, numSamples - done));
            if (hostBypass)
            {
                const test_captures::AudioThreadScope audioThread;
                juce::MidiBuffer midi;
                harness.processor.processBlockBypassed (block, midi);
            }
            else
                harness.process (block);
            output.insert (output.end(), block.getReadPointer (0),
                           block.getReadPointer (0) + block.getNumSamples());
        }
        return start;
    }

    // The output's gain at sample k against the sample `lag` samples away (a multiple of the period,
    // so the same phase of the sine); NAN where that reference is below 0.3 of referencePeak.
    float gainAgainst (size_t k, long long lag, float referencePeak) const
    {
        const float reference = output[(size_t)((long long)k + lag)];
        return std::abs (reference) > 0.3f * referencePeak ? output[k] / reference : NAN;
    }

    // The largest magnitude among the samples [begin, end).
    float peakBetween (size_t begin, size_t end) const
    {
        float p = 0.0f;
        for (size_t i = begin; i < end && i < output.size(); ++i)
            p = std::max (p, std::abs (output[i]));
        return p;
    }
};
