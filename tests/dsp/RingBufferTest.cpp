#include "dsp/primitives/RingBuffer.h"
#include "dsp/fx/FxEcho.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brekka::dsp;

namespace
{
// The echo's line length at 48 kHz: large enough that a position a hair below 0 rounds to the
// length itself once the length is added.
constexpr int lineLength = 8 + 6 * 48000;
} // namespace

// A ring holding its own indexes, with a guard sample just past its end that a read must never
// reach. Each case names the write index, the delay and the value the read gives.
TEST (RingRead, WrapsEveryPositionIntoTheRing)
{
    std::vector<float> ring (lineLength + 1);
    for (int i = 0; i < lineLength; ++i)
        ring[(size_t) i] = (float) i;
    ring[(size_t) lineLength] = -1.0f;

    struct Case
    {
        int writeIndex;
        double delay;
        float expected;
    };
    const Case cases[] = {
        { 6000, 6000.0 + 9e-13, 0.0f },            // a hair past the write index: the first sample
        { 0, 1e-12, 0.0f },                        // the same at the ring's start
        { 6000, 2.25, 5997.75f },                  // between two samples
        { 6000, 6000.5, 0.5f * (lineLength - 1) }, // between the last sample and the first
        { 6000, lineLength, 6000.0f },             // a whole turn
        { 6000, 0.0, 6000.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (readInterpolated (ring.data(), lineLength, c.writeIndex, c.delay), c.expected)
            << "write index " << c.writeIndex << ", delay " << c.delay;
}

TEST (RingRead, IndexesStepAndWrap)
{
    EXPECT_EQ (nextRingIndex (6, 7), 0);
    EXPECT_EQ (nextRingIndex (3, 7), 4);
    EXPECT_EQ (ringIndexBehind (2, 3, 7), 6);
    EXPECT_EQ (ringIndexBehind (5, 3, 7), 2);
    EXPECT_EQ (ringIndexBehind (5, 7, 7), 5);
}

// The echo at the delay that once read one sample past the end of its line: the first echo is the
// line's first sample through the two tone filters.
TEST (Echo, RingReadAtTheWrapStaysInsideTheLine)
{
    FxEcho echo;
    echo.prepare (48000.0, 64);
    ASSERT_EQ (echo.lineLength, lineLength);
    echo.delaySamples = 6000.0 + 9e-13;
    echo.mix = 1.0f;
    echo.on = true;
    echo.reset();
    echo.writeIndex = { 6000, 6000 };
    echo.lines[0][0] = 1.0f;
    echo.smoothedMix = 1.0f;
    echo.fade = 1.0f;

    auto highPass = echo.feedbackHighPass[0];
    auto lowPass = echo.feedbackLowPass[0];
    const float expected = lowPass.process (highPass.process (1.0f));

    juce::AudioBuffer<float> buffer (1, 1);
    buffer.clear();
    echo.process (buffer);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), expected);
}
