// Switches, buttons, meters, the capture LED ring, logos, preset icons, captions and page words.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
// Renders the artwork for a set of controls, one function per kind of control, with the two
// multi-frame strips stacking their frames downwards in a single tall image. Each image function
// follows the same path: it makes an image of the needed size, opens a graphics context on it,
// paints from back to front and returns it. Nothing is kept between calls, so the result follows
// from the arguments and the constants written here. The two ring-shaped buttons share
// drawRingBezel and differ only in the outlines they pass, while the capture ring is built from
// drawLens. Within each function the paint order matters, since shadows and glows must go down
// before the shapes that cover them.
constexpr float pi = juce::MathConstants<float>::pi;

// States 1 and 2 pick the near-white and the amber; 0 and any other value fall through to the
// grey, so an unexpected state still gives a visible icon.
juce::Colour iconColour (int state)
{
    switch (state)
    {
    case 1:
        return juce::Colour (0xfff4f1ea);
    case 2:
        return colours::amber;
    default:
        return juce::Colour (0xff9b988f);
    }
}

// A lit or unlit lens: a glowing disc or a dark one with a small reflection.
void drawLens (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour litColour, bool lit)
{
    // The radius is doubled because the rectangle takes a full width and height. For radius 5.2
    // the lens is 10.4 across, and the black disc below it grows by 1.6 on each side to leave a
    // thin dark rim.
    const auto area = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillEllipse (area.expanded (1.6f));
    if (lit)
    {
        // The glow goes down before the lens so that it shows around the disc without washing over
        // it.
        drawGlow (g, centre, radius * 2.6f, litColour.withAlpha (0.55f));
        // A radial gradient starting up and to the left of the centre. Its reach is the distance
        // between the two points, about 1.84 times the radius, while the farthest rim is about
        // 1.42 away, so the rim stops short of the full end colour.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white,
                                                 centre.translated (-radius * 0.3f, -radius * 0.3f),
                                                 litColour, centre.translated (radius, radius), true));
        g.fillEllipse (area);
    }
    else
    {
        // The unlit lens is a darkened, half-saturated form of the same colour with the highlight
        // in the same place, so lit and unlit lenses match in shape and lighting.
        g.setGradientFill (
            juce::ColourGradient (litColour.withMultipliedBrightness (0.35f).withSaturation (0.5f),
                                  centre.translated (-radius * 0.3f, -radius * 0.3f),
                                  juce::Colour (0xff0b0b0c), centre.translated (radius, radius), true));
        g.fillEllipse (area);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.fillEllipse (juce::Rectangle<float> (radius * 0.6f, radius * 0.45f)
                           .withCentre (centre.translated (-radius * 0.3f, -radius * 0.4f)));
    }
}

// A ring-shaped bezel whose centre stays transparent for the caption drawn over it.
void drawRingBezel (juce::Graphics& g, const juce::Path& outer, const juce::Path& ledTrack,
                    const juce::Path& inner, bool on)
{
    {
        // The bezel casts its shadow outwards only: the centre stays clear for the caption.
        juce::Graphics::ScopedSaveState state (g);
        // With even-odd filling, the inner outline cuts a hole in the surrounding rectangle, and
        // clipping to the result keeps the shadow off the centre. The 20 pixel margin leaves room
        // for the shadow beyond the outer edge. The enclosing scope drops the clip again; if it
        // stayed, the inner half of the strokes along the inner edge would be cut away.
        juce::Path outside;
        outside.addRectangle (outer.getBounds().expanded (20.0f));
        outside.addPath (inner);
        outside.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outside);
        drawShadow (g, outer, juce::Colours::black.withAlpha (0.8f), 8, {0, 3});
    }

    // A copy of the outer outline with the inner one added. Even-odd filling turns the overlap
    // into a hole whichever way the two paths wind; the caller must keep inner within outer for
    // this to hold.
    juce::Path ring (outer);
    ring.setUsingNonZeroWinding (false);
    ring.addPath (inner);
    const auto bounds = outer.getBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc9ccd2), bounds.getTopLeft(),
                                             juce::Colour (0xff2a2c31), bounds.getBottomRight(), false));
    g.fillPath (ring);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (outer, juce::PathStrokeType (1.2f));

    // The light pipe: a dark groove, or an amber glow when lit.
    if (on)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setColour (colours::amberDeep.withAlpha (0.55f));
        // Three strokes along the same line, widest first, so that each narrower and brighter one
        // leaves the edges of the last showing. The order cannot be swapped: the 13 pixel stroke
        // would hide the other two.
        g.strokePath (ledTrack, juce::PathStrokeType (13.0f));
        g.setColour (colours::amber.withAlpha (0.85f));
        g.strokePath (ledTrack, juce::PathStrokeType (8.0f));
        g.setColour (juce::Colour (0xfffff0cf));
        g.strokePath (ledTrack, juce::PathStrokeType (3.2f));
    }
    else
    {
        g.setColour (juce::Colour (0xff0c0d0f));
        g.strokePath (ledTrack, juce::PathStrokeType (7.0f));
        g.setColour (juce::Colour (0xff3a2a18));
        g.strokePath (ledTrack, juce::PathStrokeType (2.6f));
    }

    g.setColour (juce::Colours::black.withAlpha (0.75f));
    g.strokePath (inner, juce::PathStrokeType (2.0f));
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // The same inner edge again, thinner and 1.2 pixels lower, which gives the dark line a faint
    // light lip.
    g.strokePath (inner, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 1.2f));
}
} // namespace

