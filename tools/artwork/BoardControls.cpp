// The controls of the pedal board: the two board knob strips, the footswitch and the LED lamps.
// Knobs turn from -135 to +135 degrees; the light comes from the upper left and stays put.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// About -45 degrees in radians, counted clockwise from twelve o'clock as JUCE counts pie segments.
// Shading compares part angles with this value, so moving the light here moves it on knobs, nut
// and spun metal; the linear gradients carry their own offsets and need changing by hand.
constexpr float lightAngle = -0.78f; // upper left

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

// Spreads the frames evenly over the sweep with both ends included, hence the division by
// frameCount - 1; the count must be at least 2. With 101 frames, frame 50 gives exactly 0 degrees.
// With 128 frames there is no exact middle: frames 63 and 64 lie about 1 degree to either side.
float knobAngle (int frame, int frameCount)
{
    return juce::degreesToRadians (-135.0f + 270.0f * (float)frame / (float)(frameCount - 1));
}

// A soft contact shadow under a round part.
void drawContactShadow (juce::Graphics& g, juce::Point<float> centre, float radius, float drop,
                        float strength)
{
    // Gradient and ellipse share centre and radius, so the shadow reaches zero just at its edge
    // and shows no outline. At 70 percent of the radius it still has 60 percent of its strength,
    // which leaves the steepest fading to the outer part.
    const auto c = centre.translated (0.0f, drop);
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (strength), c,
                                 juce::Colours::transparentBlack, c.translated (radius, 0.0f), true);
    shadow.addColour (0.7, juce::Colours::black.withAlpha (strength * 0.6f));
    g.setGradientFill (shadow);
    g.fillEllipse (circle (c, radius));
}

// Brushed metal on a disc: wedges whose brightness follows the fixed light, with a fine ripple.
void drawSpunDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour dark,
                   juce::Colour light, float base, float sheenAmount)
{
    // 240 wedges make steps of 1.5 degrees, fine enough for the brightness to look continuous.
    constexpr int wedges = 240;
    const float wedge = 2.0f * pi / (float)wedges;
    const auto area = circle (centre, radius);
    for (int i = 0; i < wedges; ++i)
    {
        const float a = (float)i * wedge;
        // Doubling the angle gives two bright lobes, one towards the light and one opposite, as on
        // lathe-turned metal. With base 0.32 and sheenAmount 0.5, t runs from 0.32 a quarter turn
        // away from the light to 0.82 facing it, before the ripple adds or takes up to 0.02.
        const float sheen = 0.5f + 0.5f * std::cos (2.0f * (a - lightAngle));
        const float ripple = 0.02f * std::sin ((float)i * 12.9898f);
        const float t = juce::jlimit (0.0f, 1.0f, base + sheenAmount * sheen * sheen + ripple);
        juce::Path piece;
        // Each wedge reaches 0.6 of a step to both sides, 1.2 steps in all. The overlap hides the
        // hairline gaps that antialiased neighbours would show if they only touched.
        piece.addPieSegment (area, a - wedge * 0.6f, a + wedge * 0.6f, 0.0f);
        g.setColour (dark.interpolatedWith (light, t));
        g.fillPath (piece);
    }
}

// Draws a ring that is light at the upper left and dark at the lower right. The ellipse is pulled
// in by half the line thickness because a stroke is centred on its path; that keeps the whole ring
// inside the given area.
void drawRim (juce::Graphics& g, juce::Rectangle<float> area, float thickness, float lightAlpha,
              float darkAlpha)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lightAlpha), area.getTopLeft(),
                                             juce::Colours::black.withAlpha (darkAlpha),
                                             area.getBottomRight(), false));
    g.drawEllipse (area.reduced (thickness * 0.5f), thickness);
}

