#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Slides a snapshot of the new page over a snapshot of the old one while pages change.
class PageSlideComponent : public juce::Component
{
public:
    void start (juce::Image oldPage, juce::Image newPage, juce::Point<int> fromDirection, double startTimeMs);

    // Hides the slide and drops both snapshots.
    void finish();

    juce::Point<int> direction;
    float progress = 0.0f;
    double startTime = 0.0;
    juce::Image oldSnapshot, newSnapshot;

    void paint (juce::Graphics&) override;
};
