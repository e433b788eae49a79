#pragma once

#include <juce_graphics/juce_graphics.h>

// White and black at an alpha of 0 to 255: the shades the board and its controls are drawn in.
namespace alpha_colours
{
inline juce::Colour white (int alpha) { return juce::Colours::white.withAlpha ((juce::uint8) alpha); }

inline juce::Colour black (int alpha) { return juce::Colours::black.withAlpha ((juce::uint8) alpha); }
} // namespace alpha_colours
