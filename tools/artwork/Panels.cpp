// The two page backgrounds and the four cabinet pictures, drawn in the 2000 by 1348 design space.
// The printed legends sit where the layout places the controls.
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
// Kept as integers for image sizes and pixel rectangles. Calls that take float coordinates cast
// them.
constexpr int width = 2000, height = 1348;
// These three edges hold whole numbers, so casting them to int loses nothing. The last one fits
// the 163-pixel picture pasted by drawAmpBackground: 1185 + 163 = 1348, the full page height.
constexpr float stripBottom = 200.0f;
constexpr float presetBarBottom = 272.0f;
constexpr float cabinetStripTop = 1185.0f;

// Copying these at namespace scope is sound because Painting.h, included above, defines the inline
// colours earlier in this translation unit, so they are initialised first.
const auto legend = colours::silkscreen;
const auto legendDim = colours::silkscreenDim;

// Centre and radius of a knob drawn from a 160 by 180 frame into a layout box.
struct KnobSpot
{
    // Layout box in page pixels. The frame's knob centre is at (80, 62), so the INPUT box {186,
    // 19, 146, 163} gives x = 186 + 73 = 259 and y = 19 + 56.1 = 75.1.
    float boxX, boxY, boxW, boxH;
    juce::Point<float> centre() const { return {boxX + 80.0f * boxW / 160.0f, boxY + 62.0f * boxH / 180.0f}; }
    // Scales by width alone, so the result stays a circle when a box is not exactly 160 by 180 in
    // proportion. Frame radius 55 in a 146-wide box becomes 50.2.
    float radius (float frameRadius) const { return frameRadius * boxW / 160.0f; }
};

// Paints an opaque base over the area, so it must run before anything else is drawn there. The
// gradient runs from the area's own top to its bottom, whatever its position on the page. A
// brushed value of 0 leaves out the streaks, while the light noise is applied in either case.
void fillPanel (juce::Image& image, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                juce::int64 seed, float brushed)
{
    {
        // The inner block ends this context before the image itself is handed to the streak and
        // noise functions.
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, (float)area.getY(), bottom, 0.0f,
                                                 (float)area.getBottom(), false));
        g.fillRect (area);
    }
    if (brushed > 0.0f)
        addBrushedStreaks (image, area, brushed, seed);
    // The noise takes seed + 1 so that it does not share a random sequence with the streaks.
    // Callers keep their seeds apart for the same reason.
    addNoise (image, area, 3, seed + 1);
}

// The dark band lies just above y and the light line just below it, which reads as an edge. For y
// = 272 the dark rows are 270 and 271 and the light row is 272, so a panel that follows has to
// start at 273 to keep it.
void drawBevelLine (juce::Graphics& g, float y)
{
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.fillRect (0.0f, y - 2.0f, (float)width, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.045f));
    g.fillRect (0.0f, y, (float)width, 1.0f);
}