juce::Image drawSwitch (bool on)
{
    auto image = makeImage (90, 106);
    juce::Graphics g (image);
    const juce::Point<float> pivot (45.0f, 55.0f);

    // Hex nut and washer.
    juce::Path washer;
    washer.addEllipse (juce::Rectangle<float> (42.0f, 42.0f).withCentre (pivot));
    drawShadow (g, washer, juce::Colours::black.withAlpha (0.9f), 6, {0, 3});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff9a9ea5), pivot.translated (-20, -20),
                                             juce::Colour (0xff22252a), pivot.translated (20, 20), false));
    g.fillPath (washer);
    if (on)
    {
        // The amber ring sits on the washer and under the nut and lever. Its outer edge is at 19.5
        // + 1.3 = 20.8 pixels from the pivot, just inside the washer's radius of 21.
        g.setColour (colours::amber.withAlpha (0.9f));
        g.drawEllipse (juce::Rectangle<float> (39.0f, 39.0f).withCentre (pivot), 2.6f);
        drawGlow (g, pivot, 30.0f, colours::amberDeep.withAlpha (0.25f));
    }
    juce::Path nut;
    nut.addPolygon (pivot, 6, 15.0f, pi / 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe6e8ec), pivot.translated (-14, -14),
                                             juce::Colour (0xff4a4d53), pivot.translated (14, 14), false));
    g.fillPath (nut);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (nut, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xff0d0e10));
    g.fillEllipse (juce::Rectangle<float> (15.0f, 15.0f).withCentre (pivot));

    // The bat lever, thrown up (on) or down (off), seen slightly from above.
    const float direction = on ? -1.0f : 1.0f;
    // Y grows downwards, so a direction of -1 throws the lever up. The tip lands at y = 18 when on
    // and y = 92 when off; the ball adds 7.5 pixels more, which still fits the 106 pixel height.
    const auto tip = pivot.translated (0.0f, direction * 37.0f);
    juce::Path lever;
    lever.startNewSubPath (pivot.x - 5.5f, pivot.y);
    lever.lineTo (tip.x - 3.2f, tip.y);
    lever.lineTo (tip.x + 3.2f, tip.y);
    lever.lineTo (pivot.x + 5.5f, pivot.y);
    lever.closeSubPath();
    drawShadow (g, lever, juce::Colours::black.withAlpha (0.8f), 4, {2, 3});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5d6067), pivot.x - 6.0f, 0.0f,
                                             juce::Colour (0xff3a3c41), pivot.x + 6.0f, 0.0f, false));
    g.fillPath (lever);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff7f8fa), pivot.x - 2.0f, 0.0f,
                                             juce::Colour (0xff80848b), pivot.x + 5.0f, 0.0f, false));
    // The highlight reuses the lever outline, squeezed to 55% of its width around a line one pixel
    // left of the pivot. At the base the lever spans x = 39.5 to 50.5 and the highlight about 41.5
    // to 47.6, so a darker edge remains on both sides.
    g.fillPath (lever, juce::AffineTransform::scale (0.55f, 1.0f, pivot.x - 1.0f, pivot.y));
    const auto ball = juce::Rectangle<float> (15.0f, 15.0f).withCentre (tip);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (ball.translated (1.5f, 2.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, ball.getCentre().translated (-3.0f, -3.0f),
                                             juce::Colour (0xff5a5d63), ball.getBottomRight(), true));
    g.fillEllipse (ball);
    return image;
}

