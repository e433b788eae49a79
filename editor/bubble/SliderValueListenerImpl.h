#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VORTELUXAudioProcessorEditor;

// Shows the editor's value bubble above the knob or fader being dragged.
// Placeholder: listens but shows nothing until the value bubble lands.
struct SliderValueListenerImpl : public juce::Slider::Listener
{
    explicit SliderValueListenerImpl (VORTELUXAudioProcessorEditor* owner) : editor (owner) {}
    ~SliderValueListenerImpl() override = default;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    VORTELUXAudioProcessorEditor* editor = nullptr;
};
