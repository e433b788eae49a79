#pragma once

#include "SoundCases.h"

#include <juce_core/juce_core.h>

// Reference files of the sound cases: full precision (32-bit float WAV) for the complete set that
// lives outside the repository, and compact for the few the test suite keeps (24-bit FLAC, each
// file scaled by a power of two that brings its peak to between 0.5 and 1, the exponent in its
// name, so that the stored error stays some 20 dB or more below the bound the tests check).
namespace sound_cases
{
// The renders the test suite keeps: every block size at 48 kHz, the smallest and a middle one at
// the rates that resample around the captures.
struct TestRender
{
    double sampleRate;
    int blockSize;
};
inline constexpr TestRender testRenders[] { { 48000.0, 1 },   { 48000.0, 7 }, { 48000.0, 64 },
                                            { 48000.0, 512 }, { 44100.0, 1 }, { 44100.0, 64 },
                                            { 96000.0, 1 },   { 96000.0, 64 } };

bool writeFloat (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file);

// Writes "<name>_g<k>.flac" beside the given name (replacing any older gain), samples times 2^k.
bool writeCompressed (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file);

// Reads a WAV or FLAC file; a compact file's gain is taken back out. Empty when unreadable.
juce::AudioBuffer<float> readAudio (const juce::File& file);

// The compact reference of a test render in folder (it may not exist yet): the name without the
// gain when none has been written.
juce::File testReferenceFile (const juce::File& folder, const SettingsCase& settings, TestRender render);
} // namespace sound_cases
