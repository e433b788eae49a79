// With the real amplifier captures: sweeping the "Gain" knob over all nine captures must not click.
// The largest sample-to-sample step of the output while "ampProfile" ramps from 1 to 9 over four
// seconds is compared with the largest step the same signal shows at fixed settings along the way.

#include "engine/models/EmbeddedResources.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// 44.1 kHz, so that the captures run through resampling runners that must keep their state.
constexpr double rate = 44100.0;
constexpr int blockSize = 128;
constexpr int patternLength = 22050; // both signals repeat every half second
constexpr double pi = juce::MathConstants<double>::pi;

std::vector<float> sinePattern()
{
    std::vector<float> pattern (patternLength);
    for (int i = 0; i < patternLength; ++i)
        pattern[(size_t)i] = (float)(0.25 * std::sin (2.0 * pi * 110.0 * i / rate)); // 55 periods
    return pattern;
}

// Two plucked strings (E2 and B3: a delay line with a damped average, excited by smoothed noise
// and picked with a short attack), like a guitar played through. Its steps between samples stay
// small next to its level, so that a click of the sweep would stand out.
std::vector<float> guitarPattern()
{
    std::vector<float> pattern (patternLength, 0.0f);
    juce::Random random (42);
    const std::pair<double, int> notes[] = {{82.41, 0}, {246.94, patternLength / 2}};
    constexpr int attackSamples = 130;
    for (const auto& [frequency, onset] : notes)
    {
        std::vector<float> line ((size_t)std::lround (rate / frequency));
        float smoothed = 0.0f;
        for (auto& sample : line)
            sample = smoothed += 0.2f * (random.nextFloat() * 2.0f - 1.0f - smoothed);
        for (int i = onset, k = 0; i < patternLength; ++i, ++k)
        {
            const size_t here = (size_t)k % line.size(), next = (size_t)(k + 1) % line.size();
            const float attack = std::min (1.0f, (float)k / (float)attackSamples);
            pattern[(size_t)i] += attack * line[here];
            line[here] = 0.998f * 0.5f * (line[here] + line[next]);
        }
    }
    float peak = 0.0f;
    for (const float sample : pattern)
        peak = std::max (peak, std::abs (sample));
    for (auto& sample : pattern)
        sample *= 0.5f / peak;
    return pattern;
}

// Feeds the repeating pattern through the processor block by block, calling beforeBlock (with the
// time in seconds) ahead of each; returns the largest step between neighbouring output samples
// after `ignoreSamples`.
struct PatternPlayer
{
    ProcessorHarness& harness;
    const std::vector<float>& pattern;
    long long position = 0;
    float lastOutput = 0.0f;

    float play (int numSamples, int ignoreSamples, const std::function<void (double)>& beforeBlock = {})
    {
        float largestStep = 0.0f;
        for (int done = 0; done < numSamples; done += blockSize)
        {
            if (beforeBlock)
                beforeBlock ((double)done / rate);
            const int n = std::min (blockSize, numSamples - done);
            juce::AudioBuffer<float> block (1, n);
            for (int i = 0; i < n; ++i)
                block.setSample (0, i, pattern[(size_t)((position + i) % patternLength)]);
            position += n;
            harness.process (block);
            for (int i = 0; i < n; ++i)
            {
                const float sample = block.getSample (0, i);
                EXPECT_TRUE (std::isfinite (sample));
                if (done + i >= ignoreSamples)
                    largestStep = std::max (largestStep, std::abs (sample - lastOutput));
                lastOutput = sample;
            }
        }
        return largestStep;
    }
};

class CaptureClick : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (openEmbeddedResource ("amp01.nam") == nullptr)
            GTEST_SKIP() << "the amplifier captures (amp01.nam ...) are not embedded in this build";
    }
};

TEST_P (CaptureClick, SweepingTheGainKnobStepsNoFurtherThanFixedSettings)
{
    const auto pattern = GetParam() == 0 ? sinePattern() : guitarPattern();
    ProcessorHarness harness (false);
    harness.neutralise();
    harness.set ({{"ampProfile", 1.0f}, {"irenable", 0.0f}});
    harness.runMessageThreadWork();
    harness.prepare (rate, blockSize, 1, 1);
    PatternPlayer player{harness, pattern};

    // Fixed settings on the whole positions and half-way between them.
    float fixedStep = 0.0f;
    for (int i = 0; i <= 16; ++i)
    {
        harness.set ("ampProfile", 1.0f + 0.5f * (float)i);
        harness.runMessageThreadWork();
        fixedStep = std::max (fixedStep, player.play (patternLength * 3 / 2, patternLength / 2));
    }

    // The ramp, with the message thread's work between blocks as a host's automation would bring.
    harness.set ("ampProfile", 1.0f);
    harness.runMessageThreadWork();
    player.play (patternLength, patternLength);
    constexpr double rampSeconds = 4.0;
    const float rampStep =
        player.play ((int)(rampSeconds * rate), 0,
                     [&] (double seconds)
                     {
                         harness.set ("ampProfile", (float)(1.0 + 8.0 * seconds / rampSeconds));
                         harness.runMessageThreadWork();
                     });

    EXPECT_GT (fixedStep, 0.0f);
    EXPECT_LE (rampStep, 1.1f * fixedStep) << "fixed settings step up to " << fixedStep;
    RecordProperty ("fixedStep", std::to_string (fixedStep));
    RecordProperty ("rampStep", std::to_string (rampStep));
}

INSTANTIATE_TEST_SUITE_P (Signals, CaptureClick, ::testing::Values (0, 1),
                          [] (const auto& testInfo) { return testInfo.param == 0 ? "Sine" : "Guitar"; });
} // namespace
