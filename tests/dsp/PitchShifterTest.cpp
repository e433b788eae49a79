/*
 * Compares the transpose with a separate engine that receives the same input, so sample-exact
 * checks are possible without describing the shifted sound itself. The timing tests send signals
 * through MonoRun in blocks, while referenceWet makes the wet signal one frame at a time;
 * expectLinearFade then recovers the gain from dry, wet and output. Enabling before prepare gives
 * the shifted signal from the first sample, whereas enabling afterwards goes through a hold and a
 * fade, so the order of the setup calls decides what a test exercises. Further tests cover stereo,
 * silence, the unprepared and moved-from states, limits, latency and allocation.
 */
#include "dsp/pitch/PitchShifter.h"

#include "dsp/pitch/PitchShiftEngine.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/PitchTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using brekka::dsp::PitchShiftEngine;
using brekka::dsp::PitchShifter;
using namespace pitch_test;

namespace
{
constexpr int blockSize = 128;

// The extra 4 equals the latency the shifter reports, so the hold is 40 ms plus that delay: 1920 +
// 4 = 1924 samples at 48 kHz.
int holdSamples (double rate) { return (int) std::lround (0.04 * rate) + 4; }
int fadeSamples (double rate) { return (int) std::lround (0.02 * rate); }

// Runs a mono signal through the transpose in blocks, with an optional change before a given sample.
struct MonoRun
{
    PitchShifter& shifter;
    std::vector<float> output;

    void process (const std::vector<float>& input, size_t first, size_t last)
    {
        // Resizing to the same length keeps what an earlier call wrote, so a test can process up
        // to a switch point, change a setting and continue with the same input.
        output.resize (input.size());
        for (size_t start = first; start < last; start += blockSize)
        {
            // The last block may be shorter than blockSize: 8820 samples give 68 full blocks and
            // one of 116.
            const auto length = std::min<size_t> (blockSize, last - start);
            std::copy (input.begin() + (long) start, input.begin() + (long) (start + length),
                       output.begin() + (long) start);
            shifter.process (output.data() + start, (int) length);
        }
    }
};

// The shifted signal the transpose mixes in: an engine started at the same sample with the same input.
std::vector<float> referenceWet (double rate, const std::vector<float>& input, size_t first,
                                 const std::vector<std::pair<size_t, int>>& semitoneChanges)
{
    PitchShiftEngine engine;
    engine.prepare (rate, 2);
    std::vector<float> wet (input.size(), 0.0f);
    int semitones = 0;
    for (size_t n = first; n < input.size(); ++n)
    {
        // A change listed at sample n takes effect before that frame is processed, like a setter
        // called between two blocks. With { 0, 0 }, { step, 5 } the frame at step is the first one
        // shifted by 5.
        for (const auto& [at, value] : semitoneChanges)
            if (at == n)
                semitones = value;
        const float in[2] { input[n], 0.0f };
        float out[2] {};
        engine.processFrame (semitones, in, out);
        wet[n] = out[0];
    }
    return wet;
}

// Checks that output = dry + (wet - dry) x gain, with the gain stepping linearly from the given start.
void expectLinearFade (const std::vector<float>& dry, const std::vector<float>& wet,
                       const std::vector<float>& out, size_t first, int length, bool fadingIn)
{
    int checked = 0;
    for (int k = 0; k < length; ++k)
    {
        const size_t n = first + (size_t) k;
        const double difference = (double) wet[n] - dry[n];
        // Dividing by a small difference would magnify rounding errors in the recovered gain, so
        // samples where dry and wet nearly meet are skipped.
        if (std::abs (difference) < 0.05)
            continue;
        // The gain already moves on the first sample and arrives on the last: with length 960 a
        // fade-in runs from 1/960 to exactly 1, a fade-out from 959/960 to 0.
        const double expectedGain = fadingIn ? (k + 1.0) / length : 1.0 - (k + 1.0) / length;
        ASSERT_NEAR (((double) out[n] - dry[n]) / difference, expectedGain, 2e-3) << "fade sample " << k;
        ++checked;
    }
    // Without this, a fade whose dry and wet signals hardly differ would pass with almost nothing
    // checked.
    EXPECT_GT (checked, length / 4);
}

class TransposeTiming : public testing::TestWithParam<double>
{
};

TEST_P (TransposeTiming, SwitchingOnHoldsDryThenFadesIn)
{
    const double rate = GetParam();
    PitchShifter shifter;
    shifter.setSemitones (7);
    shifter.prepare (rate, blockSize, 2);
    EXPECT_FALSE (shifter.isActive());

    const auto input = makeTone (150.0, rate, (int) (0.2 * rate), true).samples;
    // Enabling after prepare is what starts the hold; the same call before prepare would give the
    // shifted signal at once.
    shifter.setEnabled (true);
    MonoRun run { shifter, {} };
    run.process (input, 0, input.size());
    EXPECT_TRUE (shifter.isActive());

    // The reference starts at sample 0, not at the end of the hold: the engine must already be fed
    // while the output is still dry.
    const auto wet = referenceWet (rate, input, 0, { { 0, 7 } });
    const int hold = holdSamples (rate), fade = fadeSamples (rate);
    for (int n = 0; n < hold; ++n)
        ASSERT_EQ (run.output[(size_t) n], input[(size_t) n]) << "hold sample " << n;
    expectLinearFade (input, wet, run.output, (size_t) hold, fade, true);
    // Exact equality, not a tolerance: at full gain the output must be the wet sample itself, free
    // of rounding from the mix.
    for (size_t n = (size_t) (hold + fade); n < input.size(); ++n)
        ASSERT_EQ (run.output[n], wet[n]) << "sample " << n;
}

TEST_P (TransposeTiming, SwitchingOffFadesOutThenLeavesTheSignalUntouched)
{
    const double rate = GetParam();
    PitchShifter shifter;
    shifter.setSemitones (-5);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2);
    EXPECT_TRUE (shifter.isActive());

