// The pedal board pictures: the seven pedals, the pedal page with the first four standing in their
// slots, the page of the two Mox pedals, and the effects page with echo, chamber and contour. The
// page pictures are drawn 40 units higher than the design space (picture y = design y + 40); what
// lies around the pedals and units stays transparent so the board background shows through.
#include "editor/board/BoardGeometry.h"
#include "editor/board/BoardUnitLayout.h"
#include "editor/board/PedalCatalogue.h"
#include "tools/artwork/Artwork.h"
#include "tools/artwork/Painting.h"

#include <cmath>

namespace art
{
namespace
{
namespace layout = board_layout;
namespace geometry = board_geometry;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr int pageWidth = 2000, pageHeight = 1348;
// Added once to each design y on its way into a page picture. The slots' tileTop is already a
// picture coordinate and must not be raised again.
constexpr int pictureRaise = 40;
constexpr int tileTop = 430; // the slots' top in the page pictures
constexpr int unitTopInTile = 4, unitHeight = 746;
// Skirt radius as a share of the frame width, taken from the radii and frame sizes in
// BoardControls.cpp. Multiplied by a knob's width on the page it gives the radius the scale has to
// clear: a knob 128 units wide has a skirt of 50.
constexpr float brekkaKnobSkirt = 50.0f / 128.0f, moxKnobSkirt = 76.0f / 192.0f;
// Index of the row in pedalLooks and pedalParts. This pedal has two labelled switches and its name
// along the top, so the layout code tests for it by number.
constexpr int swole = 6;

const auto legendLight = colours::silkscreen;
const auto legendDim = colours::silkscreenDim;

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

// One pedal's look: body colours, legends and the names printed on it.
struct PedalLook
{
    // Ink is for legends printed straight on the body, plate and plateInk for the name band. The
    // Swole has no band and uses the plate colour for its name; the Mox pedals take their label
    // colours from drawPedalTile instead.
    juce::Colour bodyLight, bodyDark, ink, plate, plateInk;
    const char* name;
    const char* subtitle;
    const char* maker;
    // Rows with fewer names leave the remaining pointers null. Loops run to PedalParts::knobCount
    // rather than to the first null, so the count there must match the names given here.
    const char* knobLabels[layout::maxKnobs];
    // A null switch label means that no legend is drawn for that switch and that it has no
    // influence on where the name band ends.
    const char* switch1Label;
    const char* switch2Label;
    bool moxKnobs;
};

// The row number is the pedal's number, shared with pedalParts and pedal_catalogue::pedals.
// Reordering one table without the others would print one pedal's names on another's layout.
const PedalLook pedalLooks[pedal_catalogue::pedalCount] = {
    {juce::Colour (0xff4fb050),
     juce::Colour (0xff1f6a2c),
     juce::Colour (0xfff3efdf),
     juce::Colour (0xff10331a),
     juce::Colour (0xff8df08a),
     "SCREAM",
     "GREEN DRIVE",
     "BREKKA",
     {"DRIVE", "TONE", "LEVEL", "MIX"},
     "FOCUS",
     nullptr,
     false},
    {juce::Colour (0xfff0c447),
     juce::Colour (0xffb07f12),
     juce::Colour (0xff1b1609),
     juce::Colour (0xff17140b),
     juce::Colour (0xffffd55a),
     "SNARL",
     "DISTORTION",
     "BREKKA",
     {"DIST", "TONE", "LEVEL", "MIX"},
     "ORANGE",
     nullptr,
     false},
    {juce::Colour (0xfff48a4a),
     juce::Colour (0xffb2461b),
     juce::Colour (0xff1d0f07),
     juce::Colour (0xff1c0e07),
     juce::Colour (0xffffa466),
     "HYPER",
     "FUZZ",
     "BREKKA",
     {"FUZZ", "TONE", "BURN", "MIX"},
     "SQUARE",
     nullptr,
     false},
    {juce::Colour (0xff3a3c42),
     juce::Colour (0xff141518),
     juce::Colour (0xffe9e3d4),
     juce::Colour (0xff8e1a1a),
     juce::Colour (0xffffe9e0),
     "CHAOS",
     "METAL DISTORTION",
     "BREKKA",
     {"NUKE", "LEVEL", "HIGH", "LOW", "MIX"},
     "CRUSH",
     nullptr,
     false},
    {juce::Colour (0xff6fb865),
     juce::Colour (0xff2d6a2c),
     juce::Colour (0xff111a10),
     juce::Colour (0xffe9e0c4),
     juce::Colour (0xff1d3a1b),
     "MERCILESS",
     "DRIVE",
     "MOX AUDIO",
     {"LEVEL", "TONE", "DRIVE"},
     nullptr,
     nullptr,
     true},
    {juce::Colour (0xffe0574d),
     juce::Colour (0xff8e1f1b),
     juce::Colour (0xfff6efe2),
     juce::Colour (0xff1a1112),
     juce::Colour (0xffff6a5c),
     "OD-X",
     "MERCILESS",
     "MOX AUDIO",
     {"100Hz", "TONE", "LEVEL", "DRIVE"},
     "PUSH",
     nullptr,
     true},
    {juce::Colour (0xffb9cc52),
     juce::Colour (0xff5f7322),
     juce::Colour (0xff1a2208),
     juce::Colour (0xff2b3a0c),
     juce::Colour (0xffe3f27a),
     "SWOLE",
     "PICKLE FUZZ",
     "BREKKA",
     {"LOUDNESS", "FILTER", "SUSTAIN", "MIX"},
     "CRUNCH",
     "SCOOP",
     false},
};

struct PedalParts
{
    // The three values are passed to layout::spotsFor to get the positions. hasSwitch1 has to
    // agree with switch1Label in the looks: row 4 has false here and a null label there.
    int kind;
    int knobCount;
    bool hasSwitch1;
};

const PedalParts pedalParts[pedal_catalogue::pedalCount] = {
    {layout::brekkaPedal, 4, true}, {layout::brekkaPedal, 4, true},     {layout::brekkaPedal, 4, true},
    {layout::brekkaPedal, 5, true}, {layout::mercilessPedal, 3, false}, {layout::odxPedal, 4, true},
    {layout::swolePedal, 4, true},
};

juce::Point<float> centreOf (const layout::Placement& p)
{
    return {(float)p.centreX, (float)p.centreY};
}

// A knob's printed surround: a dotted scale and its name above or below it.
void drawKnobLegend (juce::Graphics& g, juce::Point<float> c, float radius, const juce::String& label,
                     juce::Colour ink, bool labelBelow, float labelSize, float labelGap = 16.0f)
{
    // The same sweep as knobAngle in BoardControls.cpp, so the pointer meets the first and last
    // dot at its end stops. Eleven dots make steps of 27 degrees; the larger ones are the two ends
    // and the middle.
    const float start = juce::degreesToRadians (-135.0f), end = juce::degreesToRadians (135.0f);
    constexpr int dots = 11;
    for (int i = 0; i < dots; ++i)
    {
        const float a = start + (end - start) * (float)i / (float)(dots - 1);
        const bool major = i == 0 || i == dots - 1 || i == dots / 2;
        g.setColour (ink.withMultipliedAlpha (major ? 0.95f : 0.6f));
        g.fillEllipse (circle (polar (c, radius + 9.0f, a), major ? 2.6f : 1.7f));
    }
    // Above the knob the label has to clear the dots, which reach about 12 units past the skirt:
    // at size 21 its box ends 15 units above it. Below, the sweep leaves a gap without dots, so
    // the label can start labelGap units from the skirt.
    const float y = labelBelow ? c.y + radius + labelGap : c.y - radius - 24.0f - labelGap;
    drawText (g, label, {c.x - 90.0f, y, 180.0f, labelSize + 4.0f}, condensed (labelSize), ink,
              juce::Justification::centred, 0.12f);
}

// The height is that of the lever as seen, centred on c, and both texts are placed from its ends.
// The name starts 4 units below the lower end.
void drawSwitchLegend (juce::Graphics& g, juce::Point<float> c, float height, const juce::String& label,
                       juce::Colour ink, bool markOn)
{
    // The lever reaches almost to the ends of its box: the name goes below it, "ON" above it.
    drawText (g, label, {c.x - 70.0f, c.y + height * 0.5f + 4.0f, 140.0f, 20.0f}, condensed (16.0f), ink,
              juce::Justification::centred, 0.14f);
    if (markOn)
        drawText (g, "ON", {c.x - 30.0f, c.y - height * 0.5f - 12.0f, 60.0f, 14.0f}, condensed (12.0f),
                  ink.withMultipliedAlpha (0.75f), juce::Justification::centred, 0.14f);
}

// An input or output jack on the side of the enclosure.
void drawJack (juce::Graphics& g, juce::Point<float> centre, bool onLeft)
{
    const float outward = onLeft ? -1.0f : 1.0f;
    // The given point lies on the enclosure's edge and the barrel extends 22 units outwards from
    // it, to the left for a left jack and to the right otherwise.
    const juce::Rectangle<float> barrel (onLeft ? centre.x - 22.0f : centre.x, centre.y - 17.0f, 22.0f,
                                         34.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdadde2), barrel.getX(), barrel.getY(),
                                             juce::Colour (0xff3a3d42), barrel.getX(), barrel.getBottom(),
                                             false));
    g.fillRoundedRectangle (barrel, 3.0f);
    // Starting at 1 and stopping before 5 puts four grooves at the inner fifths of the barrel and
    // none on its ends.
    for (int i = 1; i < 5; ++i)
    {
        const float x = barrel.getX() + (float)i * barrel.getWidth() / 5.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (x, barrel.getY() + 2.0f, 1.2f, barrel.getHeight() - 4.0f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // The dark strip marks the open end, so it lies on the side away from the enclosure: at the
    // left edge of a left jack and the right edge of a right one.
    g.fillRoundedRectangle (barrel.withWidth (4.0f).withX (onLeft ? barrel.getX() : barrel.getRight() - 4.0f),
                            1.5f);
    juce::ignoreUnused (outward);
}

// Paints a complete empty housing into the image; pedal tiles and effects units both use it, with
// body in the image's own coordinates. It opens its own graphics contexts, so callers call it
// before they create theirs.
void drawEnclosure (juce::Image& tile, juce::Rectangle<float> body, const PedalLook& look, juce::int64 seed)
{
    constexpr float corner = 24.0f;
    {
        juce::Graphics g (tile);
        juce::Path shape;
        shape.addRoundedRectangle (body, corner);
        drawShadow (g, shape, juce::Colours::black.withAlpha (0.85f), 18, {0, 10});
        drawShadow (g, shape, juce::Colours::black.withAlpha (0.6f), 5, {0, 3});

        // Jacks stand out of both sides: the input on the right, the output on the left.
        drawJack (g, {body.getRight(), body.getY() + 150.0f}, false);
        drawJack (g, {body.getX(), body.getY() + 150.0f}, true);

        g.setGradientFill (juce::ColourGradient (look.bodyLight, body.getX(), body.getY(), look.bodyDark,
                                                 body.getRight(), body.getBottom(), false));
        g.fillPath (shape);
    }
    // The inner block has closed its context by now, because the grain is applied to the image
    // itself and not through a context. Edges, sheen and screws follow afterwards and stay free of
    // grain. The seed is a constant from the caller, different for each unit.
    addNoise (tile, body.toNearestInt(), 6, seed);

    juce::Graphics g (tile);
    juce::Path shape;
    shape.addRoundedRectangle (body, corner);
    // Rounded edges: light along the top and left, shade along the bottom and right.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), body.getX(), body.getY(),
                                             juce::Colours::black.withAlpha (0.55f), body.getRight(),
                                             body.getBottom(), false));
    g.strokePath (shape, juce::PathStrokeType (3.0f));
    juce::Path inner;
    // The corner shrinks along with the inset so that the inner line runs nearly parallel to the
    // outer one. Its gradient goes from dark to light, the reverse of the outer edge, and the pair
    // together looks like a raised border.
    inner.addRoundedRectangle (body.reduced (7.0f), corner - 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f), body.getX(), body.getY(),
                                             juce::Colours::white.withAlpha (0.12f), body.getRight(),
                                             body.getBottom(), false));
    g.strokePath (inner, juce::PathStrokeType (1.5f));
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.16f), body.getX(), body.getY(),
                                juce::Colours::transparentWhite, body.getX(),
                                body.getY() + body.getHeight() * 0.45f, false);
    g.setGradientFill (sheen);
    g.fillPath (shape);

    // Visits the four corners, 19 units in from each side. The last argument of drawScrew is
    // computed from the position, so the screws differ from each other and yet come out the same
    // in each run.
    for (const float sx : {body.getX() + 19.0f, body.getRight() - 19.0f})
        for (const float sy : {body.getY() + 19.0f, body.getBottom() - 19.0f})
            drawScrew (g, {sx, sy}, 6.5f, 0.5f + sx * 0.01f + sy * 0.003f);
}