// The pedal strip along the top of every page: meters, input, gate, page buttons, transpose, output.
void drawTopStrip (juce::Image& image)
{
    // The base goes down before the Graphics below is created, and everything else in the strip is
    // layered on top of it.
    fillPanel (image, {0, 0, width, (int)stripBottom}, juce::Colour (0xff202226), juce::Colour (0xff141518),
               11, 0.018f);
    juce::Graphics g (image);

    // Chamfered top edge.
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillRect (0.0f, 0.0f, (float)width, 1.5f);

    // Meter windows with their scales: the bars of each pair sit side by side in the window.
    for (const float windowX : {131.0f, 1815.0f})
    {
        const juce::Rectangle<float> window (windowX, 14.0f, 44.0f, 166.0f);
        drawRecess (g, window, 6.0f, juce::Colour (0xff060607));
        for (int i = 0; i <= 10; ++i)
        {
            // Eleven ticks 15.9 apart run from 18 to 177, which keeps them within the window's
            // span of 14 to 180.
            const float y = 18.0f + (float)i * 15.9f;
            g.setColour (legendDim.withAlpha (i % 5 == 0 ? 0.9f : 0.45f));
            // Ticks 0, 5 and 10 are longer and brighter. They end 3 pixels left of the window and
            // the short ones 2 pixels left, so none touches the recess.
            g.fillRect (windowX - (i % 5 == 0 ? 9.0f : 6.0f), y, i % 5 == 0 ? 6.0f : 4.0f, 1.2f);
        }
    }
    drawPrintedText (g, "IN", {121.0f, 181.0f, 64.0f, 16.0f}, condensed (14.0f), legendDim,
                     juce::Justification::centred, 0.2f);
    drawPrintedText (g, "OUT", {1805.0f, 181.0f, 64.0f, 16.0f}, condensed (14.0f), legendDim,
                     juce::Justification::centred, 0.2f);

    // Knob scales and names of the pedal strip.
    const struct
    {
        // The box must match the one the layout gives the control, because the scale and the
        // captions are all derived from it.
        KnobSpot spot;
        const char* name;
        const char* low;
        const char* high;
    } knobs[] = {{{186, 19, 146, 163}, "INPUT", "-24", "+24"},
                 {{376, 19, 146, 163}, "GATE", "-100", "0"},
                 {{1408, 19, 146, 163}, "TRANSPOSE", "-12", "+12"},
                 {{1668, 19, 146, 163}, "OUTPUT", "-24", "+24"}};
    for (const auto& knob : knobs)
    {
        const auto c = knob.spot.centre();
        const float r = knob.spot.radius (55.0f);
        // The scale starts 5 pixels outside the scaled radius, so it stays clear of the knob: for
        // r = 50.2 it runs from 55.2 to 61.2.
        drawRotaryScale (g, c, r + 5.0f, r + 11.0f, 11, legendDim, 1.4f);
        // The x follows the knob but the y is fixed, which keeps the names on one line even if a
        // box moves slightly.
        drawPrintedText (g, knob.name, {c.x - 80.0f, 150.0f, 160.0f, 22.0f}, condensed (19.0f), legend,
                         juce::Justification::centred, 0.14f);
        // The two end labels mirror each other about the centre. This one is right-aligned to end
        // at c.x - r + 4 and the other starts at c.x + r - 4, so for INPUT the text edges are near
        // 212.8 and 305.2.
        drawText (g, knob.low, {c.x - r - 36.0f, c.y + r - 2.0f, 40.0f, 14.0f}, sans (11.0f), legendDim,
                  juce::Justification::centredRight);
        drawText (g, knob.high, {c.x + r - 4.0f, c.y + r - 2.0f, 40.0f, 14.0f}, sans (11.0f), legendDim,
                  juce::Justification::centredLeft);
    }

    // Bypass switches beside the gate and the transpose.
    for (const float switchX : {509.0f, 1550.0f})
    {
        drawPrintedText (g, "BYPASS", {switchX - 20.0f, 150.0f, 130.0f, 22.0f}, condensed (17.0f), legendDim,
                         juce::Justification::centred, 0.14f);
        drawText (g, "ON", {switchX + 55.0f, 26.0f, 40.0f, 14.0f}, sans (11.0f), legendDim,
                  juce::Justification::centredLeft);
    }

    // The page selector rail.
    const juce::Rectangle<float> rail (636.0f, 6.0f, 730.0f, 162.0f);
    drawRecess (g, rail, 18.0f, juce::Colour (0xff0b0c0e));
    drawText (g, "RIGHT-CLICK A PAGE TO BYPASS IT", {rail.getX(), 172.0f, rail.getWidth(), 18.0f},
              sans (12.0f), legendDim.withAlpha (0.8f), juce::Justification::centred, 0.16f);

    // The slot angle is computed from the position, so the four screws look turned by hand yet
    // come out the same on each run: 0.642 at the top left, 2.614 at the top right.
    for (const float x : {14.0f, 1986.0f})
        for (const float y : {14.0f, 186.0f})
            drawScrew (g, {x, y}, 6.0f, 0.6f + x * 0.001f + y * 0.002f);

    drawBevelLine (g, stripBottom);
}

