#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Drawing helpers shared by every picture of the artwork generator. Everything is deterministic:
// textures come from seeded generators and text from the embedded fonts.
namespace art
{
namespace colours
{
inline const juce::Colour panelBlack{0xff0f1013};
inline const juce::Colour panelDark{0xff17191d};
inline const juce::Colour panelMid{0xff22252a};
inline const juce::Colour edge{0xff3a3e45};
inline const juce::Colour silkscreen{0xffebe6da};
inline const juce::Colour silkscreenDim{0xff8e8a82};
inline const juce::Colour amber{0xffffa935};
inline const juce::Colour amberDeep{0xffff7a00};
inline const juce::Colour amberUnlit{0xff3b2612};
inline const juce::Colour ledGreen{0xff45f07a};
inline const juce::Colour ledYellow{0xffffd340};
inline const juce::Colour ledRed{0xffff3d33};
} // namespace colours

// The embedded faces: regular, bold and condensed bold.
juce::Font sans (float height);
juce::Font sansBold (float height);
juce::Font condensed (float height);

juce::Image makeImage (int width, int height);

// Per-pixel luminance noise of the given amplitude (0..255) inside the area.
void addNoise (juce::Image& image, juce::Rectangle<int> area, int amplitude, juce::int64 seed);

// Horizontal brushed-metal streaks inside the area.
void addBrushedStreaks (juce::Image& image, juce::Rectangle<int> area, float strength, juce::int64 seed);

// Text with letter spacing (tracking in units of the font height).
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
               const juce::Font& font, juce::Colour colour, juce::Justification justification,
               float tracking = 0.0f);

// Silkscreened text with a faint dark drop beneath, as printed on a panel.
void drawPrintedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      const juce::Font& font, juce::Colour colour, juce::Justification justification,
                      float tracking = 0.08f);

// A soft blurred shadow of a path.
void drawShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                 juce::Point<int> offset);

// A radial glow: the colour at the centre fading to nothing at the radius.
void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

// A countersunk hex screw head.
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

// A recessed window: dark inside, shadowed top edge and lit bottom edge.
void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill);

// Tick marks of a rotary scale between -135 and +135 degrees around the centre.
void drawRotaryScale (juce::Graphics& g, juce::Point<float> centre, float innerRadius, float outerRadius,
                      int ticks, juce::Colour colour, float thickness);

// A point at the given angle (radians, 0 straight up, clockwise) and radius from the centre.
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle);
} // namespace art
