#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button drawn as a rounded readout ("Mono", "Stereo"): lit, plain or dim.
class PellanReadoutButton : public juce::TextButton
{
public:
    enum class Look
    {
        dim,
        plain,
        lit
    };

    // The readout box and its text, shared with the board's order strip.
    static void drawReadout (juce::Graphics&, juce::Rectangle<float> componentArea, const juce::String& text,
                             Look look);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};
