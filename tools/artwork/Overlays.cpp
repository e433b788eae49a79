// The rack tuner's panel and the information overlay's background.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
// The tuner panel picture holds the panel in this area; the tuner draws its readouts over it in
// panel units of 1800 by 180.
const juce::Rectangle<int> tunerPanelArea{30, 230, 2112, 234};
constexpr float panelUnitsWide = 1800.0f, panelUnitsHigh = 180.0f;

const auto legend = colours::silkscreen;
const auto legendDim = colours::silkscreenDim;

// A display window: black glass in a bevelled bezel, with a faint reflection across its top.
void drawDisplayWindow (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRoundedRectangle (area.expanded (3.0f).translated (0.0f, 1.5f), corner + 3.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff050606), area.getX(), area.getY(),
                                             juce::Colour (0xff3a3d42), area.getX(), area.getBottom() + 3.0f,
                                             false));
    g.fillRoundedRectangle (area.expanded (2.0f), corner + 2.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0b0d0e), area.getX(), area.getY(),
                                             juce::Colour (0xff060708), area.getX(), area.getBottom(),
                                             false));
    g.fillRoundedRectangle (area, corner);

    // Inner shadow along the top edge.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.8f), area.getX(), area.getY(),
                                             juce::Colours::transparentBlack, area.getX(),
                                             area.getY() + 14.0f, false));
    g.fillRoundedRectangle (area, corner);

    // A soft reflection, wider at the left.
    juce::Path glare;
    glare.startNewSubPath (area.getX() + 4.0f, area.getY() + 3.0f);
    glare.lineTo (area.getRight() - 4.0f, area.getY() + 3.0f);
    glare.lineTo (area.getRight() - 4.0f, area.getY() + area.getHeight() * 0.16f);
    glare.quadraticTo (area.getCentreX(), area.getY() + area.getHeight() * 0.26f, area.getX() + 4.0f,
                       area.getY() + area.getHeight() * 0.42f);
    glare.closeSubPath();
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.055f), area.getX(),
                                             area.getY(), juce::Colours::white.withAlpha (0.0f), area.getX(),
                                             area.getY() + area.getHeight() * 0.42f, false));
    g.fillPath (glare);
}

// A rack handle: a polished bar standing off the faceplate on two feet.
void drawHandle (juce::Graphics& g, float x, float top, float bottom)
{
    constexpr float w = 20.0f;
    const juce::Rectangle<float> bar (x - w * 0.5f, top, w, bottom - top);
    juce::Path barPath;
    barPath.addRoundedRectangle (bar, w * 0.5f);
    drawShadow (g, barPath, juce::Colours::black.withAlpha (0.85f), 8, {4, 5});
    for (const float y : {top + 6.0f, bottom - 20.0f})
    {
        g.setColour (juce::Colour (0xff0c0d0f));
        g.fillRoundedRectangle (x - w * 0.7f, y, w * 1.4f, 14.0f, 4.0f);
    }
    juce::ColourGradient chrome (juce::Colour (0xff5b5f66), bar.getX(), 0.0f, juce::Colour (0xff2a2c30),
                                 bar.getRight(), 0.0f, false);
    chrome.addColour (0.28, juce::Colour (0xffe9ebee));
    chrome.addColour (0.5, juce::Colour (0xff9a9ea5));
    chrome.addColour (0.78, juce::Colour (0xff3e4146));
    g.setGradientFill (chrome);
    g.fillPath (barPath);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (barPath, juce::PathStrokeType (1.0f));
}

// A slotted rack-ear hole with a screw in it.
void drawRackHole (juce::Graphics& g, juce::Point<float> centre)
{
    const juce::Rectangle<float> slot (centre.x - 17.0f, centre.y - 8.0f, 34.0f, 16.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRoundedRectangle (slot.translated (0.0f, 1.2f), 8.0f);
    g.setColour (juce::Colour (0xff030304));
    g.fillRoundedRectangle (slot, 8.0f);
    drawScrew (g, centre.translated (3.0f, 0.0f), 8.5f, 0.35f + centre.x * 0.001f);
}
} // namespace

