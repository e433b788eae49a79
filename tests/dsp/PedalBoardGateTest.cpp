/*
 * Feeds steady levels to a gate and checks when its gain opens, holds and closes, and when it must
 * leave the audio untouched. The gain is made visible by applying it to a block of ones, so the
 * output samples are the gain itself. For each block computeGain reads the input first and
 * applyGain then multiplies the output by the result. The gate keeps its state from one gainsFor
 * call to the next, so tests first play a signal or silence to bring it to a known state.
 */
#include "dsp/board/PedalBoardGate.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using brekka::dsp::PedalBoardGate;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 128;
constexpr double samplesPerMs = rate / 1000.0;

// GoogleTest builds a new fixture for each test, so no gate state passes between tests. The
// thresholds leave a gap from 0.004 to 0.01, in which the hysteresis test places its level of
// 0.006.
class GateTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gate.prepare (rate, block);
        gate.openThreshold = 0.01f;
        gate.closeThreshold = 0.004f;
        gate.active = true;
    }

    // Feeds a steady level (the detector reads magnitudes) and returns the gain of every sample,
    // as it multiplies the board's output.
    std::vector<float> gainsFor (float level, double milliseconds)
    {
        const int total = (int)std::lround (milliseconds * samplesPerMs);
        std::vector<float> gains;
        juce::AudioBuffer<float> input (2, block), output (2, block);
        // Whole blocks are run, so the result can be longer than asked: 20 ms are 960 samples, but
        // 8 blocks return 1024.
        for (int done = 0; done < total; done += block)
        {
            // The channels have opposite signs, so a detector that summed them would read zero.
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (input.getWritePointer (c), c == 0 ? level : -level, block);
            output.clear();
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (output.getWritePointer (c), 1.0f, block);
            gate.computeGain (input, block);
            gate.applyGain (output, block);
            gains.insert (gains.end(), output.getReadPointer (1), output.getReadPointer (1) + block);
        }
        return gains;
    }

    // Gives the vector's size when no sample qualifies, so a gain that never crosses yields a time
    // past the end instead of a false early hit.
    static size_t firstBelow (const std::vector<float>& gains, float value)
    {
        for (size_t i = 0; i < gains.size(); ++i)
            if (gains[i] < value)
                return i;
        return gains.size();
    }

    static size_t firstAbove (const std::vector<float>& gains, float value)
    {
        for (size_t i = 0; i < gains.size(); ++i)
            if (gains[i] > value)
                return i;
        return gains.size();
    }

    PedalBoardGate gate;
};
} // namespace

// From closed, a signal above the open threshold opens the gate with its 1.5 ms time constant after
// a 0.8 ms detector attack.
TEST_F (GateTiming, OpensInAboutAMillisecond)
{
    // One second is enough to close from fully open: 50 ms of hold plus 110 ms · ln(1000) = 760 ms
    // down to 1e-3.
    const auto closing = gainsFor (0.0f, 1000.0);
    EXPECT_LT (closing.back(), 1e-3f);
    const auto opening = gainsFor (0.1f, 20.0);
    const double halfOpenMs = firstAbove (opening, 0.5f) / samplesPerMs;
    // Half gain comes after 1.5 ms · ln 2 = 1.04 ms. The extra 0.1 ms is the detector's climb from
    // 0 to the threshold, 0.8 ms · ln(0.1 / 0.09) = 0.08 ms.
    EXPECT_NEAR (halfOpenMs, 1.5 * std::log (2.0) + 0.1, 0.15);
    EXPECT_LT (firstAbove (opening, 0.99f) / samplesPerMs, 1.5 * std::log (100.0) + 0.3);
    // A pure exponential would still be almost a millionth short here, so the gain has to land on
    // exactly 1.
    EXPECT_EQ (opening.back(), 1.0f);
}

// After the signal stops, the detector falls below the open threshold after 40 ms · ln(level /
// threshold); the gate then holds for 50 ms and closes with its 110 ms time constant.
TEST_F (GateTiming, HoldsThenCloses)
{
    gainsFor (0.1f, 200.0);
    const auto gains = gainsFor (0.0f, 600.0);
    // 92.1 ms of fall plus 50 ms of hold give 142.1 ms, sample 6821. The detector passes the close
    // threshold earlier, after 40 ms · ln(25) = 128.8 ms, so the hold decides when closing starts.
    const double closeStartMs = 40.0 * std::log (0.1 / 0.01) + 50.0;
    const size_t closeStart = (size_t)std::lround (closeStartMs * samplesPerMs);
    // An open gate's gain is exactly 1, so the first sample below 1 marks the start of closing.
    EXPECT_NEAR ((double)firstBelow (gains, 1.0f), (double)closeStart, 0.3 * samplesPerMs);
    const size_t oneTimeConstantLater = closeStart + (size_t)std::lround (110.0 * samplesPerMs);
    EXPECT_NEAR (gains[oneTimeConstantLater], std::exp (-1.0), 0.01);
}