// The Brekka knob: a black knurled skirt round an orange anodised cap, a cream pointer line.
void drawBrekkaKnob (juce::Graphics& g, juce::Point<float> c, float angle)
{
    constexpr float skirtRadius = 50.0f, capRadius = 33.0f;
    drawContactShadow (g, c, skirtRadius + 12.0f, 6.0f, 0.75f);

    // Knurled skirt: fine ridges that turn with the knob and catch the fixed light.
    const auto skirt = circle (c, skirtRadius);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e3035), c.translated (-25.0f, -30.0f),
                                             juce::Colour (0xff060607), c.translated (25.0f, 35.0f), false));
    g.fillEllipse (skirt);
    constexpr int ridges = 44;
    const float step = 2.0f * pi / (float)ridges;
    for (int i = 0; i < ridges; ++i)
    {
        // Counting starts at the knob's angle, so a ridge lies exactly under the pointer in each
        // frame. The brightness below uses the resulting absolute angle, so a ridge brightens and
        // darkens as it turns past the light.
        const float a = angle + (float)i * step;
        const float light = 0.5f + 0.5f * std::cos (a - lightAngle);
        juce::Path ridge;
        // The last argument is the inner radius as a share of the outer one: 37 / 50 = 0.74. The
        // ridges therefore end about 36 units from the centre, just beneath the dark step of
        // radius 36.5 that is painted over them.
        ridge.addPieSegment (skirt.reduced (1.0f), a - step * 0.18f, a + step * 0.18f,
                             (capRadius + 4.0f) / skirtRadius);
        g.setColour (juce::Colours::white.withAlpha (0.04f + 0.22f * light * light));
        g.fillPath (ridge);
    }
    drawRim (g, skirt, 1.6f, 0.3f, 0.7f);

    // A dark step between skirt and cap.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillEllipse (circle (c.translated (0.0f, 1.5f), capRadius + 3.5f));

    // Orange anodised cap with a spun finish.
    drawSpunDisc (g, c, capRadius, juce::Colour (0xffd9600c), juce::Colour (0xffffcf94), 0.32f, 0.5f);
    // This highlight sits off centre and does not depend on the angle. It stays in place from
    // frame to frame while the pointer moves, which makes the cap look turned rather than the
    // whole picture rotated.
    juce::ColourGradient dome (juce::Colours::white.withAlpha (0.28f), c.translated (-10.0f, -12.0f),
                               juce::Colours::transparentWhite, c.translated (8.0f, 10.0f), true);
    g.setGradientFill (dome);
    g.fillEllipse (circle (c, capRadius));
    drawRim (g, circle (c, capRadius), 1.4f, 0.6f, 0.6f);

    // Pointer: a cream line over cap and skirt with a dark edge.
    const auto from = polar (c, 8.0f, angle);
    const auto to = polar (c, skirtRadius - 3.0f, angle);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The same line is drawn twice: 7 units wide in black, then 4 wide in cream, which leaves a
    // dark edge of 1.5 units on each side. The reverse order would bury the cream.
    g.drawLine ({from, to}, 7.0f);
    g.setColour (juce::Colour (0xfff8f1e0));
    g.drawLine ({from, to}, 4.0f);
}