// The bar under the pedal strip with the preset display.
void drawPresetBar (juce::Image& image)
{
    // The bar takes the 72 rows from 200 to 272. Its fill is opaque, so it must come before the
    // recess and the display.
    fillPanel (image, {0, (int)stripBottom, width, (int)(presetBarBottom - stripBottom)},
               juce::Colour (0xff101114), juce::Colour (0xff0b0c0e), 21, 0.0f);
    juce::Graphics g (image);
    // The display window behind the preset name and its buttons.
    drawRecess (g, {596.0f, 210.0f, 892.0f, 52.0f}, 10.0f, juce::Colour (0xff070809));
    const juce::Rectangle<float> lcd (782.0f, 218.0f, 558.0f, 38.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff141a1c), lcd.getX(), lcd.getY(),
                                             juce::Colour (0xff0c1012), lcd.getX(), lcd.getBottom(), false));
    g.fillRoundedRectangle (lcd, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (lcd, 5.0f, 1.0f);
    drawText (g, "PRESET", {790.0f, 220.0f, 120.0f, 34.0f}, condensed (14.0f),
              colours::amber.withAlpha (0.75f), juce::Justification::centredLeft, 0.24f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    // Hairlines as tall as the display, from 218 to 256. One is 82 pixels to its left, the others
    // 3 and 80 pixels to its right.
    for (const float x : {700.0f, 1343.0f, 1420.0f})
        g.fillRect (x, 218.0f, 1.0f, 38.0f);
    drawBevelLine (g, presetBarBottom);
}

// Fine black tolex: a dense irregular grain.
void drawTolex (juce::Image& image, juce::Rectangle<int> area, juce::int64 seed)
{
    // The base already carries noise of amplitude 3 from seed + 1. The stronger pass below uses
    // seed + 7, so the two grains do not coincide.
    fillPanel (image, area, juce::Colour (0xff151517), juce::Colour (0xff0e0e10), seed, 0.0f);
    addNoise (image, area, 9, seed + 7);
}

// Expects an area with positive size. The clip set here is restored on return, so callers can go
// on drawing outside the cloth.
void drawGrille (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Basket weave of dark threads with a warm fleck, lit from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2622), area.getX(), area.getY(),
                                             juce::Colour (0xff121110), area.getX(), area.getBottom(),
                                             false));
    g.fillRoundedRectangle (area, 10.0f);
    juce::Graphics::ScopedSaveState state (g);
    juce::Path clip;
    clip.addRoundedRectangle (area, 10.0f);
    // Whole cells rarely fit the area, so the last row and column stick out. In the 1880 by 430
    // grille they overrun by 1 pixel on the right and 2 at the bottom. The clip trims them and
    // also keeps threads out of the rounded corners.
    g.reduceClipRegion (clip);
    constexpr float cell = 9.0f;
    for (float y = area.getY(); y < area.getBottom(); y += cell)
        for (float x = area.getX(); x < area.getRight(); x += cell)
        {
            // Integer division by 2 groups the cells into 2 by 2 blocks, and the parity of the
            // block sum alternates the thread direction. Cells (0,0) to (1,1) are horizontal, cell
            // (2,0) gives 1 + 0 and is vertical, and (2,2) gives 2 and is horizontal again.
            const int ix = (int)((x - area.getX()) / cell), iy = (int)((y - area.getY()) / cell);
            const bool horizontal = ((ix / 2) + (iy / 2)) % 2 == 0;
            g.setColour (juce::Colour (0xff3b352d).withAlpha (0.55f));
            if (horizontal)
                g.fillRoundedRectangle (x + 0.5f, y + 2.0f, cell - 1.0f, cell - 4.0f, 2.0f);
            else
                g.fillRoundedRectangle (x + 2.0f, y + 0.5f, cell - 4.0f, cell - 1.0f, 2.0f);
            // A dark line on the bottom row of each cell separates it from the next and gives the
            // light from above.
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (x, y + cell - 1.0f, cell, 1.0f);
        }
    // The radius reaches from the centre to a corner, so the full 0.6 is met only at the corners.
    // On the wide grille that radius is about 964, and the middle of the top edge, 215 away, gets
    // only about 0.13.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, area.getCentre(),
                                   juce::Colours::black.withAlpha (0.6f), area.getTopLeft(), true);
    g.setGradientFill (vignette);
    g.fillRect (area);
}

