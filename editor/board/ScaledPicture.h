#pragma once

#include <juce_graphics/juce_graphics.h>

// A picture kept at the pixel size it is drawn at, so that repaints blit it instead of resampling
// it: rescaled (high quality) only when the size or the source picture changes.
class ScaledPicture
{
public:
    const juce::Image& at (const juce::Image& source, int width, int height)
    {
        if (!(source == original) || scaled.getWidth() != width || scaled.getHeight() != height)
        {
            original = source;
            scaled = source.isValid() && width > 0 && height > 0
                         ? source.rescaled (width, height, juce::Graphics::highResamplingQuality)
                         : juce::Image();
        }
        return scaled;
    }

private:
    juce::Image original, scaled;
};
