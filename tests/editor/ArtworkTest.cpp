#include "editor/ArtworkFiles.h"
#include "editor/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <cmath>

// The embedded pictures have the sizes and frame counts the editor relies on, and every knob frame
// shows its pointer where the knob's position puts it.
TEST (EditorArtwork, EveryPictureIsEmbeddedAtItsSize)
{
    for (const auto& entry : artwork_files::all)
    {
        const auto image = embedded_files::image (entry.fileName);
        ASSERT_TRUE (image.isValid()) << entry.fileName;
        EXPECT_EQ (image.getWidth(), entry.width) << entry.fileName;
        EXPECT_EQ (image.getHeight(), entry.height) << entry.fileName;
        EXPECT_EQ (image.getHeight() % entry.frames, 0) << entry.fileName;
    }
}

namespace
{
// The mean direction of the pointer's pixels in one knob frame, in degrees clockwise from straight up.
double pointerAngle (const juce::Image& strip, int frame, bool (*isPointer) (juce::Colour), float innerRadius,
                     float outerRadius)
{
    constexpr int frameWidth = 160, frameHeight = 180;
    const juce::Point<float> centre (80.0f, 62.0f);
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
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

bool isCream (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 236 && c.getGreen() > 230 && c.getBlue() > 210;
}
bool isAmber (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 110 && c.getGreen() < 210 &&
           c.getBlue() < 110;
}
} // namespace

TEST (EditorArtwork, KnobPointersTurnFromMinus135ToPlus135Degrees)
{
    const struct
    {
        const char* fileName;
        bool (*isPointer) (juce::Colour);
        float innerRadius, outerRadius;
    } strips[] = {{artwork_files::ampKnob.fileName, isCream, 44.0f, 54.0f},
                  {artwork_files::captureKnob.fileName, isCream, 44.0f, 54.0f},
                  {artwork_files::pedalStripKnob.fileName, isAmber, 34.0f, 51.0f}};
    for (const auto& s : strips)
    {
        const auto strip = embedded_files::image (s.fileName);
        ASSERT_TRUE (strip.isValid()) << s.fileName;
        for (int frame = 0; frame < artwork_files::knobFrames; ++frame)
        {
            const double expected = -135.0 + 270.0 * frame / (artwork_files::knobFrames - 1);
            EXPECT_NEAR (pointerAngle (strip, frame, s.isPointer, s.innerRadius, s.outerRadius), expected,
                         3.0)
                << s.fileName << " frame " << frame;
        }
    }
}

TEST (EditorArtwork, MeterFramesLightOneMoreSegmentEach)
{
    const auto strip = embedded_files::image (artwork_files::meterStrip.fileName);
    ASSERT_TRUE (strip.isValid());
    const int frameHeight = strip.getHeight() / artwork_files::meterFrames;
    int previousLit = -1;
    for (int frame = 0; frame < artwork_files::meterFrames; ++frame)
    {
        int lit = 0;
        for (int y = 0; y < frameHeight; ++y)
        {
            const auto c = strip.getPixelAt (61, frame * frameHeight + y);
            lit += c.getBrightness() > 0.6f ? 1 : 0;
        }
        EXPECT_GT (lit, previousLit) << frame;
        previousLit = lit;
        // The meter's column is narrow: the neighbouring meter beside it shows through.
        EXPECT_EQ (strip.getPixelAt (10, frame * frameHeight + frameHeight / 2).getAlpha(), 0) << frame;
        EXPECT_EQ (strip.getPixelAt (110, frame * frameHeight + frameHeight / 2).getAlpha(), 0) << frame;
    }
}

TEST (EditorArtwork, CentresStayTransparentUnderCaptionsAndKnobs)
{
    const struct
    {
        const char* fileName;
        int x, y;
    } clear[] = {
        {artwork_files::cabinetButtonOn.fileName, 74, 72}, {artwork_files::cabinetButtonOff.fileName, 74, 72},
        {artwork_files::pageButtonOn.fileName, 74, 74},    {artwork_files::pageButtonOff.fileName, 74, 74},
        {artwork_files::captureLedStrip.fileName, 81, 76}, {artwork_files::ampKnob.fileName, 2, 2},
        {artwork_files::ampKnob.fileName, 80, 170}};
    for (const auto& c : clear)
        EXPECT_EQ (embedded_files::image (c.fileName).getPixelAt (c.x, c.y).getAlpha(), 0) << c.fileName;
}
