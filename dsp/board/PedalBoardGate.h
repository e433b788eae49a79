#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brekka::dsp
{
// Placeholder until the pedal-board gate lands: unity gain.
class PedalBoardGate
{
public:
    void prepare (double, int) {}
    void reset() {}
    void computeGain (const juce::AudioBuffer<float>&, int) {}
    void applyGain (juce::AudioBuffer<float>&, int) {}

    float openThreshold = 0.0f;
    float closeThreshold = 0.0f;
    bool active = false;
};
} // namespace brekka::dsp
