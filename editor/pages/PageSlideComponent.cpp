/*
 * Paints a page change from two snapshots: the old page stays still while the new one slides over
 * it. start takes the images and resets the progress, paint derives the position from it, and
 * finish hides the component.
 */
#include "editor/pages/PageSlideComponent.h"

#include "editor/pages/AnimationCurves.h"

void PageSlideComponent::start (juce::Image oldPage, juce::Image newPage, juce::Point<int> fromDirection,
                                double startTimeMs)
{
    oldSnapshot = std::move (oldPage);
    newSnapshot = std::move (newPage);
    direction = fromDirection;
    progress = 0.0f;
    startTime = startTimeMs;
}

void PageSlideComponent::finish()
{
    setVisible (false);
    // Drops the snapshots, so their pixel memory is not held between slides.
    oldSnapshot = {};
    newSnapshot = {};
}

void PageSlideComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (oldSnapshot.isValid())
        g.drawImage (oldSnapshot, juce::Rectangle<float> (0.0f, 0.0f, (float)w, (float)h));

    if (newSnapshot.isValid())
    {
        // With width 800, direction (1, 0) and progress 0.5, the remainder is 0.0625 and the new
        // page is drawn at x 50.
        const float remaining = animation_curves::pageSlideRemaining (progress);
        g.drawImage (newSnapshot,
                     juce::Rectangle<float> ((float)(w * direction.x) * remaining,
                                             (float)(h * direction.y) * remaining, (float)w, (float)h));
    }
}