// The name band of the Brekka pedals: a dark plate across the middle with the name in the pedal's
// own light colour.
void drawBrekkaPlate (juce::Graphics& g, juce::Rectangle<float> band, const PedalLook& look, int pedal)
{
    const auto plate = band.reduced (26.0f, 4.0f);
    drawRecess (g, plate, 14.0f, look.plate);

    // Each pedal's own mark behind its name.
    juce::Graphics::ScopedSaveState state (g);
    // The marks below are drawn larger than the plate and rely on this clip. It lasts to the end
    // of the function, so the name and subtitle are bound by it too.
    g.reduceClipRegion (plate.toNearestInt());
    const auto c = plate.getCentre();
    g.setColour (look.plateInk.withAlpha (0.12f));
    switch (pedal)
    {
    case 0: // sound waves
        // The radii run from 22 to 132 in steps of 22; what passes the plate's upper and lower
        // edge is cut off by the clip.
        for (int i = 1; i < 7; ++i)
            g.drawEllipse (circle (c, 22.0f * (float)i), 3.0f);
        break;
    case 1: // teeth
        // The row advances by 30 units until it passes the right edge, so the last pair of teeth
        // may be cut short when the width is not a multiple of 30.
        for (float x = plate.getX(); x < plate.getRight(); x += 30.0f)
        {
            juce::Path tooth;
            tooth.addTriangle (x, plate.getY(), x + 30.0f, plate.getY(), x + 15.0f, plate.getY() + 22.0f);
            tooth.addTriangle (x, plate.getBottom(), x + 30.0f, plate.getBottom(), x + 15.0f,
                               plate.getBottom() - 22.0f);
            g.fillPath (tooth);
        }
        break;
    case 2: // speed lines
        // Multiplying by 5 modulo 7 scatters the lengths without a random generator: the nine
        // lines get 30, 65, 51, 37, 72, 58, 44, 30 and 65 percent of the plate's width.
        for (int i = 0; i < 9; ++i)
            g.fillRect (plate.getX() + 10.0f, plate.getY() + 14.0f + (float)i * 13.0f,
                        plate.getWidth() * (0.3f + 0.07f * (float)((i * 5) % 7)), 4.0f);
        break;
    case 3: // lightning
    {
        // Replaces the faint tint of the plateInk colour set before the switch, so this mark
        // darkens the plate instead of lightening it.
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        juce::Path bolt;
        bolt.startNewSubPath (c.x - 140.0f, plate.getY());
        bolt.lineTo (c.x - 20.0f, c.y - 6.0f);
        bolt.lineTo (c.x - 60.0f, c.y + 4.0f);
        bolt.lineTo (c.x + 150.0f, plate.getBottom());
        bolt.lineTo (c.x + 10.0f, c.y + 10.0f);
        bolt.lineTo (c.x + 50.0f, c.y);
        bolt.closeSubPath();
        g.fillPath (bolt);
        break;
    }
    default: // pickle warts
    {
        juce::Random random (77);
        for (int i = 0; i < 40; ++i)
            g.fillEllipse (circle ({plate.getX() + random.nextFloat() * plate.getWidth(),
                                    plate.getY() + random.nextFloat() * plate.getHeight()},
                                   3.0f + random.nextFloat() * 5.0f));
        break;
    }
    }

    // Keeps the lowest 28 units free for the subtitle, whose box runs from 34 to 8 units above the
    // plate's lower edge. The name is centred in what is left.
    const auto nameArea = plate.withTrimmedBottom (28.0f).withTrimmedTop (6.0f);
    drawText (g, look.name, nameArea.translated (0.0f, 3.0f), condensed (74.0f),
              juce::Colours::black.withAlpha (0.6f), juce::Justification::centred, 0.06f);
    drawText (g, look.name, nameArea, condensed (74.0f), look.plateInk, juce::Justification::centred, 0.06f);
    drawText (g, look.subtitle, plate.withTop (plate.getBottom() - 34.0f).withTrimmedBottom (8.0f),
              condensed (17.0f), look.plateInk.withAlpha (0.85f), juce::Justification::centred, 0.5f);
}

