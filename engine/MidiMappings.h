#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Placeholder until MIDI learn lands: an empty table with no pending learn.
class MidiMappings
{
public:
    void initialise (const juce::Array<juce::AudioProcessorParameter*>&, const std::atomic<float>*) {}

    std::atomic<int> learnTarget { -1 };
    std::atomic<bool> mappingsChanged { false };
};
