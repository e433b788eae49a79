#pragma once

#include <juce_graphics/juce_graphics.h>

// One entry of the embedded layout file: a named rectangle of the 2000 by 1348 design space.
struct LayoutElement
{
    juce::String name;
    juce::String group;
    juce::String type;
    juce::String style;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    juce::Rectangle<int> getBounds() const { return {x, y, width, height}; }
};
