/*
 * Feeds synthetic tones, noise and silence to PitchShiftEngine and checks pitch, level, delay,
 * smoothness at splices, period tracking and limits. A test prepares its own engine, since state
 * carries over from frame to frame, then drives it through shiftMono() or directly with
 * processFrame(). Pitch is measured after a settling time, while the smoothness limits are worked
 * out from the test signal and the shift ratio. The later tests cover the engine's state: which
 * shift is applied, when it changes, and what reset() restores.
 */
#include "dsp/pitch/PitchShiftEngine.h"

#include "support/AllocationCounter.h"
#include "tests/dsp/PitchTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using brekka::dsp::PitchShiftEngine;
using namespace pitch_test;

namespace
{
// Skipped before measuring, as the output starts with a delay (1252 samples, about 26 ms, at 48
// kHz without a shift) and the period has yet to be found.
constexpr double settleSeconds = 0.3;
// Even the lowest target, 82.41 Hz an octave down, completes about 16 periods in this time.
constexpr double measureSeconds = 0.4;
// 5 cents is a ratio of about 1.0029, or 1.3 Hz at 440 Hz.
constexpr double maxPitchErrorCents = 5.0;

using PitchParams = std::tuple<double, int, double, bool>; // rate, semitones, frequency, harmonic

class EngineOutputPitch : public testing::TestWithParam<PitchParams>
{
};

TEST_P (EngineOutputPitch, IsTheInputPitchShiftedBySemitones)
{
    const auto [rate, semitones, frequencyHz, harmonic] = GetParam();
    PitchShiftEngine engine;
    engine.prepare (rate, 1);

    const int settle = (int) (settleSeconds * rate);
    const int measure = (int) (measureSeconds * rate);
    const Tone tone = makeTone (frequencyHz, rate, settle + measure, harmonic);
    const auto output = shiftMono (engine, tone.samples, semitones);

    const double targetHz = frequencyHz * semitoneRatio (semitones);
    // The search spans one semitone either side, which keeps other harmonics out. At +1 semitone
    // the lower edge is the input frequency itself, so an output left unshifted would be about 100
    // cents off and fail.
    const double lowHz = targetHz / semitoneRatio (1), highHz = targetHz * semitoneRatio (1);
    const auto peak = findPeak (output.data() + settle, measure, rate, lowHz, highHz);

    EXPECT_LT (std::abs (centsBetween (peak.frequencyHz, targetHz)), maxPitchErrorCents)
        << "measured " << peak.frequencyHz << " Hz for " << targetHz << " Hz";
    // The shifted fundamental carries about the input's level: no cancelling splices.
    EXPECT_GT (peak.amplitude, 0.7 * tone.fundamentalAmplitude);
    // The upper limit catches splices where the two heads add up to too much.
    EXPECT_LT (peak.amplitude, 1.2 * tone.fundamentalAmplitude);
}

// Test names may hold only letters, digits and underscores, so the sign becomes a word and the
// frequency loses its decimals: 44100Hz_down12_82Hz_harmonic.
std::string pitchCaseName (const testing::TestParamInfo<PitchParams>& info)
{
    const auto [rate, semitones, frequencyHz, harmonic] = info.param;
    return std::to_string ((int) rate) + "Hz_" + (semitones < 0 ? "down" : "up")
           + std::to_string (std::abs (semitones)) + "_" + std::to_string ((int) frequencyHz) + "Hz_"
           + (harmonic ? "harmonic" : "sine");
}

// 3 rates, 6 shifts, 4 frequencies and 2 waveforms give 144 cases.
INSTANTIATE_TEST_SUITE_P (SinesAndHarmonicTones, EngineOutputPitch,
                          testing::Combine (testing::Values (44100.0, 48000.0, 96000.0),
                                            testing::Values (-12, -7, -1, 1, 5, 12),
                                            testing::Values (82.41, 196.0, 440.0, 1000.0),
                                            testing::Bool()),
                          pitchCaseName);

// At 0 semitones the output is the input delayed by both heads' start distance: the fade length
// (2 ms, at least 8 samples) plus 4, plus the 24 ms default period, read with linear interpolation.
class EngineUnshifted : public testing::TestWithParam<double>
{
};

TEST_P (EngineUnshifted, DelaysByStartDistanceExactly)
{
    const double rate = GetParam();
    PitchShiftEngine engine;
    engine.prepare (rate, 1);

    // At 48 kHz this is 96 + 4 + 1152 = 1252 samples; at 44.1 kHz it is 88 + 4 + 1058.4 = 1150.4.
    const double expectedDelay = std::max (8.0, (double) std::lround (0.002 * rate)) + 4.0 + 0.024 * rate;
    const int length = (int) (0.3 * rate);
    // Noise, because a periodic signal would also match at a delay wrong by a whole period. The
    // fixed seed makes runs repeatable.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input ((size_t) length);
    for (auto& sample : input)
        sample = noise (random);

    const auto output = shiftMono (engine, input, 0);
    const int whole = (int) std::floor (expectedDelay);
    const float fraction = (float) (expectedDelay - whole);
    // Before the first input sample the engine's history counts as silence, so the comparison can
    // start at frame 0.
    const auto delayed = [&] (int n) { return n < 0 ? 0.0f : input[(size_t) n]; };
    for (int n = 0; n < length; ++n)
    {
        const float later = delayed (n - whole), earlier = delayed (n - whole - 1);
        // With a fraction of 0.4 the result is 0.6 of the later sample and 0.4 of the one before
        // it.
        const float expected = later + (earlier - later) * fraction;
        ASSERT_NEAR (output[(size_t) n], expected, 1e-6f) << "sample " << n;
    }
    // At ratio 1 the heads keep their distance, so nothing calls for a splice. This looks at the
    // last frame only; an earlier splice would show up in the samples compared above.
    EXPECT_FALSE (engine.isSplicing());
}

// Of these rates, 44.1 kHz is the one whose delay has a fractional part and so exercises the
// interpolation.
INSTANTIATE_TEST_SUITE_P (Rates, EngineUnshifted, testing::Values (8000.0, 44100.0, 48000.0, 96000.0));

// Splices crossfade between heads one period apart: a steady sine stays as smooth as a sine.
using SpliceParams = std::tuple<double, int, double>; // rate, semitones, frequency

class EngineSplices : public testing::TestWithParam<SpliceParams>
{
};

TEST_P (EngineSplices, KeepASineContinuous)
{
    const auto [rate, semitones, frequencyHz] = GetParam();
    PitchShiftEngine engine;
    engine.prepare (rate, 1);

    // Long enough for a few splices at +-1 semitone, where the heads drift slowly.
    const int length = (int) (1.3 * rate);
    // At +1 semitone a head gains about 0.059 samples per frame, so covering one period of 110 Hz
    // takes about 153 ms. The second left after settling has room for several splices.
    const int settle = (int) (settleSeconds * rate);
    const Tone tone = makeTone (frequencyHz, rate, length, false);
    std::vector<float> output ((size_t) length);
    int splices = 0;
    bool wasSplicing = false;
    for (int n = 0; n < length; ++n)
    {
        const float in[2] { tone.samples[(size_t) n], 0.0f };
        float out[2] {};
        engine.processFrame (semitones, in, out);
        output[(size_t) n] = out[0];
        // Counts rising edges, so a splice lasting many frames counts once.
        if (n >= settle && engine.isSplicing() && ! wasSplicing)
            ++splices;
        wasSplicing = engine.isSplicing();
    }

    // The steepest step of the shifted sine, with room for the amplitude dip of a splice.
    const double outputHz = frequencyHz * semitoneRatio (semitones);
    // A sine's steepest slope is 2 pi f / rate times its amplitude: 330 Hz at +12 and 48 kHz gives
    // about 0.086 of the amplitude per sample.
    const double sineStep = 2.0 * pi * outputHz / rate * tone.fundamentalAmplitude;
    // Without splices the smoothness check below would prove nothing.
    EXPECT_GE (splices, 2);
    // Also the step into the first settled sample.
    EXPECT_LT (largestStep (output, (size_t) settle - 1, output.size()), 1.15 * sineStep + 1e-4);
}

INSTANTIATE_TEST_SUITE_P (Shifts, EngineSplices,
                          testing::Combine (testing::Values (44100.0, 48000.0, 96000.0),
                                            testing::Values (-12, -7, -1, 1, 5, 12),
                                            testing::Values (110.0, 330.0)));

// On a signal without a period (low-passed noise) the heads read unrelated values at a splice; the
// sin^2 crossfade still moves between them without a jump.
using CrossfadeParams = std::tuple<double, int>; // rate, semitones

class EngineCrossfade : public testing::TestWithParam<CrossfadeParams>
{
};

TEST_P (EngineCrossfade, BridgesHeadsThatDisagree)
{
    const auto [rate, semitones] = GetParam();
    constexpr double cutoffHz = 300.0;
    PitchShiftEngine engine;
    engine.prepare (rate, 1);

    const int length = (int) (0.6 * rate);
    std::mt19937 random (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    // Coefficient of a one-pole low-pass, about 0.0385 at 48 kHz. Two in series keep the noise's
    // own steps small, so that a jump at a splice stands out.
    const double coefficient = 1.0 - std::exp (-2.0 * pi * cutoffHz / rate);
    std::vector<float> input ((size_t) length);
    double first = 0.0, second = 0.0, peak = 0.0;
    for (auto& sample : input)
    {
        first += coefficient * (noise (random) - first);
        second += coefficient * (first - second);
        sample = (float) second;
        peak = std::max (peak, std::abs (second));
    }
    // Scaling needs the peak of the whole signal, hence the second pass. Afterwards two heads can
    // differ by at most 1.0, which fadeSteps builds on.
    for (auto& sample : input)
        sample = (float) (sample * 0.5 / peak);

    const auto output = shiftMono (engine, input, semitones);

    // A head reading at the pitch ratio steps at most ratio times the input's largest step; the fade
    // adds its own slope across at most the full range between the two heads.
    const double headSteps = std::max (1.0, semitoneRatio (semitones)) * largestStep (input, 0, input.size());
    // sin^2 (pi x / 2) is steepest halfway, with slope pi / 2 per fade. Over a range of 2 * 0.5
    // and a 96-sample fade that is about 0.016 per sample.
    const double fadeSteps = 2.0 * 0.5 * (pi / 2.0) / engine.getFadeLength();
    EXPECT_LT (largestStep (output, 0, output.size()), 1.05 * (headSteps + fadeSteps));
}

INSTANTIATE_TEST_SUITE_P (Shifts, EngineCrossfade,
                          testing::Combine (testing::Values (44100.0, 48000.0, 96000.0),
                                            testing::Values (-7, 7)));

TEST (PitchShiftEngine, SilenceInGivesSilenceOut)
{
    for (const int semitones : { -12, -5, 0, 7, 12 })
    {
        PitchShiftEngine engine;
        engine.prepare (48000.0, 2);
        for (int n = 0; n < 48000; ++n)
        {
            const float in[2] {};
            // Preset to 1, so a frame the engine failed to write would be noticed.
            float out[2] { 1.0f, 1.0f };
            engine.processFrame (semitones, in, out);
            ASSERT_EQ (out[0], 0.0f);
            ASSERT_EQ (out[1], 0.0f);
        }
    }
}

TEST (PitchShiftEngine, FallsSilentOnceTheToneStops)
{
    PitchShiftEngine engine;
    engine.prepare (48000.0, 1);
    auto input = makeTone (220.0, 48000.0, 48000, true).samples;
    // The tone fills the first second and zeros the next. Checking starts half a second after the
    // tone stops and expects exact zeros, so no old input may still be sounding by then.
    input.resize (96000, 0.0f);
    const auto output = shiftMono (engine, input, 7);
    for (size_t n = 72000; n < output.size(); ++n)
        ASSERT_EQ (output[n], 0.0f) << "sample " << n;
}

TEST (PitchShiftEngine, ShiftsBothStereoChannelsWithSharedHeads)
{
    constexpr double rate = 48000.0;
    PitchShiftEngine engine;
    engine.prepare (rate, 2);
    const int settle = (int) (settleSeconds * rate), measure = (int) (measureSeconds * rate);
    // Two notes a fifth apart share one period (their common 110 Hz fundamental).
    const auto left = makeTone (220.0, rate, settle + measure, false).samples;
    // Both channels are spliced at the same moment by the same distance. Only a period common to
    // both, 1/110 s or about 436 samples, keeps each of them in phase.
    const auto right = makeTone (330.0, rate, settle + measure, false).samples;
    std::vector<float> outLeft (left.size()), outRight (right.size());
    for (size_t n = 0; n < left.size(); ++n)
    {
        const float in[2] { left[n], right[n] };
        float out[2] {};
        engine.processFrame (5, in, out);
        outLeft[n] = out[0];
        outRight[n] = out[1];
    }

    // The pairs hold pointers, so the output vectors are not copied into the list.
    for (const auto& [output, inputHz] : { std::pair { &outLeft, 220.0 }, std::pair { &outRight, 330.0 } })
    {
        const double targetHz = inputHz * semitoneRatio (5);
        const auto peak = findPeak (output->data() + settle, measure, rate, targetHz / semitoneRatio (1),
                                    targetHz * semitoneRatio (1));
        EXPECT_LT (std::abs (centsBetween (peak.frequencyHz, targetHz)), maxPitchErrorCents);
        EXPECT_GT (peak.amplitude, 0.35);
    }
}

TEST (PitchShiftEngine, TracksThePeriodOfASteadyTone)
{
    constexpr double rate = 48000.0;
    PitchShiftEngine engine;
    engine.prepare (rate, 1);
    const auto tone = makeTone (200.0, rate, (int) (0.3 * rate), true);
    shiftMono (engine, tone.samples, 7);
    // 48000 / 200 = 240 samples. The tone has harmonics, so locking on to the octave would give
    // 120 instead.
    EXPECT_NEAR (engine.getPeriod(), 240.0, 0.05);
}

TEST (PitchShiftEngine, ForgetsThePeriodInSilence)
{
    constexpr double rate = 48000.0;
    PitchShiftEngine engine;
    engine.prepare (rate, 1);
    auto input = makeTone (200.0, rate, (int) (0.3 * rate), true).samples;
    // One second of silence. The period must then equal the default exactly, not merely drift
    // towards it.
    input.resize (input.size() + (size_t) rate, 0.0f);
    shiftMono (engine, input, 7);
    EXPECT_EQ (engine.getPeriod(), engine.getDefaultPeriod());
}

TEST (PitchShiftEngine, LimitsTheSampleRate)
{
    PitchShiftEngine engine;
    // Rates outside 8 to 768 kHz are moved to the nearest limit and the engine still counts as
    // prepared.
    engine.prepare (5000.0, 1);
    EXPECT_TRUE (engine.isPrepared());
    EXPECT_EQ (engine.getSampleRate(), 8000.0);
    engine.prepare (1000000.0, 1);
    EXPECT_EQ (engine.getSampleRate(), 768000.0);

    for (const double invalid : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity() })
    {
        // The engine was prepared just before, so an invalid rate must also withdraw that earlier
        // state.
        engine.prepare (invalid, 1);
        EXPECT_FALSE (engine.isPrepared());
        const float in[2] { 0.5f, 0.5f };
        float out[2] { 1.0f, 1.0f };
        // An unprepared engine still writes its output: zeros, neither the input nor the preset
        // ones.
        engine.processFrame (7, in, out);
        EXPECT_EQ (out[0], 0.0f);
        EXPECT_EQ (out[1], 0.0f);
    }

    // Unlike prepare(), which refuses such a rate, the clamp function replaces it with 48 kHz.
    EXPECT_EQ (brekka::dsp::clampSampleRate (std::numeric_limits<double>::quiet_NaN()), 48000.0);
}

TEST (PitchShiftEngine, RunsAtTheHighestRate)
{
    PitchShiftEngine engine;
    engine.prepare (768000.0, 2);
    // 0.1 s still holds about 29 periods of the 293.7 Hz target.
    const int settle = (int) (0.3 * 768000.0), measure = (int) (0.1 * 768000.0);
    const auto tone = makeTone (440.0, 768000.0, settle + measure, true);
    const auto output = shiftMono (engine, tone.samples, -7);
    const double targetHz = 440.0 * semitoneRatio (-7);
    const auto peak = findPeak (output.data() + settle, measure, 768000.0, targetHz / semitoneRatio (1),
                                targetHz * semitoneRatio (1));
    EXPECT_LT (std::abs (centsBetween (peak.frequencyHz, targetHz)), maxPitchErrorCents);
}

TEST (PitchShiftEngine, LimitsTheShiftToAnOctave)
{
    PitchShiftEngine engine;
    engine.prepare (48000.0, 1);
    const float in[2] {};
    float out[2] {};
    engine.processFrame (20, in, out);
    EXPECT_EQ (engine.getAppliedSemitones(), 12);
    // A new shift waits while a splice runs, so the engine must be idle before the opposite limit
    // is tried.
    while (engine.isSplicing())
        engine.processFrame (20, in, out);
    engine.processFrame (-20, in, out);
    EXPECT_EQ (engine.getAppliedSemitones(), -12);
}

TEST (PitchShiftEngine, AppliesANewShiftWhenTheSpliceEnds)
{
    PitchShiftEngine engine;
    engine.prepare (48000.0, 1);
    const auto tone = makeTone (150.0, 48000.0, 48000, false);
    size_t n = 0;
    float out[2] {};
    const auto step = [&] (int semitones)
    {
        const float in[2] { tone.samples[n++], 0.0f };
        engine.processFrame (semitones, in, out);
    };

    // Goes on past 24000 frames until a splice is running. At -12 a head falls back half a sample
    // per frame, so one 320-sample period takes about 640 frames and the tone does not run out
    // first.
    while (n < 24000 || ! engine.isSplicing())
        step (-12);
    int framesToIdle = 0;
    while (engine.isSplicing())
    {
        step (5);
        // Also holds for the frame that finishes the splice: the request for 5 is taken up by the
        // first frame after it.
        EXPECT_EQ (engine.getAppliedSemitones(), -12);
        ++framesToIdle;
    }
    // The splice was already under way, so at most one fade length can remain.
    EXPECT_LE (framesToIdle, engine.getFadeLength());
    step (5);
    EXPECT_EQ (engine.getAppliedSemitones(), 5);
}

TEST (PitchShiftEngine, ResetReturnsToTheFirstFrame)
{
    PitchShiftEngine engine;
    engine.prepare (48000.0, 1);
    const auto tone = makeTone (150.0, 48000.0, 24000, true);
    const auto first = shiftMono (engine, tone.samples, 5);
    // Only reset(), no second prepare(). Any leftover history, head position or period would break
    // the exact comparison.
    engine.reset();
    const auto second = shiftMono (engine, tone.samples, 5);
    EXPECT_EQ (first, second);
}

TEST (PitchShiftEngine, ProcessingAndResetDoNotAllocate)
{
    PitchShiftEngine engine;
    engine.prepare (48000.0, 2);
    const auto tone = makeTone (196.0, 48000.0, 24000, true);

    // Counting starts after prepare() and makeTone(), which may allocate. The resets between
    // shifts fall inside the count.
    ScopedAllocationCounter allocations;
    for (const int semitones : { 7, -5, 0, 12 })
    {
        for (const float sample : tone.samples)
        {
            const float in[2] { sample, -sample };
            float out[2] {};
            engine.processFrame (semitones, in, out);
        }
        engine.reset();
    }
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