    const auto input = makeTone (150.0, rate, (int) (0.3 * rate), true).samples;
    const auto wet = referenceWet (rate, input, 0, { { 0, -5 } });
    // Rounded down to a whole block so the setting changes on a block boundary: at 48 kHz, 7200
    // becomes 56 x 128 = 7168.
    const size_t switchOff = (size_t) (0.15 * rate) / blockSize * blockSize;
    MonoRun run { shifter, {} };
    run.process (input, 0, switchOff);
    shifter.setEnabled (false);
    run.process (input, switchOff, input.size());

    // Prepared while enabled: fully shifted at once, without hold or fade.
    for (size_t n = 0; n < switchOff; ++n)
        ASSERT_EQ (run.output[n], wet[n]) << "sample " << n;
    const int fade = fadeSamples (rate);
    expectLinearFade (input, wet, run.output, switchOff, fade, false);
    // Starts one sample before the fade's end, because the last fade sample has gain 0 and must
    // already equal the input exactly.
    for (size_t n = switchOff + (size_t) fade - 1; n < input.size(); ++n)
        ASSERT_EQ (run.output[n], input[n]) << "sample " << n;
    EXPECT_FALSE (shifter.isActive());
}

TEST_P (TransposeTiming, SteppingToZeroSemitonesFadesTheShiftOut)
{
    const double rate = GetParam();
    PitchShifter shifter;
    shifter.setSemitones (7);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2);

    // A plain sine rather than a harmonic tone, since the slope limit below is worked out for one
    // sine in each signal.
    const Tone tone = makeTone (220.0, rate, (int) (0.3 * rate), false);
    const auto& input = tone.samples;
    const size_t step = (size_t) (0.15 * rate) / blockSize * blockSize;
    MonoRun run { shifter, {} };
    run.process (input, 0, step);
    shifter.setSemitones (0);
    run.process (input, step, input.size());

    // The shifted signal fades out as it was (still 7 semitones up), then the dry signal stays.
    const auto wet = referenceWet (rate, input, 0, { { 0, 7 } });
    const int fade = fadeSamples (rate);
    expectLinearFade (input, wet, run.output, step, fade, false);
    for (size_t n = step + (size_t) fade - 1; n < input.size(); ++n)
        ASSERT_EQ (run.output[n], input[n]) << "sample " << n;
    // Zero semitones only fades the shift out. The shifter is still enabled, so it stays active
    // here, unlike after setEnabled (false).
    EXPECT_TRUE (shifter.isActive());

    // No cut: the output moves no faster than its two sines and the fade allow.
    const double fastestSine = 2.0 * pi * 220.0 * semitoneRatio (7) / rate * tone.fundamentalAmplitude;
    // Dry and wet differ by at most two amplitudes and the gain moves 1 / fade per sample: 2 x 0.5
    // / 960 = 0.00104 at 48 kHz, against about 0.0216 for the shifted sine.
    const double fadeSlope = 2.0 * tone.fundamentalAmplitude / fade;
    const auto around = largestStep (run.output, step - 1001, step + (size_t) fade + 1000);
    EXPECT_LT (around, 1.05 * (fastestSine + fadeSlope));
}