// Draws a pedal without its moving parts: enclosure, legends, rings and name, but no knobs,
// levers, lamp or footswitch. The knob and switch loops also measure the face, and the name goes
// into the space they leave. The number indexes three tables unchecked, so it must lie between 0
// and 6.
juce::Image drawPedalTile (int pedal)
{
    auto tile = makeImage (geometry::slotWidth, geometry::slotHeight);
    const auto& entry = pedal_catalogue::pedals[pedal];
    const auto& look = pedalLooks[pedal];
    const auto& parts = pedalParts[pedal];
    // The unit is smaller than the tile, and the room around it takes the shadow and the jacks.
    // Its offset and width come from the catalogue, while top and height are the same for all the
    // pedals.
    const juce::Rectangle<int> unit (entry.unitOffsetX, unitTopInTile, entry.unitWidth, unitHeight);
    const auto body = unit.toFloat();

    // Comes before the tile's own context is opened, since drawEnclosure opens contexts and adds
    // grain to the image. Adding the pedal number gives each its own seed, 300 to 306.
    drawEnclosure (tile, body, look, 300 + pedal);
    juce::Graphics g (tile);

    const auto spots = layout::spotsFor (parts.kind, parts.knobCount, parts.hasSwitch1);
    const float skirt = look.moxKnobs ? moxKnobSkirt : brekkaKnobSkirt;
    float lowestKnob = 0.0f;
    for (int i = 0; i < parts.knobCount; ++i)
    {
        const auto p = layout::place (unit, spots.knobs[(size_t)i], 1.0f);
        const float radius = p.width * skirt;
        // The Mox pedals and the Swole have their names below the knobs, the other Brekka pedals
        // above. This decides how much room the name needs to leave under the lowest knob.
        const bool labelBelow = look.moxKnobs || pedal == swole;
        // The Swole's lower labels stand close above its two switches.
        drawKnobLegend (g, centreOf (p), radius, look.knobLabels[i], look.ink, labelBelow,
                        look.moxKnobs ? 19.0f : 21.0f, pedal == swole ? 9.0f : 16.0f);
        // Keeps the lower edge of the lowest skirt without its label. For the pedals with a name
        // plate this is enough because their labels are above; the Mox branch adds a larger
        // distance for the labels below.
        lowestKnob = std::max (lowestKnob, (float)p.centreY + radius);
    }

    const auto footswitch = layout::place (unit, spots.footswitch, 1.0f);
    const auto led = layout::place (unit, spots.led, 1.0f);
    const char* switchLabels[2] = {look.switch1Label, look.switch2Label};
    const layout::Spot* switchSpots[2] = {&spots.switch1, &spots.switch2};
    // Starts at the footswitch's upper edge, the limit for a pedal without a switch in its lower
    // half.
    float highestSwitch = (float)footswitch.centreY - footswitch.height * 0.5f;
    for (int s = 0; s < 2; ++s)
        if (switchLabels[s] != nullptr)
        {
            const auto p = layout::place (unit, *switchSpots[s], layout::switchAspect);
            // The lever covers about 84 percent of its box's height, so the legend is measured
            // from that and not from the box. The Swole gets no "ON" mark.
            drawSwitchLegend (g, centreOf (p), p.height * 0.84f, switchLabels[s], look.ink, pedal != swole);
            // Only a switch in the lower half limits the name band. One placed up among the knobs
            // would otherwise pull the limit above lowestKnob and give the band a negative height.
            if (p.centreY > (float)unit.getY() + 0.5f * (float)unit.getHeight())
                highestSwitch = std::min (highestSwitch, (float)p.centreY - p.height * 0.5f);
        }

    // The lamp's ring and the footswitch's printed frame.
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillEllipse (circle (centreOf (led), led.width * 0.3f));
    g.setColour (look.ink.withMultipliedAlpha (0.5f));
    // The frame is a little wider than the footswitch's box: 0.56 of the width as radius, where
    // 0.5 would just touch its sides.
    g.drawEllipse (circle (centreOf (footswitch), footswitch.width * 0.56f), 1.5f);

    if (!look.moxKnobs)
    {
        if (pedal == swole)
        {
            // The Swole's switches take the middle: its name goes along the top.
            const juce::Rectangle<float> band (body.getX(), body.getY() + 12.0f, body.getWidth(), 60.0f);
            // The dark copy 3 units lower has to come first, so that the coloured name lies on top
            // of its own shadow.
            drawText (g, look.name, band.translated (0.0f, 3.0f), condensed (56.0f),
                      juce::Colours::black.withAlpha (0.45f), juce::Justification::centred, 0.2f);
            drawText (g, look.name, band, condensed (56.0f), look.plate, juce::Justification::centred, 0.2f);
            drawText (g, look.subtitle, {body.getX(), body.getY() + 66.0f, body.getWidth(), 18.0f},
                      condensed (15.0f), look.ink, juce::Justification::centred, 0.5f);
        }
        else
        {
            // The band starts 14 units below the lowest knob and ends 16 above the highest switch,
            // which makes the 30 in the height. With a knob edge at 300 and a switch at 450 it
            // runs from 314 to 434.
            const juce::Rectangle<float> band (body.getX(), lowestKnob + 14.0f, body.getWidth(),
                                               highestSwitch - lowestKnob - 30.0f);
            drawBrekkaPlate (g, band, look, pedal);
        }
    }
    else
    {
        // The Mox pedals: a cream label with the name in the middle of the face.
        const float top = lowestKnob + (pedal == 4 ? 140.0f : 60.0f);
        // The knob labels below end 39 units under the skirt (16 gap plus a box of 23), so even
        // the smaller distance of 60 leaves 21 units free. Pedal 4 has a single row of larger
        // lettering space and no switch, which allows a taller label placed lower.
        const juce::Rectangle<float> label (body.getX() + 40.0f, top, body.getWidth() - 80.0f,
                                            pedal == 4 ? 170.0f : 120.0f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRoundedRectangle (label.translated (0.0f, 3.0f), 10.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff3ecd6), label.getX(), label.getY(),
                                                 juce::Colour (0xffcfc4a4), label.getX(), label.getBottom(),
                                                 false));
        g.fillRoundedRectangle (label, 10.0f);
        g.setColour (juce::Colour (0xff2a2418));
        g.drawRoundedRectangle (label.reduced (6.0f), 6.0f, 1.5f);
        const auto nameInk = pedal == 4 ? juce::Colour (0xff234d21) : juce::Colour (0xff9b1d18);
        if (pedal == 4)
        {
            // The boxes of name and subtitle overlap slightly, but each text is centred in its
            // own: the name's middle is 68 units below the label's top and the subtitle's 124, so
            // the letters stay apart.
            drawText (g, look.name, label.withHeight (100.0f).translated (0.0f, 18.0f), condensed (52.0f),
                      nameInk, juce::Justification::centred, 0.08f);
            drawText (g, look.subtitle, label.withTrimmedTop (104.0f).withHeight (40.0f), condensed (30.0f),
                      juce::Colour (0xff2a2418), juce::Justification::centred, 0.9f);
        }
        else
        {
            drawText (g, look.name, label.withTrimmedBottom (26.0f), condensed (84.0f), nameInk,
                      juce::Justification::centred, 0.06f);
            drawText (g, look.subtitle, label.withTop (label.getBottom() - 36.0f).withTrimmedBottom (10.0f),
                      condensed (17.0f), juce::Colour (0xff2a2418), juce::Justification::centred, 0.6f);
        }
    }

    drawText (g, look.maker, {body.getX(), body.getBottom() - 44.0f, body.getWidth(), 18.0f},
              condensed (14.0f), look.ink.withMultipliedAlpha (0.7f), juce::Justification::centred, 0.6f);
    return tile;
}

