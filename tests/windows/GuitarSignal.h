#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// A guitar-like test signal: plucked strings (a noise burst circulating in a damped delay line), a
// short riff of single notes and then a chord, with silence after it for the effects' tails. The
// noise comes from a fixed integer generator, so every build makes the same samples.
namespace guitar_signal
{
inline void addPluckedString (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds,
                              double frequencyHz, float level, std::uint32_t seed)
{
    const int period = juce::jmax (2, (int) (sampleRate / frequencyHz + 0.5));
    std::vector<float> line ((size_t) period);
    for (auto& sample : line)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = level * ((float) (seed >> 8) / (float) (1u << 24) * 2.0f - 1.0f);
    }

    constexpr float damping = 0.996f;
    const int start = (int) (startSeconds * sampleRate);
    for (int i = start, index = 0; i < buffer.getNumSamples(); ++i)
    {
        const int next = (index + 1) % period;
        const float out = line[(size_t) index];
        line[(size_t) index] = damping * 0.5f * (out + line[(size_t) next]);
        index = next;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.addSample (channel, i, out);
    }
}

// Stereo, both channels alike: about 4.5 s of playing and 1.5 s of silence.
inline juce::AudioBuffer<float> make (double sampleRate)
{
    juce::AudioBuffer<float> buffer (2, (int) (6.0 * sampleRate));
    buffer.clear();
    const double riffHz[] = { 82.41, 110.0, 146.83, 196.0, 146.83, 110.0 };
    for (int note = 0; note < 6; ++note)
        addPluckedString (buffer, sampleRate, 0.4 * note, riffHz[note], 0.35f, 17u + (std::uint32_t) note);

    // An open E major chord, strummed.
    const double chordHz[] = { 82.41, 123.47, 164.81, 207.65, 246.94, 329.63 };
    for (int string = 0; string < 6; ++string)
        addPluckedString (buffer, sampleRate, 2.6 + 0.012 * string, chordHz[string], 0.15f,
                          101u + (std::uint32_t) string);

    // Silence after 4.5 s: a hand damps the strings within 20 ms.
    const int stop = (int) (4.5 * sampleRate), fade = (int) (0.02 * sampleRate);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        buffer.applyGainRamp (channel, stop - fade, fade, 1.0f, 0.0f);
        buffer.clear (channel, stop, buffer.getNumSamples() - stop);
    }
    return buffer;
}
} // namespace guitar_signal