juce::Image drawRackTunerPanel()
{
    auto image = makeImage (2172, 724);
    const auto area = tunerPanelArea.toFloat();
    const auto toPixels =
        juce::AffineTransform::scale (area.getWidth() / panelUnitsWide, area.getHeight() / panelUnitsHigh)
            .translated (area.getX(), area.getY());

    // The faceplate: dark brushed steel, slightly lighter towards the top.
    {
        juce::Graphics g (image);
        juce::Path plate;
        plate.addRoundedRectangle (area, 10.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2e33), 0.0f, area.getY(),
                                                 juce::Colour (0xff15171a), 0.0f, area.getBottom(), false));
        g.fillPath (plate);
    }
    addBrushedStreaks (image, tunerPanelArea.reduced (2), 0.035f, 71);
    addNoise (image, tunerPanelArea, 3, 72);

    juce::Graphics g (image);
    {
        juce::Path plate;
        plate.addRoundedRectangle (area, 10.0f);
        g.reduceClipRegion (plate);
    }
    g.addTransform (toPixels);

    // Bevelled edges: a highlight along the top, a dark lip along the bottom.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRect (0.0f, 0.0f, panelUnitsWide, 1.6f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (0.0f, 1.6f, panelUnitsWide, 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (0.0f, panelUnitsHigh - 2.0f, panelUnitsWide, 2.0f);

    // Rack ears, set off by a pressed groove, with their slotted holes.
    for (const float earEdge : {78.0f, panelUnitsWide - 78.0f})
    {
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.fillRect (earEdge - 1.5f, 0.0f, 2.0f, panelUnitsHigh);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (earEdge + 0.5f, 0.0f, 1.0f, panelUnitsHigh);
    }
    for (const float x : {38.0f, panelUnitsWide - 38.0f})
        for (const float y : {36.0f, 144.0f})
            drawRackHole (g, {x, y});

    drawHandle (g, 110.0f, 18.0f, 162.0f);
    drawHandle (g, panelUnitsWide - 110.0f, 18.0f, 162.0f);

    // The three display windows: the note, the cents bar with its scale, the cents value.
    drawDisplayWindow (g, {150.0f, 32.0f, 176.0f, 118.0f}, 8.0f);
    drawDisplayWindow (g, {356.0f, 32.0f, 1088.0f, 118.0f}, 8.0f);
    drawDisplayWindow (g, {1474.0f, 32.0f, 162.0f, 118.0f}, 8.0f);

    // Silkscreened legends along the top margin.
    const auto legendFont = condensed (13.0f);
    drawPrintedText (g, "NOTE", {150.0f, 12.0f, 176.0f, 16.0f}, legendFont, legendDim,
                     juce::Justification::centred, 0.3f);
    drawPrintedText (g, "CHROMATIC TUNER", {358.0f, 12.0f, 400.0f, 16.0f}, legendFont, legend,
                     juce::Justification::centredLeft, 0.3f);
    drawPrintedText (g, "FLAT", {358.0f, 150.0f, 200.0f, 22.0f}, legendFont, legendDim,
                     juce::Justification::centredLeft, 0.3f);
    drawPrintedText (g, "SHARP", {1242.0f, 150.0f, 200.0f, 22.0f}, legendFont, legendDim,
                     juce::Justification::centredRight, 0.3f);
    drawPrintedText (g, "VORTE LUX  VT-1", {1044.0f, 12.0f, 400.0f, 16.0f}, legendFont, legendDim,
                     juce::Justification::centredRight, 0.3f);
    drawPrintedText (g, "DEVIATION", {1474.0f, 12.0f, 162.0f, 16.0f}, legendFont, legendDim,
                     juce::Justification::centred, 0.3f);
    drawPrintedText (g, "A4 = 440 HZ", {150.0f, 150.0f, 176.0f, 22.0f}, condensed (12.0f), legendDim,
                     juce::Justification::centred, 0.2f);

    // Pilot lamp between the cents window and the right handle.
    const juce::Point<float> lamp (1660.0f, 86.0f);
    drawGlow (g, lamp, 20.0f, colours::ledGreen.withAlpha (0.45f));
    g.setColour (juce::Colours::black);
    g.fillEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (lamp));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8ffe2), lamp.translated (-2.0f, -2.5f),
                                             juce::Colour (0xff18a83e), lamp.translated (4.0f, 4.0f), true));
    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (lamp));
    drawPrintedText (g, "ON", {1640.0f, 100.0f, 40.0f, 14.0f}, condensed (11.0f), legendDim,
                     juce::Justification::centred, 0.3f);
    return image;
}

