#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where each control of a board unit sits inside the unit's rectangle, by layout kind. Shared by the
// editor, which places the controls, and the artwork, which prints their legends.
namespace board_layout
{
enum Kind
{
    brekkaPedal = 0, // pedals 1 to 4
    mercilessPedal = 1,
    odxPedal = 2,
    swolePedal = 3,
    echoUnit = 6,
    chamberUnit = 7
};

inline constexpr float switchAspect = 106.0f / 90.0f;
inline constexpr int maxKnobs = 5;
inline constexpr int faderCount = 10;

// A control's place: centre at (px, py) percent of the unit plus (dx, dy) design units; width
// `size` percent of the unit width.
struct Spot
{
    float px = 0.0f, py = 0.0f, size = 0.0f, dx = 0.0f, dy = 0.0f;
};

struct UnitSpots
{
    std::array<Spot, maxKnobs> knobs{};
    Spot switch1, switch2, footswitch, led;
};

// The spots of a unit of that kind; kind 0 sizes its knobs, footswitch and LED by whether the unit
// has four knobs and a first switch.
UnitSpots spotsFor (int kind, int knobCount, bool hasSwitch1);

// A control placed in design space: its centre rounded to whole units (halves to even) and its
// unrounded size.
struct Placement
{
    int centreX = 0, centreY = 0;
    float width = 0.0f, height = 0.0f;
};

Placement place (juce::Rectangle<int> unit, const Spot& spot, float aspect);

// The placed control in editor pixels: top left at the centre minus half the size, each design
// value rounded (halves away from zero) after scaling.
juce::Rectangle<int> toPixels (const Placement& placement, float scale, int offsetX, int offsetY);

// Fader i (0..9) of an equaliser unit, in editor pixels.
juce::Rectangle<int> faderPixels (juce::Rectangle<int> unit, int fader, float scale, int offsetX,
                                  int offsetY);

// Footswitch and LED of an equaliser unit.
inline constexpr Spot faderFootswitch{50.0f, 86.0f, 21.0f};
inline constexpr Spot faderLed{78.0f, 86.0f, 15.0f};

// Centre x of fader i in percent of the unit width; also where its band label goes.
inline constexpr float faderCentrePercent (int fader)
{
    return 10.4f + 8.8f * (float)fader;
}
} // namespace board_layout
