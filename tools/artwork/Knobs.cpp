// The three 129-frame knob strips: 160 by 180 frames, the knob centred at (80, 62), turning from
// -135 to +135 degrees. Light comes from the upper left and stays put while the knob turns.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
// Paints each knob frame from vector shapes and stacks the frames downwards into one tall image.
// The three public functions differ only in the KnobStyle they hand to knobStrip, which works out
// one angle per frame and calls drawKnob with a shifted, clipped origin. drawKnob layers from back
// to front: shadow, skirt, cap, pointer. Only the flutes, grooves and pointer use the frame's
// angle; the gradients and cap streaks come from fixed positions.
constexpr int frameWidth = 160, frameHeight = 180, frameCount = 129;
const juce::Point<float> knobCentre{80.0f, 62.0f};
// Radians clockwise from straight up, as in polar and addPieSegment; -0.78 is about -45 degrees.
constexpr float lightAngle = -0.78f; // upper left

// Filled by position in the public functions, so the order of the fields matters. The skirt radius
// has to exceed the cap radius by more than 3, or no ring is left for the flutes.
struct KnobStyle
{
    float skirtRadius;
    float capRadius;
    int flutes;
    juce::Colour skirtLight, skirtDark;
    juce::Colour capLight, capDark;
    juce::Colour pointer;
    // True starts the pointer just outside the cap and leaves out the dot near its tip.
    bool pointerOnSkirtOnly;
};

// Falls smoothly from 1 facing the light to 0 on the opposite side.
float lightFactor (float angle)
{
    return 0.5f + 0.5f * std::cos (angle - lightAngle);
}

void drawKnob (juce::Graphics& g, const KnobStyle& style, float angle)
{
    const auto c = knobCentre;
    const float rs = style.skirtRadius, rc = style.capRadius;

    // Contact shadow on the panel.
    {
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), c.translated (0.0f, 7.0f),
                                     juce::Colours::transparentBlack, c.translated (rs + 12.0f, 7.0f), true);
        shadow.addColour (0.72, juce::Colours::black.withAlpha (0.45f));
        g.setGradientFill (shadow);
        g.fillEllipse (juce::Rectangle<float> ((rs + 12.0f) * 2.0f, (rs + 12.0f) * 2.0f)
                           .withCentre (c.translated (0.0f, 7.0f)));
    }

    // Skirt: dark body with flutes that turn with the knob and catch the fixed light.
    const auto skirt = juce::Rectangle<float> (rs * 2.0f, rs * 2.0f).withCentre (c);
    g.setGradientFill (juce::ColourGradient (style.skirtLight, c.translated (-rs * 0.5f, -rs * 0.6f),
                                             style.skirtDark, c.translated (rs * 0.5f, rs * 0.7f), false));
    g.fillEllipse (skirt);
    const float fluteStep = juce::MathConstants<float>::twoPi / (float)style.flutes;
    for (int i = 0; i < style.flutes; ++i)
    {
        const float a = angle + (float)i * fluteStep;
        const float light = lightFactor (a);
        juce::Path flute;
        // The last argument cuts out the middle: with radii 58 and 40 it is 43 / 58, about 0.74,
        // so the flute covers only the outer ring.
        flute.addPieSegment (skirt, a - fluteStep * 0.22f, a + fluteStep * 0.22f, (rc + 3.0f) / rs);
        // Squaring narrows the bright zone: alpha is 0.19 facing the light, 0.07 at right angles
        // to it and 0.03 opposite.
        g.setColour (juce::Colours::white.withAlpha (0.03f + 0.16f * light * light));
        g.fillPath (flute);
        juce::Path groove;
        groove.addPieSegment (skirt, a + fluteStep * 0.3f, a + fluteStep * 0.5f, (rc + 3.0f) / rs);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillPath (groove);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), skirt.getTopLeft(),
                                             juce::Colours::black.withAlpha (0.6f), skirt.getBottomRight(),
                                             false));
    g.drawEllipse (skirt.reduced (0.75f), 1.5f);

    // Cap: brushed metal whose streaks follow the fixed light, with a bevelled edge.
    const auto cap = juce::Rectangle<float> (rc * 2.0f, rc * 2.0f).withCentre (c);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (cap.expanded (2.5f).translated (0.0f, 1.5f));
    constexpr int capWedges = 240;
    const float wedge = juce::MathConstants<float>::twoPi / (float)capWedges;
    for (int i = 0; i < capWedges; ++i)
    {
        const float a = (float)i * wedge;
        // Doubling the angle gives two bright lobes, towards the light and directly away from it,
        // with dark ones between.
        const float sheen = 0.5f + 0.5f * std::cos (2.0f * (a - lightAngle));
        // Depends only on the wedge index, so the fine streaks are the same in every frame and do
        // not flicker as the knob turns.
        const float ripple = 0.018f * std::sin ((float)i * 12.9898f);
        const float t = juce::jlimit (0.0f, 1.0f, 0.15f + 0.75f * sheen * sheen + ripple);
        juce::Path piece;
        // Wedges are 1.5 degrees apart but drawn 1.8 wide; the overlap hides the antialiased
        // seams.
        piece.addPieSegment (cap, a - wedge * 0.6f, a + wedge * 0.6f, 0.0f);
        g.setColour (style.capDark.interpolatedWith (style.capLight, t));
        g.fillPath (piece);
    }
    juce::ColourGradient vignette (juce::Colours::transparentBlack, c, juce::Colours::black.withAlpha (0.35f),
                                   c.translated (rc, 0.0f), true);
    g.setGradientFill (vignette);
    g.fillEllipse (cap);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), cap.getTopLeft(),
                                             juce::Colours::black.withAlpha (0.7f), cap.getBottomRight(),
                                             false));
    g.drawEllipse (cap.reduced (0.6f), 1.2f);

    // Pointer: a bright line with a dark edge, from near the centre over the skirt.
    const float inner = style.pointerOnSkirtOnly ? rc + 2.0f : rc * 0.28f;
    const auto from = polar (c, inner, angle);
    const auto to = polar (c, rs - 3.0f, angle);
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.drawLine ({from, to}, 6.0f);
    g.setColour (style.pointer);
    g.drawLine ({from, to}, 3.4f);
    if (!style.pointerOnSkirtOnly)
    {
        g.setColour (style.pointer.brighter (0.3f));
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (polar (c, rs - 7.0f, angle)));
    }
}