// The Mox knob: a cream bakelite skirt and dome with a black pointer line.
void drawMoxKnob (juce::Graphics& g, juce::Point<float> c, float angle)
{
    constexpr float skirtRadius = 76.0f, domeRadius = 52.0f;
    drawContactShadow (g, c, skirtRadius + 16.0f, 9.0f, 0.75f);

    const auto skirt = circle (c, skirtRadius);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4ead2), c.translated (-40.0f, -45.0f),
                                             juce::Colour (0xff8d7f62), c.translated (40.0f, 55.0f), false));
    g.fillEllipse (skirt);
    // Grip flutes round the skirt.
    constexpr int flutes = 30;
    const float step = 2.0f * pi / (float)flutes;
    for (int i = 0; i < flutes; ++i)
    {
        const float a = angle + (float)i * step;
        const float light = 0.5f + 0.5f * std::cos (a - lightAngle);
        juce::Path groove;
        // The inner share is 60 / 76, about 0.79, so the flutes begin just outside the dome and
        // its shadow, which are painted later, and leave the dome's surface smooth.
        groove.addPieSegment (skirt.reduced (1.5f), a - step * 0.16f, a + step * 0.16f,
                              (domeRadius + 8.0f) / skirtRadius);
        // The flutes are dark where the Brekka ridges are bright, so the light works in reverse:
        // alpha is 0.22 on the side facing the light and rises to 0.42 on the far side.
        g.setColour (juce::Colour (0xff3b3324).withAlpha (0.22f + 0.2f * (1.0f - light)));
        g.fillPath (groove);
    }
    drawRim (g, skirt, 2.0f, 0.45f, 0.55f);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (circle (c.translated (0.0f, 3.0f), domeRadius + 3.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffffaea), c.translated (-20.0f, -24.0f),
                                             juce::Colour (0xffb3a27f), c.translated (26.0f, 34.0f), true));
    g.fillEllipse (circle (c, domeRadius));
    // The gloss disc has radius 22 and its centre lies about 22 units from the knob's, so it
    // reaches 44 units out and stays within the dome's 52. Its position does not depend on the
    // angle.
    juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.75f), c.translated (-18.0f, -22.0f),
                                juce::Colours::transparentWhite, c.translated (-2.0f, -2.0f), true);
    g.setGradientFill (gloss);
    g.fillEllipse (circle (c.translated (-14.0f, -17.0f), 22.0f));
    drawRim (g, circle (c, domeRadius), 1.6f, 0.5f, 0.4f);

    // Pointer: an engraved black line from the dome's middle to the skirt's edge.
    const auto from = polar (c, 14.0f, angle);
    const auto to = polar (c, skirtRadius - 4.0f, angle);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // The pale copy is shifted slightly down and right and drawn first. Only a thin light edge
    // remains beside the black line, which reads as the lit wall of a groove.
    g.drawLine ({from.translated (0.8f, 1.2f), to.translated (0.8f, 1.2f)}, 7.0f);
    g.setColour (juce::Colour (0xff111111));
    g.drawLine ({from, to}, 6.0f);
}

// Stacks the frames from top to bottom, frame 0 first, with the given painter called once per
// frame at the same local centre. The strip is frameSize wide and frameSize * frameCount high, and
// both numbers must be positive.
juce::Image knobStrip (int frameSize, int frameCount,
                       void (*draw) (juce::Graphics&, juce::Point<float>, float))
{
    auto strip = makeImage (frameSize, frameSize * frameCount);
    juce::Graphics g (strip);
    const juce::Point<float> centre ((float)frameSize * 0.5f, (float)frameSize * 0.5f);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        // setOrigin moves relative to the current origin and clips only ever shrink, so the state
        // has to be restored after each frame; otherwise the offsets would add up.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * frameSize);
        // The contact shadows are larger than a frame. The Brekka one reaches 6 + 62 = 68 units
        // below a centre at 64, so without the clip it would spill 4 units into the next frame.
        g.reduceClipRegion (0, 0, frameSize, frameSize);
        draw (g, centre, knobAngle (frame, frameCount));
    }
    return strip;
}

// The light each LED colour gives.
const juce::Colour ledColours[] = {juce::Colour (0xff3dff6a), juce::Colour (0xffffdc2e),
                                   juce::Colour (0xffff8a1c), juce::Colour (0xffff2b22),
                                   juce::Colour (0xff2f8cff), juce::Colour (0xffff4fc8),
                                   juce::Colour (0xfff2f6ff)};
} // namespace

juce::Image drawBoardKnobStrip()
{
    // Gives a strip of 128 x 12928. The skirt's share of this frame, 50 / 128, is repeated in
    // BoardPictures.cpp to place the printed scale, so the two must change together.
    return knobStrip (128, 101, drawBrekkaKnob);
}

juce::Image drawMoxKnobStrip()
{
    // Gives a strip of 192 x 24576. BoardPictures.cpp repeats the skirt's share of the frame here
    // as well, as 76 / 192.
    return knobStrip (192, 128, drawMoxKnob);
}