// The strokes are centred on the outline, so half their width falls outside the area; callers
// expand or reduce the rectangle to allow for it. The shadow goes first, being wider and 2 pixels
// lower, and shows mostly beneath the cord.
void drawPiping (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (area.translated (0.0f, 2.0f), corner, 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9d3a6), area.getX(), area.getY(),
                                             juce::Colour (0xff6d5a3a), area.getX(), area.getBottom(),
                                             false));
    g.drawRoundedRectangle (area, corner, 3.0f);
}

void drawBadge (juce::Graphics& g, juce::Point<float> centre)
{
    // A cast metal badge: the name in raised letters on a dark enamel plate.
    const juce::Rectangle<float> plate (centre.x - 330.0f, centre.y - 70.0f, 660.0f, 140.0f);
    juce::Path platePath;
    platePath.addRoundedRectangle (plate, 26.0f);
    drawShadow (g, platePath, juce::Colours::black.withAlpha (0.9f), 22, {0, 10});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9dbe0), plate.getX(), plate.getY(),
                                             juce::Colour (0xff4a4d53), plate.getX(), plate.getBottom(),
                                             false));
    g.fillPath (platePath);
    // Insetting the enamel by 9 pixels leaves that much of the bright plate visible as a metal
    // rim.
    const auto enamel = plate.reduced (9.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1f2024), enamel.getX(), enamel.getY(),
                                             juce::Colour (0xff0b0b0d), enamel.getX(), enamel.getBottom(),
                                             false));
    g.fillRoundedRectangle (enamel, 19.0f);

    // The word is turned into a path rather than drawn as text, because the same outline is needed
    // for the blurred glow, the dark offset copy and the gradient fill.
    juce::GlyphArrangement word;
    auto font = condensed (96.0f);
    font.setExtraKerningFactor (0.12f);
    word.addFittedText (font, "VORTE LUX", enamel.getX(), enamel.getY() + 6.0f, enamel.getWidth(),
                        enamel.getHeight() - 34.0f, juce::Justification::centred, 1);
    juce::Path letters;
    word.createPath (letters);
    // With no offset the blur spreads evenly and reads as a glow. It must precede the fills below,
    // which cover its middle.
    drawShadow (g, letters, colours::amberDeep.withAlpha (0.5f), 18, {0, 0});
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.fillPath (letters, juce::AffineTransform::translation (0.0f, 3.0f));
    // The gradient spans the real bounds of the letters, not the taller text box, so they show the
    // full range from pale to gold.
    const auto lb = letters.getBounds();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffff3d9), lb.getX(), lb.getY(),
                                             juce::Colour (0xffc98a2c), lb.getX(), lb.getBottom(), false));
    g.fillPath (letters);
    drawText (g, "NEURAL TUBE AMPLIFIER",
              {enamel.getX(), enamel.getBottom() - 32.0f, enamel.getWidth(), 22.0f}, condensed (18.0f),
              legendDim, juce::Justification::centred, 0.5f);
}

