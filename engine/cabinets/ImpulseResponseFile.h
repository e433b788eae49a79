#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// Reading the user's impulse-response file, which may be anything: a file of another kind, one cut
// short, or one whose header claims far more than it holds. What is read is bounded by a sample
// count, never by what a header claims, and nothing the reader throws gets out.
namespace impulse_response_file
{
inline constexpr double lowestSampleRateHz = 8000.0;
inline constexpr double highestSampleRateHz = 768000.0;
inline constexpr double longestSeconds = 4.0;

struct Contents
{
    // Two channels (a mono file's one channel on both), at most longestSeconds of the file.
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    // Why the file cannot be used; empty when it was read.
    juce::String failure;
};

Contents read (const juce::File& file);
} // namespace impulse_response_file
