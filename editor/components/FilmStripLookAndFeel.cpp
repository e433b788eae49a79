/*
 * Draws a knob by copying one frame out of the strip, chosen from the slider's range, interval,
 * value and position. Until a valid strip with a positive frame count is set, drawing falls back
 * to the stock JUCE knob.
 */
#include "editor/components/FilmStripLookAndFeel.h"

#include <cmath>

namespace vortelux
{
namespace
{
bool isWholeNumber (double v)
{
    // Infinity equals its own floor, hence the finite check.
    return std::isfinite (v) && v == std::floor (v);
}
} // namespace

void FilmStripLookAndFeel::setFilmStrip (const juce::Image& newStrip, int frameCount)
{
    strip = newStrip;
    numFrames = frameCount;
}

int FilmStripLookAndFeel::chooseFrame (double rangeStart, double rangeEnd, double interval, double value,
                                       double proportion, int frameCount)
{
    int frame = 0;
    const bool stepped = interval >= 1.0 && isWholeNumber (interval) && isWholeNumber (rangeStart) &&
                         (long)std::round (rangeEnd - rangeStart) + 1 == frameCount;
    // With range 1 to 4, interval 1 and four frames, value 3 shows frame 2. A continuous knob at
    // 0.5 on 64 frames gives 31.5, which rounds to frame 32.
    if (stepped)
        frame = (int)std::round (value) - (int)std::round (rangeStart);
    else
        frame = (int)std::round ((frameCount - 1) *
                                 juce::jlimit (0.0, 1.0, std::isfinite (proportion) ? proportion : 0.0));
    // Holds an out-of-range value on the strip, and gives 0 for an empty one.
    return juce::jlimit (0, juce::jmax (0, frameCount - 1), frame);
}

void FilmStripLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                             juce::Slider& slider)
{
    // This check also protects the division by numFrames below.
    if (!strip.isValid() || numFrames <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle,
                                                rotaryEndAngle, slider);
        return;
    }

    const int frameHeight = strip.getHeight() / numFrames;
    const int frameWidth = strip.getWidth();
    const auto range = slider.getRange();
    const int frame = chooseFrame (range.getStart(), range.getEnd(), slider.getInterval(), slider.getValue(),
                                   sliderPos, numFrames);

    g.drawImage (strip, x, y, width, height, 0, frame * frameHeight, frameWidth, frameHeight);
}
} // namespace vortelux
