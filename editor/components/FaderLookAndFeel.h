#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vortelux
{
// Draws a vertical fader with vector graphics: a dark groove with scale ticks and a metal cap.
class FaderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    struct Geometry
    {
        float grooveWidth, capWidth, capHeight;
    };
    static Geometry geometryFor (float width, float height);

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
};
} // namespace vortelux