// Works from back to front: tolex, grille, valve light, badge, control panel, then the shadow and
// feet below it. Later steps overlap earlier ones, so the order matters.
void drawAmpFace (juce::Image& image)
{
    // Starts at row 273, one below the preset bar, so the light line of the bevel at 272 survives.
    // The height of 1075 then ends exactly at 1348.
    drawTolex (image, {0, (int)presetBarBottom + 1, width, height - (int)presetBarBottom - 1}, 31);
    juce::Graphics g (image);

    // The head's grille and its piping.
    const juce::Rectangle<float> grille (60.0f, 338.0f, 1880.0f, 430.0f);
    drawGrille (g, grille);
    drawPiping (g, grille.expanded (6.0f), 14.0f);
    // Warm light of the valves behind the cloth, low in the cabinet.
    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (grille, 10.0f);
        g.reduceClipRegion (clip);
        // The centres are 380 apart and the radius is 340, so neighbouring pools overlap. Halfway
        // between two, 180 from each, either adds about 0.075 alpha and the light looks
        // continuous.
        for (const float x : {620.0f, 1000.0f, 1380.0f})
        {
            juce::ColourGradient warm (colours::amberDeep.withAlpha (0.16f), x, grille.getBottom() - 30.0f,
                                       colours::amberDeep.withAlpha (0.0f), x + 340.0f,
                                       grille.getBottom() - 30.0f, true);
            g.setGradientFill (warm);
            g.fillRect (grille);
        }
    }
    // Centred on the grille (338 + 215 = 553) and drawn after the warm light so that the metal is
    // not tinted.
    drawBadge (g, {1000.0f, 553.0f});

    // The control panel: brushed dark steel with an amber hairline.
    const juce::Rectangle<float> panel (60.0f, 790.0f, 1880.0f, 300.0f);
    {
        juce::Path p;
        p.addRoundedRectangle (panel, 12.0f);
        drawShadow (g, p, juce::Colours::black.withAlpha (0.9f), 16, {0, 6});
    }
    g.setColour (juce::Colour (0xff1d1f23));
    g.fillRoundedRectangle (panel, 12.0f);
    addBrushedStreaks (image, panel.toNearestInt().reduced (2), 0.03f, 41);
    // This translucent sheen goes on after the streaks, so it shades them together with the steel.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.09f), 0.0f, panel.getY(),
                                             juce::Colours::black.withAlpha (0.25f), 0.0f, panel.getBottom(),
                                             false));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (colours::amber.withAlpha (0.6f));
    g.fillRect (panel.getX() + 14.0f, panel.getY() + 7.0f, panel.getWidth() - 28.0f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (panel, 12.0f, 1.0f);

    // Knob scales and names: PRE, GAIN (with its capture ring), the channel switch, then the tone stack.
    const struct
    {
        KnobSpot spot;
        const char* name;
        bool scale;
    } knobs[] = {{{341, 836, 160, 186}, "PRE", true},   {{476, 836, 160, 186}, "GAIN", false},
                 {{669, 836, 160, 186}, "LOW", true},   {{809, 836, 159, 185}, "MID", true},
                 {{949, 835, 160, 186}, "HIGH", true},  {{1104, 836, 160, 186}, "TIGHT", true},
                 {{1244, 835, 160, 186}, "TAME", true}, {{1384, 836, 160, 186}, "PRESENCE", true},
                 {{1523, 835, 160, 187}, "DEPTH", true}};
    for (const auto& knob : knobs)
    {
        // The boxes differ by a pixel, so the centres do too: PRE lands at (421, 900.1) and HIGH
        // at (1029, 899.1). Scales follow the actual centre, while the names use a fixed y.
        const auto c = knob.spot.centre();
        const float r = knob.spot.radius (58.0f);
        if (knob.scale)
            drawRotaryScale (g, c, r + 6.0f, r + 13.0f, 11, legendDim, 1.6f);
        drawPrintedText (g, knob.name, {c.x - 80.0f, 984.0f, 160.0f, 28.0f}, condensed (24.0f), legend,
                         juce::Justification::centred, 0.16f);
    }
    drawText (g, "CAPTURE", {476.0f, 1012.0f, 160.0f, 18.0f}, sans (12.0f), legendDim,
              juce::Justification::centred, 0.3f);

    // Group rules over the tone stack and the channel switch legends.
    g.setColour (legendDim.withAlpha (0.6f));
    // The first rule runs from 680 to 1070 under LOW, MID and HIGH, the second from 1116 to 1676
    // under TIGHT to DEPTH. Moving a knob box means moving these by hand.
    g.fillRect (680.0f, 1040.0f, 390.0f, 1.2f);
    g.fillRect (1116.0f, 1040.0f, 560.0f, 1.2f);
    drawText (g, "EQ", {680.0f, 1044.0f, 390.0f, 18.0f}, condensed (14.0f), legendDim,
              juce::Justification::centred, 0.5f);
    drawText (g, "VOICING", {1116.0f, 1044.0f, 560.0f, 18.0f}, condensed (14.0f), legendDim,
              juce::Justification::centred, 0.5f);
    drawPrintedText (g, "CH", {624.0f, 984.0f, 80.0f, 28.0f}, condensed (24.0f), legend,
                     juce::Justification::centred, 0.16f);
    drawText (g, "I  /  II", {624.0f, 1012.0f, 80.0f, 18.0f}, sans (12.0f), legendDim,
              juce::Justification::centred, 0.1f);

    // Pilot jewel and model plate at the panel's ends.
    const juce::Point<float> jewel (190.0f, 900.0f);
    drawGlow (g, jewel, 70.0f, colours::amberDeep.withAlpha (0.35f));
    g.setColour (juce::Colours::black);
    // The jewel is built from shrinking discs of 58, 54 and 38 pixels, leaving a 2-pixel black
    // outline and an 8-pixel metal bezel.
    g.fillEllipse (juce::Rectangle<float> (58.0f, 58.0f).withCentre (jewel));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd8dade), jewel.translated (-26, -26),
                                             juce::Colour (0xff3c3f45), jewel.translated (26, 26), false));
    g.fillEllipse (juce::Rectangle<float> (54.0f, 54.0f).withCentre (jewel));
    // The gradient starts up and left of the middle to place the highlight there. Its radius is
    // about 32.6, while the farthest point of the disc is 29 away, so the colour still changes
    // right up to the edge.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfffff1c7), jewel.translated (-6, -8),
                                             colours::amberDeep, jewel.translated (16, 16), true));
    g.fillEllipse (juce::Rectangle<float> (38.0f, 38.0f).withCentre (jewel));
    drawPrintedText (g, "POWER", {130.0f, 984.0f, 120.0f, 28.0f}, condensed (20.0f), legendDim,
                     juce::Justification::centred, 0.16f);

    drawText (g, "VL-100", {1700.0f, 872.0f, 220.0f, 36.0f}, condensed (32.0f), legend,
              juce::Justification::centred, 0.1f);
    drawText (g, "TWO-CHANNEL  NEURAL  HEAD", {1700.0f, 910.0f, 220.0f, 18.0f}, sans (10.5f), legendDim,
              juce::Justification::centred, 0.12f);

    for (const float x : {80.0f, 1920.0f})
        for (const float y : {810.0f, 1070.0f})
            drawScrew (g, {x, y}, 7.0f, 0.3f + x * 0.002f);

    // The head stands on the cabinet: its shadow falls on the tolex below, between its feet.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.75f), 0.0f,
                                             panel.getBottom() + 4.0f, juce::Colours::transparentBlack, 0.0f,
                                             panel.getBottom() + 70.0f, false));
    // The rectangle covers exactly the gradient's span, 1094 to 1160, so the shadow has faded out
    // where it stops and leaves no hard edge.
    g.fillRect (0.0f, panel.getBottom() + 4.0f, (float)width, 66.0f);
    for (const float x : {140.0f, 1860.0f})
    {
        const juce::Rectangle<float> foot (x - 46.0f, panel.getBottom() + 6.0f, 92.0f, 22.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d31), foot.getX(), foot.getY(),
                                                 juce::Colour (0xff0a0a0b), foot.getX(), foot.getBottom(),
                                                 false));
        g.fillRoundedRectangle (foot, 6.0f);
    }
}
} // namespace