// Printed slot numbers, the signal-flow channel under the order strip and the hint beneath it.
void drawPedalPageLegends (juce::Graphics& g)
{
    for (int slot = 0; slot < geometry::slotCount; ++slot)
    {
        // Raised into picture coordinates the badge runs from 384 to 418 and so ends 12 units
        // above the slots' tiles at 430.
        const float x = (float)geometry::slotX[slot] + 30.0f, y = 344.0f + (float)pictureRaise;
        const juce::Rectangle<float> badge (x, y, 34.0f, 34.0f);
        drawRecess (g, badge, 17.0f, juce::Colour (0xff0b0c0e));
        drawText (g, juce::String (slot + 1), badge, condensed (20.0f), colours::amber,
                  juce::Justification::centred);
        drawPrintedText (g, "SLOT", {x + 44.0f, y, 80.0f, 34.0f}, condensed (15.0f), legendDim,
                         juce::Justification::centredLeft, 0.3f);
    }

    // In the picture the strip lies at 1217 and its recess starts at 1208. The pedals' bodies end
    // at 430 + 4 + 746 = 1180, so 28 units remain between them.
    const float stripY = 1177.0f + (float)pictureRaise;
    drawRecess (g, {690.0f, stripY - 9.0f, 620.0f, 52.0f}, 14.0f, juce::Colour (0xff0a0b0d));
    drawPrintedText (g, "INPUT", {500.0f, stripY, 150.0f, 34.0f}, condensed (16.0f), legendDim,
                     juce::Justification::centredRight, 0.3f);
    drawPrintedText (g, "AMP", {1352.0f, stripY, 150.0f, 34.0f}, condensed (16.0f), legendDim,
                     juce::Justification::centredLeft, 0.3f);
    g.setColour (legendDim.withAlpha (0.8f));
    // Both arrows point right, in the direction of the signal. One stands between "INPUT" and the
    // recess, the other between the recess and "AMP".
    for (const float x : {662.0f, 1328.0f})
        g.drawArrow ({x, stripY + 17.0f, x + 16.0f, stripY + 17.0f}, 2.0f, 9.0f, 8.0f);
    drawText (g, "DRAG A PEDAL TO REORDER     RIGHT-CLICK A SLOT TO ADD, REPLACE OR REMOVE",
              {0.0f, stripY + 52.0f, (float)pageWidth, 18.0f}, sans (12.0f), legendDim.withAlpha (0.7f),
              juce::Justification::centred, 0.18f);
}