juce::Image drawCabinetButton (bool on)
{
    auto image = makeImage (148, 148);
    juce::Graphics g (image);
    // The centre is two pixels above the middle of the image. The outer circle runs from y = 8 to
    // y = 136, leaving more room below for the shadow, which falls downwards.
    const juce::Point<float> c (74.0f, 72.0f);
    juce::Path outer, track, inner;
    // Radii of 64, 56 and 48 put the light track midway across a 16 pixel band. The widest lit
    // stroke, 13 pixels, covers 49.5 to 62.5 and so stays on the bezel.
    outer.addEllipse (juce::Rectangle<float> (128.0f, 128.0f).withCentre (c));
    track.addEllipse (juce::Rectangle<float> (112.0f, 112.0f).withCentre (c));
    inner.addEllipse (juce::Rectangle<float> (96.0f, 96.0f).withCentre (c));
    drawRingBezel (g, outer, track, inner, on);
    return image;
}

juce::Image drawPageButton (bool on)
{
    auto image = makeImage (148, 148);
    juce::Graphics g (image);
    const juce::Rectangle<float> box (10.0f, 10.0f, 128.0f, 126.0f);
    juce::Path outer, track, inner;
    outer.addRoundedRectangle (box, 24.0f);
    // Insets of 8 and 16 pixels give the same band width as the round button, so the stroke widths
    // in drawRingBezel suit both. The corner radii shrink with the insets to keep the corners
    // roughly parallel.
    track.addRoundedRectangle (box.reduced (8.0f), 17.0f);
    inner.addRoundedRectangle (box.reduced (16.0f), 11.0f);
    drawRingBezel (g, outer, track, inner, on);
    return image;
}

juce::Image drawMeterStrip()
{
    // There is one more frame than there are segments, because frame 0 shows the meter fully dark
    // and frame 11 has all 11 segments lit. Changing one count means changing the other.
    constexpr int frameWidth = 140, frameHeight = 420, frames = 12, segments = 11;
    constexpr float barX = 49.0f, barWidth = 24.0f, topY = 39.0f, segmentHeight = 28.0f, gap = 3.8f;
    auto image = makeImage (frameWidth, frameHeight * frames);
    juce::Graphics g (image);
    for (int frame = 0; frame < frames; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        // setOrigin moves relative to the current origin, so the saved state must be restored on
        // each pass. Otherwise frame 2 would start at 420 + 840 = 1260 instead of 840.
        g.setOrigin (0, frame * frameHeight);
        for (int s = 0; s < segments; ++s)
        {
            // Counting from the bottom, segments 0 to 6 are green, 7 and 8 yellow, 9 and 10 red.
            const auto colour = s >= 9 ? colours::ledRed : (s >= 7 ? colours::ledYellow : colours::ledGreen);
            // Segment 0 is the lowest, so the index is flipped: segment 10 sits at y = 39, and
            // segment 0 at 39 + 10 * 31.8 = 357, ending at 385 within the 420 pixel frame.
            const float y = topY + (float)(segments - 1 - s) * (segmentHeight + gap);
            const juce::Rectangle<float> segment (barX, y, barWidth, segmentHeight);
            // The frame number is the number of lit segments: frame 3 lights segments 0, 1 and 2.
            const bool lit = s < frame;
            g.setColour (juce::Colours::black.withAlpha (0.85f));
            g.fillRoundedRectangle (segment.expanded (1.2f), 3.0f);
            if (lit)
            {
                g.setColour (colour.withAlpha (0.35f));
                g.fillRoundedRectangle (segment.expanded (2.6f, 1.6f), 4.0f);
                g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f), segment.getCentreX(),
                                                         segment.getY(), colour, segment.getCentreX(),
                                                         segment.getBottom(), false));
                g.fillRoundedRectangle (segment, 2.4f);
                g.setColour (juce::Colours::white.withAlpha (0.35f));
                g.fillRoundedRectangle (segment.withHeight (5.0f).reduced (3.0f, 1.0f), 1.5f);
            }
            else
            {
                g.setColour (colour.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.7f));
                g.fillRoundedRectangle (segment, 2.4f);
            }
        }
    }
    return image;
}

