/*
 * Runs test tones through a pitch shifter that overwrites its input, in blocks of at most 256
 * samples, and judges the result by spectral peaks or by exact comparison. The exact references
 * are silence, an earlier pass of the same input, and a PitchShiftEngine fed the same samples.
 * Where a test needs a shift, it sets the semitones before prepare. Until prepare has accepted a
 * sample rate, the first two channels are expected to come back silent.
 */
#include "dsp/pitch/ShimmerPitchShifter.h"

#include "dsp/pitch/PitchShiftEngine.h"
#include "support/AllocationCounter.h"
#include "tests/dsp/PitchTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using brekka::dsp::PitchShiftEngine;
using brekka::dsp::ShimmerPitchShifter;
using namespace pitch_test;

namespace
{
constexpr int blockSize = 256;

// Shifts the whole vector in place. The last block takes what is left: 24000 samples make 93 full
// blocks and one of 192.
void processMono (ShimmerPitchShifter& shimmer, std::vector<float>& samples)
{
    for (size_t start = 0; start < samples.size(); start += blockSize)
        shimmer.process (samples.data() + start, (int) std::min<size_t> (blockSize, samples.size() - start));
}

TEST (ShimmerPitchShifter, ReplacesTheSignalByItsOctaveAbove)
{
    constexpr double rate = 48000.0;
    ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (rate, blockSize, 1);

    // The first 14400 samples are skipped so that the start-up does not count; the peaks are
    // measured over the 19200 after them.
    const int settle = (int) (0.3 * rate), measure = (int) (0.4 * rate);
    const Tone tone = makeTone (261.6, rate, settle + measure, true);
    auto output = tone.samples;
    processMono (shimmer, output);

    // The search stays close to 523.2 Hz, so a stronger peak elsewhere cannot pass for the octave.
    const auto octave = findPeak (output.data() + settle, measure, rate, 2 * 261.6 / semitoneRatio (1),
                                  2 * 261.6 * semitoneRatio (1));
    // Five cents at 523.2 Hz are about 1.5 Hz.
    EXPECT_LT (std::abs (centsBetween (octave.frequencyHz, 2 * 261.6)), 5.0);
    EXPECT_GT (octave.amplitude, 0.7 * tone.fundamentalAmplitude);

    // Wet only: nothing is left at the input's fundamental.
    const auto original = findPeak (output.data() + settle, measure, rate, 250.0, 270.0);
    EXPECT_LT (original.amplitude, 0.01 * tone.fundamentalAmplitude);
}

TEST (ShimmerPitchShifter, UnpreparedOutputsSilence)
{
    ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    EXPECT_FALSE (shimmer.isPrepared());
    EXPECT_EQ (shimmer.getLatencySamples(), 0);

    // Only the first two channels are expected to be silenced; the third must keep its 0.3.
    std::vector<float> left (blockSize, 0.3f), right (blockSize, -0.3f), third (blockSize, 0.3f);
    float* channels[] { left.data(), right.data(), third.data() };
    shimmer.process (channels, 3, blockSize);
    EXPECT_EQ (left, std::vector<float> (blockSize, 0.0f));
    EXPECT_EQ (right, std::vector<float> (blockSize, 0.0f));
    EXPECT_EQ (third, std::vector<float> (blockSize, 0.3f));

    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for rate <= 0 would let it through.
    for (const double invalid : { 0.0, -1.0, std::nan ("") })
    {
        shimmer.prepare (invalid, blockSize, 1);
        EXPECT_FALSE (shimmer.isPrepared());
        std::fill (left.begin(), left.end(), 0.3f);
        shimmer.process (left.data(), blockSize);
        EXPECT_EQ (left, std::vector<float> (blockSize, 0.0f));
    }
}

TEST (ShimmerPitchShifter, ReportsItsLatencyWhenPrepared)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        ShimmerPitchShifter shimmer;
        shimmer.prepare (rate, blockSize, 1);
        EXPECT_TRUE (shimmer.isPrepared());
        // The same four samples at each rate: the latency is a sample count, not a time.
        EXPECT_EQ (shimmer.getLatencySamples(), 4);
    }
}

TEST (ShimmerPitchShifter, TwoChannelCallOnOneChannelWritesSilenceToTheSecond)
{
    constexpr double rate = 48000.0;
    ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (rate, blockSize, 1);

    const auto input = makeTone (220.0, rate, 8 * blockSize, true).samples;
    auto left = input, right = input;
    for (size_t start = 0; start < left.size(); start += blockSize)
    {
        float* channels[] { left.data() + start, right.data() + start };
        shimmer.process (channels, 2, blockSize);
    }
    EXPECT_EQ (right, std::vector<float> (right.size(), 0.0f));

    // A mono engine gives the reference. The match is exact, so the extra channel must not disturb
    // the first one in any sample.
    PitchShiftEngine engine;
    engine.prepare (rate, 1);
    EXPECT_EQ (left, shiftMono (engine, input, 12));
}

TEST (ShimmerPitchShifter, LimitsTheSemitones)
{
    ShimmerPitchShifter shimmer;
    EXPECT_EQ (shimmer.getSemitones(), 0);
    shimmer.setSemitones (20);
    EXPECT_EQ (shimmer.getSemitones(), 12);
    shimmer.setSemitones (-20);
    EXPECT_EQ (shimmer.getSemitones(), -12);
}

TEST (ShimmerPitchShifter, SilenceInGivesSilenceOut)
{
    ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (44100.0, blockSize, 1);
    std::vector<float> samples (44100, 0.0f);
    processMono (shimmer, samples);
    EXPECT_EQ (samples, std::vector<float> (samples.size(), 0.0f));
}

TEST (ShimmerPitchShifter, ResetWhileProcessingStartsAfreshWithoutAllocating)
{
    constexpr double rate = 48000.0;
    ShimmerPitchShifter shimmer;
    shimmer.setSemitones (12);
    shimmer.prepare (rate, blockSize, 1);
    const auto input = makeTone (180.0, rate, 24000, true).samples;

    // Both copies are made before the counter starts, since copying a vector allocates.
    auto first = input;
    auto second = input;
    {
        ScopedAllocationCounter allocations;
        processMono (shimmer, first);
        shimmer.reset();
        processMono (shimmer, second);
        EXPECT_EQ (allocations.count(), 0u);
    }
    // Exact equality means that anything reset left over from the first pass and that reached the
    // output would fail here.
    EXPECT_EQ (first, second);
}
} // namespace