juce::Image drawInfoBackground()
{
    constexpr int w = 1703, h = 386;
    auto image = makeImage (w, h);
    // The overlay's text fills the picture from about 32 pixels below its top to 10 above its
    // bottom: the plate keeps that whole band clear.
    const juce::Rectangle<float> plate (3.0f, 3.0f, (float)w - 6.0f, (float)h - 5.0f);
    constexpr float corner = 20.0f;

    {
        juce::Graphics g (image);
        juce::Path platePath;
        platePath.addRoundedRectangle (plate, corner);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d1f23), 0.0f, plate.getY(),
                                                 juce::Colour (0xff0c0d0f), 0.0f, plate.getBottom(), false));
        g.fillPath (platePath);
    }
    addBrushedStreaks (image, plate.toNearestInt().reduced (3), 0.022f, 81);
    addNoise (image, plate.toNearestInt(), 3, 82);

    juce::Graphics g (image);
    // A darker band behind the lines of text, fading out towards the ends.
    {
        juce::ColourGradient band (juce::Colours::black.withAlpha (0.0f), plate.getX(), 0.0f,
                                   juce::Colours::black.withAlpha (0.0f), plate.getRight(), 0.0f, false);
        band.addColour (0.25, juce::Colours::black.withAlpha (0.38f));
        band.addColour (0.75, juce::Colours::black.withAlpha (0.38f));
        g.setGradientFill (band);
        g.fillRect (plate.reduced (corner, 10.0f));
    }

    // Amber hairlines along the top and the bottom edge, clear of the text.
    for (const float y : {14.0f, (float)h - 7.0f})
    {
        juce::ColourGradient line (colours::amber.withAlpha (0.0f), plate.getX() + 40.0f, 0.0f,
                                   colours::amber.withAlpha (0.0f), plate.getRight() - 40.0f, 0.0f, false);
        line.addColour (0.2, colours::amber.withAlpha (0.6f));
        line.addColour (0.8, colours::amber.withAlpha (0.6f));
        g.setGradientFill (line);
        g.fillRect (plate.getX() + 40.0f, y, plate.getWidth() - 80.0f, 1.2f);
    }

    // The two makers' marks, faint, at either end.
    const auto mark = drawLogo (0);
    const auto partner = drawPartnerLogo();
    g.setOpacity (0.15f);
    g.drawImage (mark, juce::Rectangle<float> (70.0f, 104.0f, 230.0f, 176.0f),
                 juce::RectanglePlacement::centred);
    g.drawImage (partner, juce::Rectangle<float> ((float)w - 340.0f, 120.0f, 270.0f, 142.0f),
                 juce::RectanglePlacement::centred);
    g.setOpacity (1.0f);

    // Edge light, a dark rim and the corner screws.
    g.setColour (juce::Colours::white.withAlpha (0.13f));
    g.drawRoundedRectangle (plate.reduced (1.0f), corner - 1.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.drawRoundedRectangle (plate, corner, 1.5f);
    for (const float x : {plate.getX() + 20.0f, plate.getRight() - 20.0f})
        for (const float y : {plate.getY() + 20.0f, plate.getBottom() - 20.0f})
            drawScrew (g, {x, y}, 6.5f, 0.4f + x * 0.0013f + y * 0.002f);
    return image;
}
} // namespace art