juce::Image drawCaptureLedRing()
{
    // The frame count doubles as the LED count, since each frame lights exactly one LED, the one
    // with the frame's own index.
    constexpr int frameWidth = 165, frameHeight = 153, frames = 9;
    const juce::Point<float> centre (81.0f, 76.0f);
    constexpr float ringRadius = 68.0f, ledRadius = 5.2f;
    auto image = makeImage (frameWidth, frameHeight * frames);
    juce::Graphics g (image);
    for (int frame = 0; frame < frames; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, frame * frameHeight);
        // A lit LED asks for a glow of 5.2 * 2.6 = 13.5 pixels. Added to the ring radius of 68
        // this can pass the frame's top or bottom edge, so the clip keeps it out of the
        // neighbouring frames.
        g.reduceClipRegion (0, 0, frameWidth, frameHeight);
        for (int led = 0; led < frames; ++led)
        {
            // Nine LEDs have eight gaps between them, and 8 * 33.75 = 270 degrees, so they run
            // from -135 to +135 with LED 4 at zero.
            const float angle = juce::degreesToRadians (-135.0f + 33.75f * (float)led);
            drawLens (g, polar (centre, ringRadius, angle), ledRadius, colours::amber, led == frame);
        }
    }
    return image;
}

juce::Image drawLogo (int state)
{
    auto image = makeImage (129, 99);
    juce::Graphics g (image);
    const float shrink = state == 2 ? 0.94f : 1.0f;
    const juce::Point<float> c (64.5f, 36.0f);

    // The mark: a vortex of three swept arcs around a V.
    juce::Path mark;
    for (int arm = 0; arm < 3; ++arm)
    {
        // The arms are 120 degrees apart. Each outer arc sweeps 1.55 radians, about 89 degrees,
        // which leaves a gap of about 31 degrees before the next arm.
        const float base = (float)arm * 2.0f * pi / 3.0f - 0.4f;
        juce::Path swirl;
        swirl.addCentredArc (c.x, c.y, 31.0f, 31.0f, 0.0f, base, base + 1.55f, true);
        // The inner arc runs backwards and continues the same sub-path, so the two arcs join into
        // one closed band. It starts 0.2 radians short of the outer arc's end and stops 0.15 after
        // its start, which slants the ends.
        swirl.addCentredArc (c.x, c.y, 22.0f, 22.0f, 0.0f, base + 1.35f, base + 0.15f, false);
        swirl.closeSubPath();
        mark.addPath (swirl);
    }
    juce::Path v;
    v.startNewSubPath (c.x - 13.0f, c.y - 11.0f);
    v.lineTo (c.x - 6.5f, c.y - 11.0f);
    v.lineTo (c.x, c.y + 6.0f);
    v.lineTo (c.x + 6.5f, c.y - 11.0f);
    v.lineTo (c.x + 13.0f, c.y - 11.0f);
    v.lineTo (c.x + 2.5f, c.y + 15.0f);
    v.lineTo (c.x - 2.5f, c.y + 15.0f);
    v.closeSubPath();
    mark.addPath (v);

    juce::GlyphArrangement word;
    auto font = condensed (17.0f);
    font.setExtraKerningFactor (0.16f);
    word.addFittedText (font, "VORTE LUX", 0.0f, 74.0f, 129.0f, 22.0f, juce::Justification::centred, 1);
    // The text becomes outlines in the same path as the mark, so one transform and one fill treat
    // the emblem and the word together.
    juce::Path wordPath;
    word.createPath (wordPath);
    mark.addPath (wordPath);

    // Scaling is about the middle of the 129 by 99 image, so state 2 shrinks to 94% in place.
    // State 1 is unscaled, which is why its halo can use the untransformed path and still line up
    // with the fill.
    const auto transform = juce::AffineTransform::scale (shrink, shrink, 64.5f, 49.5f);
    if (state == 1)
        drawShadow (g, mark, juce::Colours::white.withAlpha (0.6f), 6, {0, 0});
    g.setColour (juce::Colours::white);
    g.fillPath (mark, transform);
    return image;
}

