#pragma once

#include "dsp/fx/FxChamber.h"
#include "dsp/fx/FxContour.h"
#include "dsp/fx/FxEcho.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brekka::dsp
{
// The three post effects after the cabinet, in processing order. The engine writes each unit's
// targets per chunk; these helpers prepare, reset and run the three in that order.
struct FxSection
{
    FxEcho echo;
    FxChamber chamber;
    FxContour contour;

    void prepare (double sampleRate, int maxBlockSize)
    {
        echo.prepare (sampleRate, maxBlockSize);
        chamber.prepare (sampleRate, maxBlockSize);
        contour.prepare (sampleRate);
    }

    void reset() noexcept
    {
        echo.reset();
        chamber.reset();
        contour.reset();
    }

    // In place on the first two channels.
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        echo.process (buffer);
        chamber.process (buffer);
        contour.process (buffer);
    }
};
} // namespace brekka::dsp
