#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vortelux
{
// Draws a rotary knob as one frame of a vertical film strip (frame 0 at the top).
class FilmStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void setFilmStrip (const juce::Image& newStrip, int frameCount);

    const juce::Image& getFilmStrip() const { return strip; }
    int getNumFrames() const { return numFrames; }

    // The frame shown for a slider state: one frame per step when a whole-number range has as many
    // steps as the strip has frames, otherwise the proportional position spread over the strip.
    static int chooseFrame (double rangeStart, double rangeEnd, double interval, double value,
                            double proportion, int frameCount);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    juce::Image strip;
    int numFrames = 0;
};
} // namespace vortelux