juce::Image drawPartnerLogo()
{
    auto image = makeImage (188, 99);
    juce::Graphics g (image);
    const auto ink = juce::Colour (0xffd9d3c5);

    // A quill: a curved vane with a split shaft.
    juce::Path vane;
    vane.startNewSubPath (24.0f, 88.0f);
    vane.cubicTo (30.0f, 60.0f, 42.0f, 28.0f, 66.0f, 8.0f);
    vane.cubicTo (62.0f, 34.0f, 50.0f, 62.0f, 29.0f, 84.0f);
    vane.closeSubPath();
    g.setColour (ink);
    g.fillPath (vane);
    g.setColour (juce::Colour (0xff202226));
    for (int i = 0; i < 6; ++i)
    {
        // The dark cuts climb the vane evenly, with t going from 0.25 to 0.80, which places the
        // first at (37.5, 63.5) and the last at about (56.2, 27.2). They need the filled vane
        // beneath them to show up.
        const float t = 0.25f + 0.11f * (float)i;
        const juce::Point<float> a (29.0f + 34.0f * t, 80.0f - 66.0f * t);
        g.drawLine ({a, a.translated (9.0f, 1.0f)}, 1.4f);
    }
    g.setColour (ink);
    g.drawLine (20.0f, 95.0f, 27.0f, 84.0f, 2.2f);

    // The text boxes start at x = 76 and are 112 wide, ending exactly at the image's right edge of
    // 188. A wider box would run off the image.
    drawText (g, "QUILL", {76.0f, 22.0f, 112.0f, 32.0f}, condensed (30.0f), ink,
              juce::Justification::centredLeft, 0.12f);
    drawText (g, "HARBOR", {76.0f, 52.0f, 112.0f, 24.0f}, condensed (19.0f), ink.withAlpha (0.8f),
              juce::Justification::centredLeft, 0.32f);
    g.setColour (ink.withAlpha (0.6f));
    g.fillRect (77.0f, 80.0f, 100.0f, 1.5f);
    drawText (g, "AUDIO WORKS", {76.0f, 82.0f, 112.0f, 14.0f}, sans (10.0f), ink.withAlpha (0.7f),
              juce::Justification::centredLeft, 0.3f);
    return image;
}