// The index must be 0 to 3, since it selects from four-entry tables; 3 means no cabinet. The
// caller receives a separate full-width strip, not a page.
juce::Image drawCabinetPicture (int cabinet)
{
    // Vertical positions below derive from this height, so the one-pixel difference needs no other
    // change.
    const int pictureHeight = (cabinet == 1 || cabinet == 2) ? 164 : 163;
    auto image = makeImage (width, pictureHeight);
    fillPanel (image, image.getBounds(), juce::Colour (0xff111214), juce::Colour (0xff09090b), 51 + cabinet,
               0.0f);
    juce::Graphics g (image);
    const float h = (float)pictureHeight;

    // The selector well behind the five cabinet buttons.
    drawRecess (g, {606.0f, 6.0f, 790.0f, h - 12.0f}, 22.0f, juce::Colour (0xff070708));

    const char* names[] = {"CAB A", "CAB B", "CAB C", "NO CABINET"};
    const char* descriptions[] = {"4 x 12  CLOSED BACK", "2 x 12  OPEN BACK", "1 x 12  COMPACT",
                                  "DIRECT  /  USER IMPULSE"};
    // Columns times rows gives the speaker count in the description, such as 2 x 2 for 4 x 12. The
    // zeros in the last entry are not used as divisors, because the speaker code runs only for
    // indexes below 3.
    const int speakerColumns[] = {2, 2, 1, 0};
    const int speakerRows[] = {2, 1, 1, 0};

    // A front view of the cabinet on the left.
    const juce::Rectangle<float> cab (150.0f, 14.0f, 300.0f, h - 28.0f);
    if (cabinet < 3)
    {
        g.setColour (juce::Colour (0xff1a1a1c));
        g.fillRoundedRectangle (cab, 8.0f);
        drawPiping (g, cab.reduced (6.0f), 6.0f);
        const auto cloth = cab.reduced (12.0f);
        drawGrille (g, cloth);
        const int cols = speakerColumns[cabinet], rows = speakerRows[cabinet];
        const float cellW = cloth.getWidth() / (float)cols, cellH = cloth.getHeight() / (float)rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
            {
                const juce::Point<float> centre (cloth.getX() + cellW * ((float)c + 0.5f),
                                                 cloth.getY() + cellH * ((float)r + 0.5f));
                // The smaller side of the cell sets the size, and 0.42 instead of 0.5 leaves a gap
                // between cones. Index 0 has cells of 138 by 55.5 and a radius of 23.3; index 1
                // has 138 by 112 and a radius of 47.
                const float radius = std::min (cellW, cellH) * 0.42f;
                // Speakers seen through the cloth: a dark cone, its surround and the dust cap.
                const auto cone = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
                g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.7f), centre,
                                                         juce::Colours::black.withAlpha (0.25f),
                                                         centre.translated (radius, 0.0f), true));
                g.fillEllipse (cone);
                g.setColour (juce::Colours::white.withAlpha (0.10f));
                g.drawEllipse (cone, 2.0f);
                g.drawEllipse (cone.reduced (radius * 0.12f), 1.0f);
                g.setColour (juce::Colours::white.withAlpha (0.07f));
                // Reducing by 0.68 of the radius leaves a disc of 0.32 of it in the middle, about
                // 7.5 pixels for a 23.3 cone.
                g.fillEllipse (cone.reduced (radius * 0.68f));
            }
        drawGlow (g, {cab.getCentreX(), cab.getBottom() + 6.0f}, 200.0f,
                  colours::amberDeep.withAlpha (0.12f));
    }
    else
    {
        g.setColour (legendDim.withAlpha (0.4f));
        const float dash[] = {8.0f, 6.0f};
        juce::Path outline;
        outline.addRoundedRectangle (cab, 8.0f);
        juce::Path dashed;
        // The stroker returns the dashes as closed shapes, 8 on and 6 off, so the result is filled
        // and not stroked. The last argument is the number of entries in the dash array.
        juce::PathStrokeType (1.5f).createDashedStroke (dashed, outline, dash, 2);
        g.fillPath (dashed);
    }

    // Name and description on the right, lit when a built-in cabinet is active.
    const auto nameColour = cabinet < 3 ? colours::amber : legendDim;
    drawText (g, names[cabinet], {1460.0f, h * 0.5f - 44.0f, 460.0f, 48.0f}, condensed (44.0f), nameColour,
              juce::Justification::centredLeft, 0.12f);
    drawText (g, descriptions[cabinet], {1462.0f, h * 0.5f + 8.0f, 460.0f, 26.0f}, condensed (20.0f),
              legend.withAlpha (0.8f), juce::Justification::centredLeft, 0.18f);
    drawText (g, "CABINET", {470.0f, h * 0.5f - 12.0f, 120.0f, 24.0f}, condensed (16.0f), legendDim,
              juce::Justification::centred, 0.4f);
    return image;
}