TEST_P (TransposeTiming, LeavingZeroSemitonesFadesTheShiftIn)
{
    const double rate = GetParam();
    PitchShifter shifter;
    shifter.setSemitones (0);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2);

    const auto input = makeTone (220.0, rate, (int) (0.3 * rate), true).samples;
    const size_t step = (size_t) (0.15 * rate) / blockSize * blockSize;
    MonoRun run { shifter, {} };
    run.process (input, 0, step);
    EXPECT_TRUE (shifter.isActive());
    shifter.setSemitones (5);
    run.process (input, step, input.size());

    for (size_t n = 0; n < step; ++n)
        ASSERT_EQ (run.output[n], input[n]) << "sample " << n;
    // The engine keeps running at 0 semitones while the dry signal is heard, so the fade-in can
    // begin at the step without a second hold. The reference needs the same history, hence both
    // changes.
    const auto wet = referenceWet (rate, input, 0, { { 0, 0 }, { step, 5 } });
    const int fade = fadeSamples (rate);
    expectLinearFade (input, wet, run.output, step, fade, true);
    for (size_t n = step + (size_t) fade; n < input.size(); ++n)
        ASSERT_EQ (run.output[n], wet[n]) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Rates, TransposeTiming, testing::Values (44100.0, 48000.0, 96000.0));

TEST (PitchShifter, SwitchingOffDuringTheHoldStopsAtOnce)
{
    PitchShifter shifter;
    shifter.setSemitones (3);
    shifter.prepare (48000.0, blockSize, 2);
    shifter.setEnabled (true);

    const auto input = makeTone (200.0, 48000.0, 4 * blockSize, false).samples;
    MonoRun run { shifter, {} };
    // One block of 128 samples lies well inside the 1924-sample hold, so no shifted sound has been
    // mixed in that would need a fade-out.
    run.process (input, 0, blockSize);
    EXPECT_TRUE (shifter.isActive());
    shifter.setEnabled (false);
    run.process (input, blockSize, input.size());
    EXPECT_EQ (run.output, input);
    EXPECT_FALSE (shifter.isActive());
}

TEST (PitchShifter, ShiftsStereoWithSharedHeads)
{
    constexpr double rate = 48000.0;
    PitchShifter shifter;
    shifter.setSemitones (-7);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2);

    const auto left = makeTone (196.0, rate, 9600, true).samples;
    auto right = left;
    for (auto& sample : right)
        sample *= -0.5f;
    auto outLeft = left, outRight = right;
    for (size_t start = 0; start < left.size(); start += blockSize)
    {
        float* channels[] { outLeft.data() + start, outRight.data() + start };
        shifter.process (channels, 2, blockSize);
    }

    PitchShiftEngine engine;
    engine.prepare (rate, 2);
    for (size_t n = 0; n < left.size(); ++n)
    {
        const float in[2] { left[n], right[n] };
        float out[2] {};
        engine.processFrame (-7, in, out);
        ASSERT_EQ (outLeft[n], out[0]);
        ASSERT_EQ (outRight[n], out[1]);
    }
}

TEST (PitchShifter, OneChannelCallFeedsSilenceToTheSecondChannel)
{
    constexpr double rate = 48000.0;
    PitchShifter shifter;
    shifter.setSemitones (4);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2);

    const auto input = makeTone (196.0, rate, 9600, true).samples;
    MonoRun run { shifter, {} };
    run.process (input, 0, input.size());
    EXPECT_EQ (run.output, referenceWet (rate, input, 0, { { 0, 4 } }));

    // A null channel is skipped in the same way.
    shifter.reset();
    auto skipped = input;
    for (size_t start = 0; start < skipped.size(); start += blockSize)
    {
        float* channels[] { skipped.data() + start, nullptr };
        shifter.process (channels, 2, blockSize);
    }
    // Equality also depends on the reset above: while enabled, it must return the shifter to a
    // fully shifted start, without hold or fade, or the second pass would differ from the first.
    EXPECT_EQ (skipped, run.output);
}

