#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brekka::dsp
{
// Placeholder until the pedal emulations land: holds the packed slot value and passes audio
// through unchanged.
class PedalBoard
{
public:
    void reset() {}
    void process (juce::AudioBuffer<float>&) {}
    bool isOnBoard (int) const { return false; }

    int chainValue = 1;
};
} // namespace brekka::dsp