// The page's default bottom strip shows the no-cabinet picture. Each helper opens its own context
// on the image, and the one used for pasting is created after they have finished.
juce::Image drawAmpBackground()
{
    auto image = makeImage (width, height);
    drawTopStrip (image);
    drawPresetBar (image);
    drawAmpFace (image);
    auto bottom = drawCabinetPicture (3);
    juce::Graphics g (image);
    g.drawImageAt (bottom, 0, (int)cabinetStripTop);
    return image;
}

// Shares the strip and preset bar with the amplifier page, so both pages match above row 273.
juce::Image drawBoardBackground()
{
    auto image = makeImage (width, height);
    drawTopStrip (image);
    drawPresetBar (image);

    // The board: dark anodised slats with rubber strips between them.
    const juce::Rectangle<int> board (0, (int)presetBarBottom + 1, width, height - (int)presetBarBottom - 1);
    fillPanel (image, board, juce::Colour (0xff1b1d21), juce::Colour (0xff111215), 61, 0.025f);
    juce::Graphics g (image);
    // Strips start every 118 pixels from 330 to 1274, nine in all. The limit of 1308 prevents a
    // tenth, and the last one ends at 1290, above the caption at 1300.
    for (float y = 330.0f; y < (float)height - 40.0f; y += 118.0f)
    {
        g.setColour (juce::Colour (0xff07080a));
        g.fillRect (0.0f, y, (float)width, 16.0f);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (0.0f, y + 16.0f, (float)width, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (0.0f, y - 1.0f, (float)width, 1.0f);
    }
    // A second grain after the strips, so the rubber gets texture as well as the slats.
    addNoise (image, board, 4, 67);
    // The radius, from (1000, 800) to (0, 300), is about 1118. The middle of the left edge is
    // darkened by about 0.45, and points beyond the radius, such as the bottom corners, stay at
    // 0.5.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, 1000.0f, 800.0f,
                                   juce::Colours::black.withAlpha (0.5f), 0.0f, 300.0f, true);
    g.setGradientFill (vignette);
    g.fillRect (board);
    // Drawn after the vignette so that the faint caption is not darkened further.
    drawText (g, "VORTE LUX  PEDAL BOARD", {0.0f, 1300.0f, (float)width, 30.0f}, condensed (18.0f),
              legendDim.withAlpha (0.5f), juce::Justification::centred, 0.6f);
    return image;
}
} // namespace art
