#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Timing curves of the page slide and the tuner drop-in.
namespace animation_curves
{
constexpr double pageSlideDurationMs = 300.0;
constexpr double tunerDropInDurationMs = 280.0;

// How far the new page still is from its place, as a share of one page: (1 - progress)^4.
inline float pageSlideRemaining (float progress)
{
    const float left = 1.0f - progress;
    return left * left * left * left;
}

// Slide progress after the elapsed time: 0 at the start, 1 at the end; a clock that went back gives 0.
inline float pageSlideProgress (double elapsedMs)
{
    const auto t = (float)(elapsedMs / pageSlideDurationMs);
    return t < 0.0f ? 0.0f : std::min (t, 1.0f);
}

// Drop-in progress 0..1 after the elapsed time.
inline float tunerDropInProgress (double elapsedMs)
{
    return juce::jlimit (0.0f, 1.0f, (float)(elapsedMs / tunerDropInDurationMs));
}

// Design y of the tuner's top edge: from 180 units above the design area to its rest at y 520,
// easing out with 1 - (1 - t)^4.
inline int tunerDropInDesignY (float progress)
{
    const float eased = 1.0f - pageSlideRemaining (progress);
    return juce::roundToInt (eased * 700.0f - 180.0f);
}
} // namespace animation_curves
