#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vortelux
{
// Shows one frame of a vertical film strip and cross-fades towards the next one (meters, LEDs).
class FilmStripImageComponent : public juce::Component
{
public:
    void setFilmStrip (const juce::Image& newStrip, int frameCount);

    // Shows the fractional frame position (numFrames - 1) * value, value clamped to 0..1. Repaints
    // only when the frame changes or the blend moves by 0.02 or more.
    void setValue (float value);

    void paint (juce::Graphics&) override;

    juce::Image strip;
    int numFrames = 0;
    int frameIndex = 0;
    float blend = 0.0f;

private:
    void drawFrame (juce::Graphics&, int frame) const;
};
} // namespace vortelux