juce::Image knobStrip (const KnobStyle& style)
{
    auto strip = makeImage (frameWidth, frameHeight * frameCount);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        // setOrigin adds to the current origin, so without this restore the frame offsets would
        // accumulate.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * frameHeight);
        // Measured from the new origin, so it must follow setOrigin. The shadow of a 58 skirt
        // reaches y = 69 - 70 = -1 and would otherwise mark the frame above.
        g.reduceClipRegion (0, 0, frameWidth, frameHeight);
        // Dividing by frameCount - 1 lands both ends exactly: frame 0 is -135, frame 64 is 0 and
        // frame 128 is +135 degrees.
        const float angle =
            juce::degreesToRadians (-135.0f + 270.0f * (float)frame / (float)(frameCount - 1));
        drawKnob (g, style, angle);
    }
    return strip;
}
} // namespace

juce::Image drawAmpKnobStrip()
{
    return knobStrip ({58.0f, 40.0f, 36, juce::Colour (0xff33363c), juce::Colour (0xff08090b),
                       juce::Colour (0xffe4e6ea), juce::Colour (0xff5c6067), juce::Colour (0xfff7f1e3),
                       false});
}

juce::Image drawCaptureKnobStrip()
{
    return knobStrip ({58.0f, 40.0f, 36, juce::Colour (0xff33363c), juce::Colour (0xff08090b),
                       juce::Colour (0xffe9c98a), juce::Colour (0xff6a5330), juce::Colour (0xfffff6e2),
                       false});
}

juce::Image drawPedalStripKnobStrip()
{
    return knobStrip ({55.0f, 30.0f, 28, juce::Colour (0xff2c2e33), juce::Colour (0xff060708),
                       juce::Colour (0xffb9bdc4), juce::Colour (0xff3e4147), colours::amber, true});
}
} // namespace art
