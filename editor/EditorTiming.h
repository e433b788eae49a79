#pragma once

#include <juce_core/juce_core.h>

// The editor's clock and timer periods: it ticks every 33 ms, every 16 ms while the page slide or
// the tuner drop-in runs, and times every animation on the high-resolution millisecond counter.
namespace editor_timing
{
inline constexpr int idleTimerMs = 33;
inline constexpr int animationTimerMs = 16;

inline double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace editor_timing
