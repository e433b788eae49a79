#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VORTELUXAudioProcessor;

// The rack tuner panel that drops in over the page while the tuner is on.
// Placeholder: draws an empty rack panel with its title until the note and cents display lands.
class RackTunerComponent : public juce::Component
{
public:
    explicit RackTunerComponent (VORTELUXAudioProcessor& processorToWatch);

    void paint (juce::Graphics&) override;

private:
    VORTELUXAudioProcessor& processor;
};
