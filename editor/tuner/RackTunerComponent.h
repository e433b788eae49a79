#pragma once

#include "editor/tuner/TunerPitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VORTELUXAudioProcessor;

// The rack tuner panel that drops in over the page while the tuner is on. On its own 16 ms timer,
// running only while it is shown, it reads the detected frequency and draws the note with its
// octave, a 101-segment cents bar with its scale and the cents value.
class RackTunerComponent : public juce::Component, private juce::Timer
{
public:
    // With the embedded panel picture, or with the one given (none: the panel is drawn without it
    // until setPanelPicture gives one).
    explicit RackTunerComponent (VORTELUXAudioProcessor& processorToWatch);
    RackTunerComponent (VORTELUXAudioProcessor& processorToWatch, const juce::Image& panelPicture);
    // The whole panel picture; only its panel area is drawn.
    void setPanelPicture (const juce::Image& picture);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // One reading of the frequency (Hz, 0 for none) after elapsedMs.
    void updatePitch (float frequencyHz, float elapsedMs);
    const TunerPitchState& getPitch() const { return pitch; }

    // The panel's drawing space: everything is laid out in these units and scaled to the bounds.
    static constexpr float panelWidth = 1800.0f, panelHeight = 180.0f;

private:
    void timerCallback() override;
    void update();

    VORTELUXAudioProcessor& processor;
    juce::Image panelImage, panelCache;
    juce::Typeface::Ptr digitsTypeface;
    TunerPitchState pitch;
    double lastUpdateTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackTunerComponent)
};