juce::Image drawFootswitch (bool pressed)
{
    auto image = makeImage (512, 512);
    juce::Graphics g (image);
    // The centre lies 6 units above the middle of the square to make room for the shadow, which
    // ends at 250 + 14 + 236 = 500 and so fades out before the lower edge at 512.
    const juce::Point<float> c (256.0f, 250.0f);

    // Hex nut on a toothed washer, seated in the enclosure.
    drawContactShadow (g, c, 236.0f, 14.0f, 0.85f);
    const auto washer = circle (c, 212.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc9ccd1), c.translated (-150.0f, -150.0f),
                                             juce::Colour (0xff2b2d31), c.translated (150.0f, 160.0f),
                                             false));
    g.fillEllipse (washer);
    constexpr int teeth = 36;
    for (int i = 0; i < teeth; ++i)
    {
        // The teeth stand 10 degrees apart and start at radius 190, outside the nut's corners at
        // 186, so the nut painted afterwards does not cover them.
        const float a = 2.0f * pi * (float)i / (float)teeth;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawLine ({polar (c, 190.0f, a), polar (c, 211.0f, a)}, 5.0f);
    }
    drawRim (g, washer, 4.0f, 0.5f, 0.7f);

    juce::Path nut;
    // The start angle of 30 degrees is repeated in the facet loop below. If only one of them
    // changed, the shaded facets would no longer meet the nut's corners.
    nut.addPolygon (c, 6, 186.0f, pi / 6.0f);
    drawShadow (g, nut, juce::Colours::black.withAlpha (0.7f), 16, {0, 8});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff1f2f4), c.translated (-140.0f, -150.0f),
                                             juce::Colour (0xff4b4e55), c.translated (130.0f, 150.0f),
                                             false));
    g.fillPath (nut);
    // Facets of the nut catch the light one by one.
    for (int face = 0; face < 6; ++face)
    {
        const float a0 = pi / 6.0f + (float)face * pi / 3.0f, a1 = a0 + pi / 3.0f;
        juce::Path facet;
        facet.startNewSubPath (polar (c, 186.0f, a0));
        facet.lineTo (polar (c, 186.0f, a1));
        // The inner edge is a straight chord that comes as close as 130 units to the centre. The
        // dark collar of radius 146, painted later, covers that part, so a round opening appears
        // inside the six facets.
        facet.lineTo (polar (c, 150.0f, a1));
        facet.lineTo (polar (c, 150.0f, a0));
        facet.closeSubPath();
        const float light = 0.5f + 0.5f * std::cos ((a0 + a1) * 0.5f - lightAngle);
        // A facet is judged by the direction of its middle: above 0.5 it is whitened, below it is
        // darkened, and both fade to nothing at 0.5, so there is no jump. The facet centred on 300
        // degrees is nearest the light, gets 0.98 and so white at alpha 0.34; the one centred on
        // 60 degrees gets 0.37 and a black of about 0.11.
        g.setColour (light > 0.5f ? juce::Colours::white.withAlpha (0.35f * (light - 0.5f) * 2.0f)
                                  : juce::Colours::black.withAlpha (0.45f * (0.5f - light) * 2.0f));
        g.fillPath (facet);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (nut, juce::PathStrokeType (3.0f));

    // The plunger: a chrome dome, lower and shaded when pressed.
    const float domeRadius = pressed ? 124.0f : 132.0f;
    // Nut and collar stay where they are and only the dome moves and shrinks. Released, a dark gap
    // of 10 units surrounds it; pressed, the gap is 24 units at the top and 12 at the bottom,
    // which makes the dome look sunk.
    const auto dome = c.translated (0.0f, pressed ? 6.0f : 0.0f);
    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.fillEllipse (circle (c.translated (0.0f, 4.0f), 146.0f));
    g.setColour (juce::Colour (0xff17181b));
    g.fillEllipse (circle (c, 142.0f));
    juce::ColourGradient chrome (juce::Colour (0xffffffff), dome.translated (-50.0f, -60.0f),
                                 juce::Colour (0xff2a2c30), dome.translated (90.0f, 110.0f), true);
    chrome.addColour (0.35, juce::Colour (0xffcfd3d9));
    chrome.addColour (0.62, juce::Colour (0xff6f737b));
    chrome.addColour (0.8, juce::Colour (0xffa9adb4));
    g.setGradientFill (chrome);
    g.fillEllipse (circle (dome, domeRadius));
    // Reflection of the room: a bright band and a dark horizon across the dome.
    {
        // The horizon ellipse is 340 units wide and the dome at most 264, so the reflections need
        // the dome as clip. The saved state removes the clip again before the rim is drawn.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addEllipse (circle (dome, domeRadius));
        g.reduceClipRegion (clip);
        g.setColour (juce::Colours::black.withAlpha (pressed ? 0.32f : 0.22f));
        g.fillEllipse (juce::Rectangle<float> (dome.x - 170.0f, dome.y + 10.0f, 340.0f, 200.0f));
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.35f : 0.6f));
        g.fillEllipse (juce::Rectangle<float> (dome.x - 78.0f, dome.y - 104.0f, 92.0f, 54.0f));
        if (pressed)
        {
            // Laid over the reflections as well, so the highlight dims together with the metal.
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            g.fillEllipse (circle (dome, domeRadius));
        }
    }
    drawRim (g, circle (dome, domeRadius), 5.0f, 0.8f, 0.75f);
    return image;
}

