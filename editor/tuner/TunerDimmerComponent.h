#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Dims the page behind the rack tuner.
class TunerDimmerComponent : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha ((juce::uint8)168)); }
};
