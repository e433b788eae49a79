#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor is drawn in a 2000 by 1348 design space, scaled uniformly into its size and centred.
namespace design_space
{
constexpr int width = 2000;
constexpr int height = 1348;

struct Transform
{
    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;
};

// Scale and centring offsets for an editor of the given pixel size.
Transform forSize (int pixelWidth, int pixelHeight);

// A design rectangle in editor pixels: each product rounded half away from zero, then offset.
juce::Rectangle<int> toPixels (juce::Rectangle<int> designBounds, const Transform& transform);

// One design length in pixels, rounded half away from zero.
int lengthToPixels (float designLength, float scale);
} // namespace design_space
