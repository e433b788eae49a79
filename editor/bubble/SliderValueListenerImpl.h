#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VORTELUXAudioProcessorEditor;

// Shows the editor's value bubble above the knob or fader being dragged: shown when a drag starts,
// following every value change and hidden when the drag ends. A null editor does nothing.
struct SliderValueListenerImpl : public juce::Slider::Listener
{
    explicit SliderValueListenerImpl (VORTELUXAudioProcessorEditor* owner) : editor (owner) {}
    ~SliderValueListenerImpl() override = default;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    VORTELUXAudioProcessorEditor* editor = nullptr;
};