//==============================================================================
// The effects page: echo, chamber and contour.
struct FxLook
{
    juce::Rectangle<int> unit; // design units
    juce::Colour bodyLight, bodyDark, accent;
    const char* name;
    const char* subtitle;
};

void drawFxUnit (juce::Image& page, const FxLook& look, juce::int64 seed)
{
    // The looks are given in design coordinates, so the shift happens here, once. The lettering in
    // drawFxPagePicture applies the same shift through its own helper and has to stay in step.
    const auto unit = look.unit.translated (0, pictureRaise);
    // drawEnclosure expects a pedal's look but reads only the two body colours from it. The other
    // members are filled merely to complete the struct and have no effect on the picture.
    const PedalLook enclosureLook{look.bodyLight,
                                  look.bodyDark,
                                  legendLight,
                                  juce::Colour(),
                                  juce::Colour(),
                                  look.name,
                                  look.subtitle,
                                  "",
                                  {},
                                  nullptr,
                                  nullptr,
                                  false};
    drawEnclosure (page, unit.toFloat(), enclosureLook, seed);
}

void drawFxName (juce::Graphics& g, juce::Rectangle<float> band, const FxLook& look)
{
    drawRecess (g, band, 12.0f, juce::Colour (0xff0c0d10));
    g.setColour (look.accent.withAlpha (0.55f));
    // The accent line is 3 units high and starts 10 units above the band's lower edge. The
    // subtitle's box ends 11 units above that edge, so the line runs directly beneath the text.
    g.fillRoundedRectangle (
        band.withHeight (3.0f).reduced (18.0f, 0.0f).translated (0.0f, band.getHeight() - 10.0f), 1.5f);
    drawText (g, look.name, band.withTrimmedBottom (24.0f).translated (0.0f, 3.0f), condensed (44.0f),
              legendLight, juce::Justification::centred, 0.22f);
    drawText (g, look.subtitle, band.withTop (band.getBottom() - 30.0f).withTrimmedBottom (11.0f),
              condensed (14.0f), look.accent, juce::Justification::centred, 0.6f);
}