juce::Image drawLed (int colour)
{
    auto image = makeImage (256, 256);
    juce::Graphics g (image);
    const juce::Point<float> c (128.0f, 128.0f);
    // Any negative number means the unlit lamp, not just -1. Numbers past the end are limited to
    // the last colour, so 9 gives the same lamp as 6.
    const bool lit = colour >= 0;
    const auto light = lit ? ledColours[juce::jlimit (0, (int)std::size (ledColours) - 1, colour)]
                           : juce::Colour (0xff1d1e22);

    // The glow comes first so that the bezel covers its middle and only the halo around the lamp
    // remains. Its radius of 124 stays inside the half width of 128.
    if (lit)
        drawGlow (g, c, 124.0f, light.withAlpha (0.5f));

    // Chrome bezel.
    drawContactShadow (g, c, 84.0f, 5.0f, 0.8f);
    const auto bezel = circle (c, 70.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeef0f3), c.translated (-50.0f, -55.0f),
                                             juce::Colour (0xff383a40), c.translated (50.0f, 55.0f), false));
    g.fillEllipse (bezel);
    drawRim (g, bezel, 3.0f, 0.6f, 0.7f);
    // This ring runs from dark at the upper left to light at the lower right, the reverse of the
    // bezel around it. The reversal makes it read as the inner wall of a hollow in which the lens
    // sits.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff26272b), c.translated (-30.0f, -30.0f),
                                             juce::Colour (0xffd8dbe0), c.translated (30.0f, 35.0f), false));
    g.fillEllipse (circle (c, 54.0f));

    // The lens: glowing from inside when lit, smoked glass when not.
    const auto lens = circle (c, 46.0f);
    if (lit)
    {
        // The brightest point is shifted up and left, and the added colour stop keeps the middle
        // pale. The full LED colour therefore shows towards the edge, slightly darkened, instead
        // of filling the lens evenly.
        juce::ColourGradient glow (juce::Colours::white, c.translated (-6.0f, -8.0f),
                                   light.withMultipliedBrightness (0.8f), c.translated (46.0f, 0.0f), true);
        glow.addColour (0.3, light.interpolatedWith (juce::Colours::white, 0.55f));
        g.setGradientFill (glow);
        g.fillEllipse (lens);
    }
    else
    {
        juce::ColourGradient smoke (juce::Colour (0xff3a3b40), c.translated (-10.0f, -12.0f),
                                    juce::Colour (0xff08080a), c.translated (46.0f, 0.0f), true);
        g.setGradientFill (smoke);
        g.fillEllipse (lens);
    }
    // The reflection on the glass is there in both states, only weaker when unlit, so the lens has
    // the same shape when the lamp switches.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.55f : 0.3f));
    g.fillEllipse (juce::Rectangle<float> (30.0f, 18.0f).withCentre (c.translated (-14.0f, -20.0f)));
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (lens, 2.0f);
    return image;
}
} // namespace art