juce::Image drawIcon (Icon icon, int state, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto colour = iconColour (state);
    const auto area = image.getBounds().toFloat();
    const juce::PathStrokeType stroke (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path p;

    // A new Icon value needs its own case here; without one the image is returned with nothing
    // drawn on it.
    switch (icon)
    {
    case Icon::open:
    {
        // A folder with a menu chevron.
        const auto box = juce::Rectangle<float> (2.0f, 3.0f, 26.0f, 19.0f);
        p.startNewSubPath (box.getX(), box.getY() + 3.0f);
        p.lineTo (box.getX(), box.getBottom());
        p.lineTo (box.getRight(), box.getBottom());
        p.lineTo (box.getRight(), box.getY() + 5.0f);
        p.lineTo (box.getX() + 12.0f, box.getY() + 5.0f);
        p.lineTo (box.getX() + 9.0f, box.getY() + 1.0f);
        p.lineTo (box.getX() + 2.0f, box.getY() + 1.0f);
        p.closeSubPath();
        g.setColour (colour);
        g.strokePath (p, stroke);
        juce::Path chevron;
        // The chevron is measured from the right edge while the folder has a fixed size at the
        // left, so extra width opens the gap between them. Below a width of about 41 the two
        // strokes would touch.
        chevron.startNewSubPath (area.getRight() - 11.0f, 10.0f);
        chevron.lineTo (area.getRight() - 6.5f, 15.0f);
        chevron.lineTo (area.getRight() - 2.0f, 10.0f);
        g.strokePath (chevron, stroke);
        break;
    }
    case Icon::previous:
    case Icon::next:
    {
        const bool left = icon == Icon::previous;
        // x0 holds the two open ends and x1 the point, so swapping them mirrors the arrow. At
        // width 40, previous has its ends at x = 35 and its point at x = 5.
        const float x0 = left ? area.getRight() - 5.0f : 5.0f, x1 = left ? 5.0f : area.getRight() - 5.0f;
        p.startNewSubPath (x0, 5.0f);
        p.lineTo (x1, area.getCentreY());
        p.lineTo (x0, area.getBottom() - 5.0f);
        g.setColour (colour);
        g.strokePath (
            p, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        break;
    }
    case Icon::save:
    {
        // A disk with its label and shutter.
        const auto disk = area.reduced (3.0f, 5.0f);
        p.addRoundedRectangle (disk, 3.0f);
        g.setColour (colour);
        g.strokePath (p, stroke);
        // The shutter hangs from the top of the disk and the label is measured from its bottom.
        // They stay apart while the disk is taller than 21.5 pixels, that is, while the image is
        // taller than 31.5.
        g.fillRect (
            juce::Rectangle<float> (disk.getX() + 6.0f, disk.getY() + 2.5f, disk.getWidth() - 12.0f, 7.0f));
        g.drawRect (juce::Rectangle<float> (disk.getX() + 5.0f, disk.getBottom() - 12.0f,
                                            disk.getWidth() - 10.0f, 9.0f),
                    1.6f);
        break;
    }
    case Icon::remove:
    {
        // A bin with its lid.
        const auto bin =
            juce::Rectangle<float> (6.0f, 11.0f, area.getWidth() - 12.0f, area.getHeight() - 15.0f);
        // The outline is left open at the top, where the separate lid line sits, and narrows by
        // two pixels on each side towards the bottom.
        p.startNewSubPath (bin.getX(), bin.getY());
        p.lineTo (bin.getX() + 2.0f, bin.getBottom());
        p.lineTo (bin.getRight() - 2.0f, bin.getBottom());
        p.lineTo (bin.getRight(), bin.getY());
        g.setColour (colour);
        g.strokePath (p, stroke);
        g.drawLine (3.0f, 8.0f, area.getRight() - 3.0f, 8.0f, 2.4f);
        g.drawLine (area.getCentreX() - 4.0f, 4.5f, area.getCentreX() + 4.0f, 4.5f, 2.4f);
        // Three ribs at -1, 0 and 1 from the centre. The outer two move in from 5 to 4.4 pixels on
        // the way down to follow the taper.
        for (int i = -1; i <= 1; ++i)
            g.drawLine (area.getCentreX() + 5.0f * (float)i, bin.getY() + 5.0f,
                        area.getCentreX() + 4.4f * (float)i, bin.getBottom() - 4.0f, 1.6f);
        break;
    }
    case Icon::settings:
    {
        // A gear with eight teeth.
        const auto c = area.getCentre();
        juce::Path gear;
        constexpr int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i)
        {
            // Sixteen steps of 22.5 degrees alternate between tooth and gap. Trimming 0.08 radians
            // from both ends of a step leaves room for the sloping flank that joins the two radii.
            const float a0 = (float)i * pi / teeth, a1 = (float)(i + 1) * pi / teeth;
            // The radii are fixed rather than scaled, so the icon needs at least 38 pixels in both
            // directions to show whole teeth.
            const float r = (i % 2 == 0) ? 19.0f : 14.5f;
            const auto start = polar (c, r, a0 + 0.08f), end = polar (c, r, a1 - 0.08f);
            if (i == 0)
                gear.startNewSubPath (start);
            else
                gear.lineTo (start);
            gear.lineTo (end);
        }
        gear.closeSubPath();
        gear.addEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (c));
        // Even-odd filling makes the 12 pixel circle a hole in the gear instead of part of the
        // solid.
        gear.setUsingNonZeroWinding (false);
        g.setColour (colour);
        g.fillPath (gear);
        break;
    }
    }
    return image;
}

juce::Image drawCaption (const juce::String& firstLine, const juce::String& secondLine, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();
    const auto ink = juce::Colour (0xfff1ece0);
    // An empty second line gives the first one the full height; otherwise each line gets half and
    // the second turns amber. At height 40, a single line asks for a font size of 39.2 and two
    // lines for 19 each.
    if (secondLine.isEmpty())
    {
        drawText (g, firstLine, area, condensed ((float)height * 0.98f), ink, juce::Justification::centred,
                  0.1f);
    }
    else
    {
        const float lineHeight = area.getHeight() / 2.0f;
        drawText (g, firstLine, area.withHeight (lineHeight), condensed (lineHeight * 0.95f), ink,
                  juce::Justification::centred, 0.1f);
        drawText (g, secondLine, area.withTrimmedTop (lineHeight), condensed (lineHeight * 0.95f),
                  colours::amber, juce::Justification::centred, 0.1f);
    }
    return image;
}

juce::Image drawPageText (const juce::String& text, int width, int height)
{
    auto image = makeImage (width, height);
    juce::Graphics g (image);
    // One white line whose font size follows the image height: a height of 50 asks for 46. The
    // width does not affect that size.
    drawText (g, text, image.getBounds().toFloat(), condensed ((float)height * 0.92f), juce::Colours::white,
              juce::Justification::centred, 0.14f);
    return image;
}
} // namespace art
