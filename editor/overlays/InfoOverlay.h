#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VORTELUXAudioProcessorEditor;

// The information overlay with the credits, links and the MIDI-learn overview button.
// Placeholder: the class stands so that the editor's timer and the tuner stacking can find open
// overlays among its children; the editor opens none yet.
class InfoOverlay : public juce::Component
{
public:
    // Sets the MIDI button's text from the learn state ("MIDI" or "MIDI: LEARNING").
    virtual void updateMidiButton() {}
};
