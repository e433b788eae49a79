#pragma once

#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

// Checks of the embedded pictures shared by the artwork tests.
namespace artwork_checks
{
// Each entry's picture is embedded at the entry's size, in whole frames.
inline void expectEmbeddedAtTheirSizes (std::span<const artwork_files::Entry> entries)
{
    for (const auto& entry : entries)
    {
        const auto image = embedded_files::image (entry.fileName);
        ASSERT_TRUE (image.isValid()) << entry.fileName;
        EXPECT_EQ (image.getWidth(), entry.width) << entry.fileName;
        EXPECT_EQ (image.getHeight(), entry.height) << entry.fileName;
        EXPECT_EQ (image.getHeight() % entry.frames, 0) << entry.fileName;
    }
}

// The mean direction of the pointer's pixels (those isPointer picks) in the ring innerRadius to
// outerRadius round `centre` of one frame of a knob strip, in degrees clockwise from straight up.
inline double pointerAngle (const juce::Image& strip, const artwork_files::Entry& entry, int frame,
                            juce::Point<float> centre, bool (*isPointer) (juce::Colour), float innerRadius,
                            float outerRadius)
{
    const int frameHeight = entry.height / entry.frames;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < entry.width; ++x)
        {
            const juce::Point<float> p ((float)x + 0.5f, (float)y + 0.5f);
            const float r = p.getDistanceFrom (centre);
            if (r < innerRadius || r > outerRadius ||
                !isPointer (strip.getPixelAt (x, frame * frameHeight + y)))
                continue;
            sx += (p.x - centre.x) / r;
            sy += (p.y - centre.y) / r;
        }
    return juce::radiansToDegrees (std::atan2 (sx, -sy));
}

// The strip's pointer turns evenly from -135 to +135 degrees over its frames (within 3 degrees).
inline void expectPointerTurnsOverFrames (const artwork_files::Entry& entry, juce::Point<float> centre,
                                          bool (*isPointer) (juce::Colour), float innerRadius,
                                          float outerRadius)
{
    const auto strip = embedded_files::image (entry.fileName);
    ASSERT_TRUE (strip.isValid()) << entry.fileName;
    for (int frame = 0; frame < entry.frames; ++frame)
    {
        const double expected = -135.0 + 270.0 * frame / (entry.frames - 1);
        const double angle = pointerAngle (strip, entry, frame, centre, isPointer, innerRadius, outerRadius);
        EXPECT_NEAR (angle, expected, 3.0) << entry.fileName << " frame " << frame;
    }
}
} // namespace artwork_checks