// Between the thresholds the gate keeps its state: an open gate stays open past its hold, a closed
// one stays closed.
TEST_F (GateTiming, HysteresisKeepsTheState)
{
    gainsFor (0.1f, 100.0);
    // A second is far longer than the hold, so only the level staying above the close threshold
    // can keep the gate open.
    const auto whileOpen = gainsFor (0.006f, 1000.0);
    EXPECT_EQ (*std::min_element (whileOpen.begin(), whileOpen.end()), 1.0f);

    gainsFor (0.0f, 1500.0);
    const auto whileClosed = gainsFor (0.006f, 1000.0);
    // The maximum covers the first sample too, so the silence before it must already have closed
    // the gate.
    EXPECT_LT (*std::max_element (whileClosed.begin(), whileClosed.end()), 1e-3f);
}

TEST_F (GateTiming, InactiveGateOpensAndLeavesTheSignalUnchanged)
{
    gainsFor (0.0f, 1500.0);
    gate.active = false;
    const auto gains = gainsFor (0.0f, 50.0);
    // The input is silent, so the flag alone opens the gate. No detector attack is involved, hence
    // no added 0.1 ms and a tighter tolerance.
    EXPECT_NEAR (firstAbove (gains, 0.5f) / samplesPerMs, 1.5 * std::log (2.0), 0.05);
    EXPECT_EQ (gains.back(), 1.0f);

    juce::AudioBuffer<float> buffer (2, block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            buffer.setSample (c, i, std::sin (0.1f * (float)i) * 0.7f);
    // The samples can match bit for bit only with a gain of exactly 1, which the check above has
    // established.
    juce::AudioBuffer<float> copy (buffer);
    gate.computeGain (buffer, block);
    gate.applyGain (buffer, block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            EXPECT_EQ (buffer.getSample (c, i), copy.getSample (c, i));
}

// The gain is computed from a mono input and applied to four channels, so it must not depend on
// the two calls having the same channel count.
TEST_F (GateTiming, GainReachesEveryChannel)
{
    gainsFor (0.0f, 1500.0);
    juce::AudioBuffer<float> quiet (1, block), output (4, block);
    quiet.clear();
    for (int c = 0; c < 4; ++c)
        juce::FloatVectorOperations::fill (output.getWritePointer (c), 1.0f, block);
    gate.computeGain (quiet, block);
    gate.applyGain (output, block);
    for (int c = 0; c < 4; ++c)
        EXPECT_LT (output.getSample (c, block - 1), 1e-3f) << c;
}

TEST_F (GateTiming, LongerBlocksLeaveTheAudioAlone)
{
    // The gate is closed first; an open one would pass the ones unchanged anyway. The blocks are
    // twice the prepared size, and the audio must then stay whole, not be gated in part.
    gainsFor (0.0f, 1500.0);
    juce::AudioBuffer<float> quiet (2, 2 * block), output (2, 2 * block);
    quiet.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (output.getWritePointer (c), 1.0f, 2 * block);
    gate.computeGain (quiet, 2 * block);
    gate.applyGain (output, 2 * block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2 * block; ++i)
            ASSERT_EQ (output.getSample (c, i), 1.0f);
}

TEST (PedalBoardGate, UnpreparedGateLeavesTheAudioAlone)
{
    PedalBoardGate gate;
    gate.active = true;
    // The level of 0.25 lies below this threshold, so it is not the signal that keeps the gate
    // open here.
    gate.openThreshold = 0.5f;
    juce::AudioBuffer<float> buffer (2, block);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, block);
    gate.computeGain (buffer, block);
    gate.applyGain (buffer, block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            ASSERT_EQ (buffer.getSample (c, i), 0.25f);
}

TEST (PedalBoardGate, ProcessingAllocatesNothing)
{
    PedalBoardGate gate;
    gate.prepare (rate, block);
    gate.openThreshold = 0.01f;
    gate.closeThreshold = 0.004f;
    juce::AudioBuffer<float> buffer (2, block);
    buffer.clear();
    ScopedAllocationCounter allocations;
    for (int n = 0; n < 100; ++n)
    {
        // Every third block is inactive, so the silent input makes the gate alternate between
        // opening and closing while allocations are counted.
        gate.active = n % 3 != 0;
        gate.computeGain (buffer, block);
        gate.applyGain (buffer, block);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
