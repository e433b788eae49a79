/*
 * Paints the fader back to front: groove shadow, groove, scale ticks, cap shadow, cap and its
 * markings. The order matters because the cap has to cover the ticks and groove beneath it. The
 * groove and ticks follow the given rectangle, while the cap is centred vertically on sliderPos.
 * geometryFor supplies the proportions and can be called without a slider.
 */
#include "editor/components/FaderLookAndFeel.h"

#include "editor/components/AlphaColours.h"

namespace vortelux
{
namespace
{
using alpha_colours::black;
using alpha_colours::white;

// Position is a fraction of the height from the top; the length is a multiple of the width,
// measured from the centre line.
struct Tick
{
    float position, lengthFactor;
    int alpha;
};
constexpr Tick scaleTicks[] = {
    {0.0f, 0.44f, 70}, {0.25f, 0.34f, 45}, {0.5f, 0.52f, 130}, {0.75f, 0.34f, 45}, {1.0f, 0.44f, 70}};
} // namespace

// A 40 by 200 fader gets a 6.8 wide groove and a 47.2 by 17 cap. The cap is wider than the
// rectangle and reaches 9 percent of the width past either side. The minimums of 3 and 8 keep
// small faders visible.
FaderLookAndFeel::Geometry FaderLookAndFeel::geometryFor (float width, float height)
{
    return {std::max (0.17f * width, 3.0f), 1.18f * width, std::max (0.085f * height, 8.0f)};
}

void FaderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                         juce::Slider&)
{
    const float w = (float)width, h = (float)height;
    const float fx = (float)x, fy = (float)y;
    const float cx = fx + w / 2.0f;
    const auto geometry = geometryFor (w, h);

    // Groove with its shadow and edges.
    const float gw = geometry.grooveWidth;
    const float gx = cx - gw / 2.0f;
    g.setColour (black (26));
    // Translucent layers go from largest to smallest and add up where they overlap, so the shadow
    // darkens towards the groove. The outermost extends 4.4 pixels.
    for (int n = 4; n >= 1; --n)
    {
        const float m = 1.1f * (float)n;
        g.fillRoundedRectangle (gx - m, fy - m, gw + 2.0f * m, h + 2.0f * m, gw / 2.0f + m);
    }
    juce::ColourGradient groove (juce::Colour (0xff000000), cx, fy, juce::Colour (0xff1b1b1f), cx, fy + h,
                                 false);
    groove.addColour (0.5, juce::Colour (0xff0a0a0c));
    g.setGradientFill (groove);
    g.fillRoundedRectangle (gx, fy, gw, h, gw / 2.0f);
    g.setColour (white (0x38));
    // The half pixel keeps the one-pixel line inside the groove, and starting half a groove width
    // in avoids the rounded ends.
    g.drawLine (gx + 0.5f, fy + gw / 2.0f, gx + 0.5f, fy + h - gw / 2.0f, 1.0f);
    g.setColour (white (0x14));
    g.drawLine (gx + gw - 0.5f, fy + gw / 2.0f, gx + gw - 0.5f, fy + h - gw / 2.0f, 1.0f);

    for (const auto& tick : scaleTicks)
    {
        const float ty = fy + (float)height * tick.position;
        const float length = tick.lengthFactor * w;
        g.setColour (white (tick.alpha));
        // The mark stops 0.75 groove widths from the centre, which leaves a gap beside the groove.
        // At width 40 the middle tick reaches 20.8 out and stops at 5.1, so it is 15.7 long.
        g.fillRect (cx - length, ty - 0.5f, length - 0.75f * gw, 1.0f);
        g.fillRect (cx + 0.75f * gw, ty - 0.5f, length - 0.75f * gw, 1.0f);
    }

    // Cap with its shadow, grip lines, centre mark and outline.
    const float ch = geometry.capHeight, cw = geometry.capWidth;
    const float capX = cx - cw / 2.0f, capY = sliderPos - ch / 2.0f;
    const float r = 0.22f * ch;
    g.setColour (black (33));
    for (int n = 5; n >= 1; --n)
    {
        const float fn = (float)n;
        // The shadow falls downwards: the outermost layer starts 3.75 below the cap's top and ends
        // 6.25 below its bottom.
        g.fillRoundedRectangle (capX - 0.6f * fn, capY + 0.75f * fn, cw + 1.2f * fn, ch + 0.5f * fn,
                                r + 0.4f * fn);
    }
    juce::ColourGradient cap (juce::Colour (0xfff6f6f8), capX, capY, juce::Colour (0xff4c4d51), capX,
                              capY + ch, false);
    cap.addColour (0.18, juce::Colour (0xffcfd0d4));
    cap.addColour (0.46, juce::Colour (0xff8e8f95));
    cap.addColour (0.56, juce::Colour (0xff6d6e73));
    g.setGradientFill (cap);
    g.fillRoundedRectangle (capX, capY, cw, ch, r);

    g.setColour (juce::Colour (0x30000000));
    for (int i = 1; i <= 3; ++i)
    {
        // Lines sit at 10, 20 and 30 percent of the cap's height on both sides of the centre,
        // inside the cap's half height.
        const float d = 0.1f * (float)i * ch;
        g.fillRect (capX + 0.1f * cw, sliderPos - d, 0.8f * cw, 0.8f);
        g.fillRect (capX + 0.1f * cw, sliderPos + d, 0.8f * cw, 0.8f);
    }
    g.setColour (juce::Colour (0xe60e0e10));
    g.fillRect (capX + 0.06f * cw, sliderPos - 1.0f, 0.88f * cw, 2.0f);
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRect (capX + 0.06f * cw, sliderPos + 1.0f, 0.88f * cw, 0.7f);
    g.setColour (juce::Colour (0x90000000));
    g.drawRoundedRectangle (capX, capY, cw, ch, r, 1.0f);
}
} // namespace vortelux