// Knob names above the knobs; the echo writes its lower row below them, clear of the division the
// editor shows under the time knob.
void drawKnobUnitLegends (juce::Graphics& g, juce::Rectangle<int> unit, int kind, const char* const labels[4],
                          bool lowerRowBelow)
{
    // Expects a unit with four knobs and a first switch, and a unit rectangle already raised into
    // picture coordinates. The labels must follow the order of the knob spots.
    const auto spots = layout::spotsFor (kind, 4, true);
    for (int i = 0; i < 4; ++i)
    {
        const auto p = layout::place (unit, spots.knobs[(size_t)i], 1.0f);
        // Knobs 2 and 3 form the lower row. With lowerRowBelow set, only their names move
        // underneath, while those of knobs 0 and 1 stay above.
        drawKnobLegend (g, centreOf (p), p.width * brekkaKnobSkirt, labels[i], legendLight,
                        lowerRowBelow && i >= 2, 19.0f);
    }
}
} // namespace

//==============================================================================
juce::Image drawPedalPicture (int pedal)
{
    // A number outside the tables is limited to the nearest pedal, so -1 draws pedal 0 and 9 draws
    // pedal 6. The page functions below call drawPedalTile directly and rely on their own indices
    // being valid.
    return drawPedalTile (juce::jlimit (0, pedal_catalogue::pedalCount - 1, pedal));
}

