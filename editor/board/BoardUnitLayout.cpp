/*
 * Turns a unit's layout kind into pixel rectangles in three stages. spotsFor looks up the spots as
 * percentages, place resolves one spot against a unit's rectangle in design units, and toPixels
 * scales the result and adds the offsets. faderPixels makes that whole trip in one call for an
 * equaliser fader. The results depend on the arguments alone, so callers that pass the same unit
 * and kind agree on where a control sits.
 */
#include "editor/board/BoardUnitLayout.h"

#include <cmath>

namespace board_layout
{
namespace
{
int designToPixels (float value, float scale)
{
    return (int)std::roundf (value * scale);
}

// The first four knobs of the grid units: two columns, two rows, pulled towards the middle.
Spot gridKnob (int index, float size)
{
    // The index must be 0 to 3: its remainder by two picks the column and its half the row.
    constexpr float columns[2] = {23.0f, 77.0f}, rows[2] = {18.5f, 50.0f};
    Spot spot{columns[index % 2], rows[index / 2], size};
    // The pull is in design units, so it does not grow with the unit. Knob 0 at (23, 18.5) percent
    // moves by (+10, +15) and knob 3 at (77, 50) by (-10, -30).
    spot.dx = spot.px < 50.0f ? 10.0f : -10.0f;
    spot.dy = spot.py <= 45.0f ? 15.0f : -30.0f;
    return spot;
}

void fillGrid (UnitSpots& spots, float size)
{
    for (int i = 0; i < 4; ++i)
        spots.knobs[(size_t)i] = gridKnob (i, size);
}

// The grid of the drive pedals, a little larger on a pedal with fewer controls, and a fifth knob in
// the middle.
void fillPedalKnobs (UnitSpots& spots, int knobCount, bool hasSwitch1)
{
    // The smaller size needs both four knobs and a first switch; the count does not limit which
    // spots are filled.
    fillGrid (spots, knobCount >= 4 && hasSwitch1 ? 35.5f : 37.0f);
    spots.knobs[4] = {50.0f, 34.0f, 28.0f};
}
} // namespace

// Spots that a kind does not set keep size 0, such as both switches of mercilessPedal.
UnitSpots spotsFor (int kind, int knobCount, bool hasSwitch1)
{
    UnitSpots spots;
    switch (kind)
    {
    case mercilessPedal:
        spots.knobs[0] = {18.1f, 12.6f, 27.0f};
        spots.knobs[1] = {49.5f, 12.6f, 27.0f};
        spots.knobs[2] = {81.4f, 12.6f, 27.0f};
        spots.footswitch = {50.0f, 84.0f, 27.0f};
        spots.led = {21.0f, 84.0f, 19.0f};
        break;
    case odxPedal:
        spots.knobs[0] = {19.7f, 12.6f, 27.0f};
        spots.knobs[1] = {79.9f, 12.6f, 27.0f};
        spots.knobs[2] = {19.7f, 44.5f, 27.0f};
        spots.knobs[3] = {79.8f, 44.5f, 27.0f};
        spots.switch1 = {49.6f, 12.6f, 28.0f};
        spots.footswitch = {50.0f, 84.0f, 27.0f};
        spots.led = {21.0f, 84.0f, 19.0f};
        break;
    case echoUnit:
        fillGrid (spots, 37.0f);
        spots.switch1 = {49.35f, 23.86f, 28.0f};
        spots.switch2 = {49.35f, 37.03f, 28.0f};
        spots.footswitch = {50.0f, 84.0f, 30.0f};
        spots.led = {78.0f, 84.0f, 21.0f};
        break;
    case chamberUnit:
        fillGrid (spots, 37.0f);
        spots.switch1 = {50.78f, 35.28f, 28.0f};
        spots.footswitch = {50.0f, 84.0f, 30.0f};
        spots.led = {78.0f, 84.0f, 21.0f};
        break;
    case swolePedal:
        fillPedalKnobs (spots, knobCount, hasSwitch1);
        spots.switch1 = {25.8f, 67.3f, 28.0f};
        spots.switch2 = {74.6f, 67.3f, 28.0f};
        spots.footswitch = {50.0f, 84.0f, 27.0f};
        spots.led = {78.0f, 84.0f, 19.0f};
        break;
    // Takes brekkaPedal and every value without a case, such as 4 and 5.
    default:
        fillPedalKnobs (spots, knobCount, hasSwitch1);
        spots.switch1 = {19.0f, 84.0f, 28.0f};
        spots.footswitch = {50.0f, 84.0f, hasSwitch1 ? 27.0f : 30.0f};
        spots.led = {78.0f, 84.0f, hasSwitch1 ? 19.0f : 21.0f};
        break;
    }
    return spots;
}

// Height follows from the width and the aspect, so the unit's height affects the centre alone. A
// unit at x 28 and 421 wide puts a 50 percent spot at 238.5, which rounds to 238.
Placement place (juce::Rectangle<int> unit, const Spot& spot, float aspect)
{
    const float w = (float)unit.getWidth(), h = (float)unit.getHeight();
    Placement placement;
    placement.width = w * spot.size / 100.0f;
    placement.height = placement.width * aspect;
    placement.centreX = juce::roundToInt ((float)unit.getX() + w * spot.px / 100.0f + spot.dx);
    placement.centreY = juce::roundToInt ((float)unit.getY() + h * spot.py / 100.0f + spot.dy);
    return placement;
}

juce::Rectangle<int> toPixels (const Placement& p, float scale, int offsetX, int offsetY)
{
    // The corner is fixed in whole design units before scaling. Width 113.67 around centre 238
    // gives left 238 - 57 = 181, and at scale 0.5 that is 90.5, so pixel 91 before the offset.
    const int left = p.centreX - juce::roundToInt (p.width / 2.0f);
    const int top = p.centreY - juce::roundToInt (p.height / 2.0f);
    return {designToPixels ((float)left, scale) + offsetX, designToPixels ((float)top, scale) + offsetY,
            designToPixels ((float)juce::roundToInt (p.width), scale),
            designToPixels ((float)juce::roundToInt (p.height), scale)};
}

juce::Rectangle<int> faderPixels (juce::Rectangle<int> unit, int fader, float scale, int offsetX, int offsetY)
{
    const float x = (float)unit.getX(), y = (float)unit.getY();
    const float w = (float)unit.getWidth(), h = (float)unit.getHeight();
    const int width = juce::roundToInt (0.06f * w);
    const int height = juce::roundToInt (0.4f * h);
    const int top = juce::roundToInt (y + 0.21f * h);
    const int centreX = juce::roundToInt (x + w * faderCentrePercent (fader) / 100.0f);
    // Integer halving puts the spare unit of an odd width on the right: 25 wide starts 12 left of
    // the centre.
    const int left = centreX - width / 2;
    return {designToPixels ((float)left, scale) + offsetX, designToPixels ((float)top, scale) + offsetY,
            designToPixels ((float)width, scale), designToPixels ((float)height, scale)};
}
} // namespace board_layout
