#pragma once

#include "engine/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <utility>
#include <vector>

// Fixed renders of the whole processor, kept as references so that work on speed can show that the
// sound stays: a settings case (the default settings, a factory preset, everything on) rendered
// at a rate in blocks of one size, from a fixed guitar-like input, once the captures have loaded.
namespace sound_cases
{
// Everything on: a full board of the four heaviest pedals, stereo captures, the tone stack, a
// cabinet, echo, chamber with shimmer, contour and transpose.
inline const std::vector<std::pair<const char*, float>>& everythingOnSettings()
{
    static const std::vector<std::pair<const char*, float>> settings {
        { "pedalChain", (float) (7 + 2 * 16 + 3 * 256 + 4 * 4096) },
        { "p7On", 1.0f },
        { "p2On", 1.0f },
        { "p3On", 1.0f },
        { "p4On", 1.0f },
        { "pedalbypass", 0.0f },
        { "gatebypass", 0.0f },
        { "ampbypass", 0.0f },
        { "bypass", 0.0f },
        { "ampProfile", 5.5f },
        { "eq_mid", 3.0f },
        { "presence", 2.0f },
        { "irenable", 1.0f },
        { "irChoice", 1.0f },
        { "fxbypass", 0.0f },
        { "fx1On", 1.0f },
        { "fx1Mix", 0.4f },
        { "fx2On", 1.0f },
        { "fx2Blend", 0.5f },
        { "fx2Shimmer", 1.0f },
        { "fx3On", 1.0f },
        { "fx3b2k", 4.0f },
        { "fx3b125", -3.0f },
        { "transposeon", 1.0f },
        { "transpose", -2.0f },
        { "stereo", 1.0f },
    };
    return settings;
}

// Sets a parameter to a plain value as a host would.
inline void setPlainValue (VORTELUXAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct SettingsCase
{
    juce::String name; // file-name safe
    std::function<void (VORTELUXAudioProcessor&)> apply;
};

// The default settings, every factory preset (applied as the preset browser applies it) and
// everything on, in that order.
std::vector<SettingsCase> allSettingsCases();

// The cases the test suite renders: the default settings and everything on.
std::vector<SettingsCase> testSettingsCases();

inline constexpr double renderSeconds = 1.0;
// Silence before the first note, so that the gains that ramp over the first chunk have reached
// their targets before any sound arrives, whatever the block size.
inline constexpr double leadInSeconds = 0.1;

// The input: after the lead-in, picked notes with decaying partials and a little pick noise, the
// right channel a few milliseconds later and a little quieter than the left.
juce::AudioBuffer<float> guitarInput (double sampleRate, int numSamples);

// A stereo processor with the case applied, prepared for the rate and block size, with the
// message-thread work done (captures loaded), rendering the input in blocks of blockSize.
juce::AudioBuffer<float> render (const SettingsCase& settings, double sampleRate, int blockSize,
                                 double seconds = renderSeconds);

// rms (output - reference) / rms (reference) over all channels, in dB (-400 for an exact match,
// +400 when the shapes differ or the reference is silent).
double differenceDb (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& reference);

// "<case>_<rate>_<block>", the name of a reference file without its extension.
juce::String referenceName (const SettingsCase& settings, double sampleRate, int blockSize);
} // namespace sound_cases