juce::Image drawPedalPagePicture()
{
    auto page = makeImage (pageWidth, pageHeight);
    juce::Graphics g (page);
    // Slot and pedal share one index here: pedal 0 stands in slot 0 and so on. The catalogue must
    // therefore hold at least slotCount pedals.
    for (int pedal = 0; pedal < geometry::slotCount; ++pedal)
        g.drawImageAt (drawPedalTile (pedal), geometry::slotX[pedal], tileTop);
    drawPedalPageLegends (g);
    return page;
}

juce::Image drawMoxPedalsPicture()
{
    // Narrower than the pedal page but equally high and with the same tileTop, so the pedals sit
    // at the same height in both pictures.
    auto page = makeImage (1024, pageHeight);
    juce::Graphics g (page);
    g.drawImageAt (drawPedalTile (4), 30, tileTop);
    g.drawImageAt (drawPedalTile (5), 520, tileTop);
    return page;
}

juce::Image drawFxPagePicture()
{
    auto page = makeImage (pageWidth, pageHeight);
    const FxLook echo{{197, 395, 383, 744},
                      juce::Colour (0xff355a86),
                      juce::Colour (0xff15243a),
                      juce::Colour (0xff6fb3ff),
                      "ECHO",
                      "TEMPO DELAY"};
    const FxLook chamber{{737, 395, 384, 744},
                         juce::Colour (0xff6a3a66),
                         juce::Colour (0xff2a1429),
                         juce::Colour (0xffff8ad8),
                         "CHAMBER",
                         "REVERB"};
    const FxLook contour{{1274, 470, 540, 595},
                         juce::Colour (0xff4a4d55),
                         juce::Colour (0xff1c1d21),
                         juce::Colour (0xffe8ecf5),
                         "CONTOUR",
                         "10-BAND EQUALISER"};
    // The three enclosures come before the page's context is created, because drawEnclosure opens
    // contexts of its own on the same image. All lettering follows on top of them.
    drawFxUnit (page, echo, 401);
    drawFxUnit (page, chamber, 402);
    drawFxUnit (page, contour, 403);

    juce::Graphics g (page);
    // Repeats the shift of drawFxUnit, so that spots computed from the raised unit fall on the
    // enclosure as painted.
    const auto raised = [] (juce::Rectangle<int> r) { return r.translated (0, pictureRaise); };

    // Echo: knobs, the sync and ping-pong switches between them, the name low on the face.
    {
        const auto unit = raised (echo.unit);
        const char* labels[4] = {"TIME", "FEEDBACK", "TONE", "MIX"};
        // The true moves "TONE" and "MIX" below their knobs, while "TIME" and "FEEDBACK" stay
        // above.
        drawKnobUnitLegends (g, unit, layout::echoUnit, labels, true);
        const auto spots = layout::spotsFor (layout::echoUnit, 4, true);
        const auto sync = layout::place (unit, spots.switch1, layout::switchAspect);
        const auto ping = layout::place (unit, spots.switch2, layout::switchAspect);
        // The box ends 66 units above the switch's centre. "PING" starts 66 units below the centre
        // of its own switch, so the legends keep equal distance from both levers, and "PONG"
        // follows directly under it.
        drawText (g, "SYNC", {(float)sync.centreX - 40.0f, (float)sync.centreY - 84.0f, 80.0f, 18.0f},
                  condensed (16.0f), legendLight, juce::Justification::centred, 0.14f);
        drawText (g, "PING", {(float)ping.centreX - 40.0f, (float)ping.centreY + 66.0f, 80.0f, 16.0f},
                  condensed (14.0f), legendLight, juce::Justification::centred, 0.14f);
        drawText (g, "PONG", {(float)ping.centreX - 40.0f, (float)ping.centreY + 82.0f, 80.0f, 16.0f},
                  condensed (14.0f), legendLight, juce::Justification::centred, 0.14f);
        // The band's y is a fixed design coordinate and not measured from the unit; it becomes 892
        // to 984 in the picture. Chamber uses the same numbers, which keeps the two names on one
        // line.
        drawFxName (
            g,
            {(float)unit.getX() + 34.0f, 852.0f + (float)pictureRaise, (float)unit.getWidth() - 68.0f, 92.0f},
            echo);
    }

    // Chamber: the room type is written under its knob by the editor.
    {
        const auto unit = raised (chamber.unit);
        const char* labels[4] = {"DECAY", "TONE", "BLEND", "TYPE"};
        // Here the labels of all four knobs stay above, which leaves the space under the "TYPE"
        // knob free.
        drawKnobUnitLegends (g, unit, layout::chamberUnit, labels, false);
        const auto spots = layout::spotsFor (layout::chamberUnit, 4, true);
        const auto shimmer = layout::place (unit, spots.switch1, layout::switchAspect);
        drawText (g, "SHIMMER",
                  {(float)shimmer.centreX - 50.0f, (float)shimmer.centreY - 84.0f, 100.0f, 18.0f},
                  condensed (15.0f), legendLight, juce::Justification::centred, 0.12f);
        drawFxName (
            g,
            {(float)unit.getX() + 34.0f, 852.0f + (float)pictureRaise, (float)unit.getWidth() - 68.0f, 92.0f},
            chamber);
    }

    // Contour: the editor draws the fader panel and the band names; the name goes on top.
    {
        const auto unit = raised (contour.unit);
        // Unlike the other two, this band is measured from the unit's own top, so it moves along
        // if the unit's rectangle changes.
        drawFxName (
            g,
            {(float)unit.getX() + 60.0f, (float)unit.getY() + 10.0f, (float)unit.getWidth() - 120.0f, 80.0f},
            contour);
    }

    // Signal flow from one unit to the next.
    g.setColour (legendDim.withAlpha (0.55f));
    // Each x is the middle of a gap between units: echo ends at 580 and chamber starts at 737,
    // chamber ends at 1121 and contour starts at 1274. The design height of 767 is the middle of
    // the units. These numbers are not derived from the rectangles above and must be adjusted with
    // them.
    for (const float x : {658.0f, 1197.0f})
        for (int i = 0; i < 3; ++i)
        {
            // The three chevrons stand at x - 24, x and x + 24, so the group is centred in its
            // gap.
            const float cx = x - 24.0f + 24.0f * (float)i, cy = 767.0f + (float)pictureRaise;
            juce::Path chevron;
            chevron.startNewSubPath (cx - 6.0f, cy - 12.0f);
            chevron.lineTo (cx + 6.0f, cy);
            chevron.lineTo (cx - 6.0f, cy + 12.0f);
            g.strokePath (chevron, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved,
                                                         juce::PathStrokeType::rounded));
        }
    // At 1200 in the picture the caption lies 21 units below the enclosure, which ends at 1179.
    // Taking x and width from the unit keeps it centred underneath.
    drawText (g, "OUTPUT",
              {(float)echo.unit.getX(), 1160.0f + (float)pictureRaise, (float)echo.unit.getWidth(), 14.0f},
              condensed (12.0f), legendDim, juce::Justification::centred, 0.5f);
    drawText (
        g, "OUTPUT",
        {(float)chamber.unit.getX(), 1160.0f + (float)pictureRaise, (float)chamber.unit.getWidth(), 14.0f},
        condensed (12.0f), legendDim, juce::Justification::centred, 0.5f);
    juce::ignoreUnused (pi);
    return page;
}
} // namespace art
