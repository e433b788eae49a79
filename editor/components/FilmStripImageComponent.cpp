/*
 * Splits a value into a whole frame and a blend, then paints that frame with the next one over it
 * at the blend's opacity. The strip has to be set first, since setValue ignores calls while there
 * are fewer than two frames.
 */
#include "editor/components/FilmStripImageComponent.h"

#include <cmath>

namespace vortelux
{
namespace
{
constexpr float minimumBlendChange = 0.02f;
} // namespace

void FilmStripImageComponent::setFilmStrip (const juce::Image& newStrip, int frameCount)
{
    strip = newStrip;
    numFrames = std::max (frameCount, 1);
    frameIndex = 0;
    repaint();
}

void FilmStripImageComponent::setValue (float value)
{
    if (numFrames < 2)
        return;

    // A non-finite value counts as 0, which keeps it out of the integer cast below.
    const float clamped = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    const float position = (float)(numFrames - 1) * clamped;
    const int frame = juce::jlimit (0, numFrames - 1, (int)std::floor (position));
    // With 11 frames, 0.37 gives position 3.7: frame 3, blend 0.7. The last frame has no
    // successor, so its blend is 0.
    const float newBlend = frame + 1 >= numFrames ? 0.0f : juce::jlimit (0.0f, 1.0f, position - (float)frame);

    // A skipped change leaves the stored blend alone, so slow movement adds up until it reaches
    // the threshold.
    if (frame == frameIndex && std::abs (newBlend - blend) < minimumBlendChange)
        return;

    frameIndex = frame;
    blend = newBlend;
    repaint();
}

void FilmStripImageComponent::drawFrame (juce::Graphics& g, int frame) const
{
    const int frameHeight = strip.getHeight() / numFrames;
    g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, frame * frameHeight, strip.getWidth(), frameHeight);
}

void FilmStripImageComponent::paint (juce::Graphics& g)
{
    if (!strip.isValid() || numFrames <= 0)
    {
        g.fillAll (juce::Colours::transparentBlack);
        return;
    }

    drawFrame (g, frameIndex);
    if (blend > 0.0f && frameIndex + 1 < numFrames)
    {
        g.setOpacity (blend);
        drawFrame (g, frameIndex + 1);
        g.setOpacity (1.0f);
    }
}
} // namespace vortelux
