/*
 * Fits the fixed design space into an editor of any size and maps design lengths and rectangles to
 * whole pixels. The scale and offsets from forSize belong to one editor size, so they must be
 * computed again after a resize.
 */
#include "editor/layout/DesignSpace.h"

#include <cmath>

namespace design_space
{
namespace
{
constexpr float inverseWidth = 0.0005f;         // 1 / 2000
constexpr float inverseHeight = 0.00074183976f; // 1 / 1348
} // namespace

Transform forSize (int pixelWidth, int pixelHeight)
{
    Transform transform;
    // The smaller ratio wins, so the whole design fits. At 1000 by 1000 the scale is min(0.5,
    // 0.742) = 0.5, the design covers 1000 by 674, and the offsets are 0 and (1000 - 674) / 2 =
    // 163.
    transform.scale = std::min ((float)pixelWidth * inverseWidth, (float)pixelHeight * inverseHeight);
    transform.offsetX = (pixelWidth - (int)std::roundf (transform.scale * (float)width)) / 2;
    transform.offsetY = (pixelHeight - (int)std::roundf (transform.scale * (float)height)) / 2;
    return transform;
}

int lengthToPixels (float designLength, float scale)
{
    return (int)std::roundf (designLength * scale);
}

juce::Rectangle<int> toPixels (juce::Rectangle<int> designBounds, const Transform& transform)
{
    return {lengthToPixels ((float)designBounds.getX(), transform.scale) + transform.offsetX,
            lengthToPixels ((float)designBounds.getY(), transform.scale) + transform.offsetY,
            lengthToPixels ((float)designBounds.getWidth(), transform.scale),
            lengthToPixels ((float)designBounds.getHeight(), transform.scale)};
}
} // namespace design_space