TEST (PitchShifter, SilenceInGivesSilenceOut)
{
    for (const int semitones : { -12, 0, 5, 12 })
    {
        PitchShifter shifter;
        shifter.setSemitones (semitones);
        shifter.prepare (48000.0, blockSize, 2);
        shifter.setEnabled (true);
        std::vector<float> left (blockSize), right (blockSize);
        // 400 blocks are 51200 samples, far past the hold and fade (2884 at 48 kHz), so the
        // nonzero shifts pass through dry, mixed and fully shifted output. The buffers are not
        // refilled: each block's output is the next block's input.
        for (int block = 0; block < 400; ++block)
        {
            float* channels[] { left.data(), right.data() };
            shifter.process (channels, 2, blockSize);
            for (int n = 0; n < blockSize; ++n)
            {
                ASSERT_EQ (left[(size_t) n], 0.0f);
                ASSERT_EQ (right[(size_t) n], 0.0f);
            }
        }
    }
}

TEST (PitchShifter, UnpreparedLeavesTheSignalUnchanged)
{
    PitchShifter shifter;
    shifter.setSemitones (7);
    shifter.setEnabled (true);
    const auto input = makeTone (300.0, 48000.0, 1024, false).samples;
    auto output = input;
    shifter.process (output.data(), (int) output.size());
    EXPECT_EQ (output, input);
    EXPECT_EQ (shifter.getLatencySamples(), 0);

    // A NaN rate must leave the shifter unprepared, so being enabled does not make it active and
    // the latency stays 0.
    shifter.prepare (std::nan (""), blockSize, 2);
    shifter.process (output.data(), (int) output.size());
    EXPECT_EQ (output, input);
    EXPECT_FALSE (shifter.isActive());
    EXPECT_EQ (shifter.getLatencySamples(), 0);
}

TEST (PitchShifter, ReportsItsLatencyWhenPrepared)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        PitchShifter shifter;
        shifter.prepare (rate, blockSize, 2);
        EXPECT_EQ (shifter.getLatencySamples(), 4) << rate;
    }
}

TEST (PitchShifter, LimitsTheSemitones)
{
    PitchShifter shifter;
    shifter.setSemitones (20);
    EXPECT_EQ (shifter.getSemitones(), 12);
    shifter.setSemitones (-20);
    EXPECT_EQ (shifter.getSemitones(), -12);
}

TEST (PitchShifter, MovedFromShifterIsHarmlessAndCanBePreparedAgain)
{
    PitchShifter original;
    original.setSemitones (5);
    original.setEnabled (true);
    PitchShifter moved (std::move (original));
    EXPECT_EQ (moved.getSemitones(), 5);

    const auto input = makeTone (300.0, 48000.0, 1024, false).samples;
    auto output = input;
    // The moved-from object must behave like an unprepared one: the signal passes through
    // unchanged, and reset may still be called.
    original.process (output.data(), (int) output.size());
    original.reset();
    EXPECT_EQ (output, input);
    EXPECT_FALSE (original.isActive());

    original.prepare (48000.0, blockSize, 2);
    EXPECT_EQ (original.getLatencySamples(), 4);
}

TEST (PitchShifter, ProcessingDoesNotAllocate)
{
    PitchShifter shifter;
    shifter.prepare (48000.0, blockSize, 2);
    const auto tone = makeTone (196.0, 48000.0, 48000, true).samples;
    std::vector<float> left (blockSize), right (blockSize);

    // Created after prepare and the buffers, which may allocate; the count covers the setters,
    // process and reset.
    ScopedAllocationCounter allocations;
    int block = 0;
    for (const auto& [enabled, semitones] :
         { std::pair { true, 7 }, { true, 0 }, { true, -12 }, { false, -12 } })
    {
        shifter.setEnabled (enabled);
        shifter.setSemitones (semitones);
        // 80 blocks are 10240 samples, longer than hold and fade together, so each change finishes
        // before the next.
        for (int i = 0; i < 80; ++i, ++block)
        {
            const auto start = (size_t) (block * blockSize) % (tone.size() - blockSize);
            std::copy_n (tone.begin() + (long) start, blockSize, left.begin());
            std::copy_n (tone.begin() + (long) start, blockSize, right.begin());
            float* channels[] { left.data(), right.data() };
            shifter.process (channels, 2, blockSize);
        }
    }
    shifter.reset();
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
