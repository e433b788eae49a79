/*
 * Checks small per-sample building blocks against the formulas they follow: a one-pole low-pass, a
 * DC blocker, an attack and release follower, and helpers that smooth, clamp and flush values.
 * Frequency responses come from measureGainDb, which drives a lambda around process, so a filter
 * keeps its state between two measurements in the same test. Other cases read coefficients
 * directly or count steps, with an eye to NaN, out-of-range settings and decays that must end
 * exactly.
 */
#include "dsp/primitives/DcBlocker.h"
#include "dsp/primitives/EnvelopeCoefficients.h"
#include "dsp/primitives/OnePoleLowPass.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <limits>

using namespace brekka::dsp;
using signaltools::measureGainDb;

TEST (OnePoleLowPass, IsThreeDecibelsDownAtItsCutoff)
{
    OnePoleLowPass filter;
    filter.prepare (192000.0f);
    filter.setCutoff (1000.0f);
    EXPECT_NEAR (measureGainDb ([&] (float x) { return filter.process (x); }, 1000, 192000), -3.01, 0.05);
    EXPECT_NEAR (measureGainDb ([&] (float x) { return filter.process (x); }, 20, 192000), 0.0, 0.01);
}

TEST (OnePoleLowPass, HighPassIsInputMinusLowPass)
{
    OnePoleLowPass filter;
    filter.prepare (192000.0f);
    filter.setCutoff (720.0f);
    const auto highPass = [&] (float x) { return x - filter.process (x); };
    // First order: -3 dB near the corner, a zero at DC, 1 - a/2 at the top of the band.
    EXPECT_NEAR (measureGainDb (highPass, 720, 192000), -3.01, 0.15);
    EXPECT_NEAR (measureGainDb (highPass, 15000, 192000), 0.0, 0.15);
    // Far below the corner a first-order high-pass falls in proportion to frequency: 7 / 720 is
    // about -40.2 dB, just under the bound.
    EXPECT_LT (measureGainDb (highPass, 7, 192000, 4.0), -40.0);
}

TEST (OnePoleLowPass, CutoffIsLimited)
{
    // A fresh filter for each cutoff, so no earlier coefficient can survive a rejected value.
    // Limited cutoffs go through the same calculation as the limit itself, which is why exact
    // equality holds.
    const auto coefficientFor = [] (float cutoff)
    {
        OnePoleLowPass filter;
        filter.prepare (48000.0f);
        filter.setCutoff (cutoff);
        return filter.coefficient;
    };
    EXPECT_EQ (coefficientFor (1.0f), coefficientFor (5.0f));
    EXPECT_EQ (coefficientFor (std::numeric_limits<float>::quiet_NaN()), coefficientFor (5.0f));
    EXPECT_EQ (coefficientFor (40000.0f), coefficientFor (0.49f * 48000.0f));
}

TEST (OnePoleLowPass, DecayingStateBecomesExactlyZero)
{
    OnePoleLowPass filter;
    filter.prepare (48000.0f);
    filter.setCutoff (1000.0f);
    filter.process (1.0f);
    int steps = 0;
    // The step limit turns a decay that stalls at a tiny value into a failure instead of an
    // endless loop.
    while (filter.process (0.0f) != 0.0f && steps < 100000)
        ++steps;
    EXPECT_LT (steps, 100000);
    EXPECT_EQ (filter.state, 0.0f);
}

TEST (DcBlocker, PoleFollowsTheRateWithinItsLimits)
{
    DcBlocker blocker;
    EXPECT_EQ (blocker.R, 0.995f);
    blocker.prepare (192000.0f);
    EXPECT_FLOAT_EQ (blocker.R, 1.0f - 31.415926f / 192000.0f);
    // The formula would give 1 - 31.416 / 200 = 0.843, so the lower limit applies. At 1e7 it would
    // give 0.999997, above the upper limit.
    blocker.prepare (200.0f);
    EXPECT_EQ (blocker.R, 0.9f);
    blocker.prepare (1e7f);
    EXPECT_EQ (blocker.R, 0.99999f);
}

TEST (DcBlocker, RemovesAConstantAndPassesTheBand)
{
    DcBlocker blocker;
    blocker.prepare (48000.0f);
    float y = 0.0f;
    // One second is about 31 time constants of the pole (48000 / 31.416 = 1528 samples each),
    // ample for the step to die away.
    for (int i = 0; i < 48000; ++i)
        y = blocker.process (0.5f);
    EXPECT_LT (std::abs (y), 1e-6f);
    EXPECT_NEAR (measureGainDb ([&] (float x) { return blocker.process (x); }, 1000, 48000), 0.0, 0.01);
    // The corner lies near 5 Hz.
    EXPECT_NEAR (measureGainDb ([&] (float x) { return blocker.process (x); }, 5, 48000, 4.0), -3.0, 0.3);
}

TEST (EnvelopeCoefficients, FollowerMeetsItsTimeConstants)
{
    EnvelopeCoefficients envelope;
    // Must be set before setTimes, which turns the times into per-sample coefficients.
    envelope.sampleRate = 48000.0f;
    envelope.setTimes (2.0f, 45.0f);

    float level = 0.0f;
    for (int i = 0; i < 96; ++i) // 2 ms
        level = envelope.follow (level, 1.0f);
    EXPECT_NEAR (level, 1.0 - std::exp (-1.0), 0.005);

    // Settles the level at 1 first, so that the release starts from a known height and one time
    // constant leaves 1/e, about 0.368.
    for (int i = 0; i < 48000; ++i)
        level = envelope.follow (level, 1.0f);
    for (int i = 0; i < 2160; ++i) // 45 ms
        level = envelope.follow (level, 0.0f);
    EXPECT_NEAR (level, std::exp (-1.0), 0.005);
}

TEST (EnvelopeCoefficients, TimesHaveALowerLimit)
{
    EnvelopeCoefficients a, b;
    // Zero and negative times must give the same coefficients as 0.01, so the lower limit is no
    // smaller than that.
    a.setTimes (0.0f, -5.0f);
    b.setTimes (0.01f, 0.01f);
    EXPECT_EQ (a.attack, b.attack);
    EXPECT_EQ (a.release, b.release);
}

TEST (DspMath, FlushSmoothAndClamp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (flushDenormal (1e-21f), 0.0f);
    // The threshold applies to the magnitude: 1e-21 is flushed, while -1e-20 is kept with its
    // sign.
    EXPECT_EQ (flushDenormal (-1e-20f), -1e-20f);
    EXPECT_EQ (flushDenormal (nan), 0.0f);
    EXPECT_EQ (clamp01 (nan), 0.0f);
    EXPECT_EQ (clamp01 (-0.5f), 0.0f);
    EXPECT_EQ (clamp01 (2.0f), 1.0f);
    EXPECT_EQ (clamp01 (0.25f), 0.25f);
}

// The smoothing times the units use, at the rates they run at, follow the exponential and then reach
// their target exactly within ln(1e5) time constants (where the remaining step falls below 1e-5).
TEST (DspMath, SmoothingReachesItsTargetExactly)
{
    struct Case
    {
        double timeMs, rate;
    };
    // Long time constants are the hard cases: 15 ms at 768 kHz is 11520 samples, so a plain float
    // update towards 1 would stall about 3e-4 short, where its steps round to nothing.
    for (const auto& c : {Case{8.0, 44100.0}, Case{8.0, 192000.0}, Case{15.0, 176400.0}, Case{15.0, 384000.0},
                          Case{15.0, 768000.0}, Case{110.0, 48000.0}})
        for (float target : {1.0f, 0.66f, 0.2234f, 3.1622777f})
        {
            const double timeConstant = c.timeMs * 0.001 * c.rate;
            const float coefficient = std::exp (-1.0f / (float)timeConstant);
            float current = 0.0f;
            int steps = 0, stepsToOnePercent = 0;
            while (current != target && steps < 10000000)
            {
                smoothTowards (current, target, coefficient);
                ++steps;
                // Recorded once, at the first step within 1 %. From zero the remaining distance is
                // exp (-n / timeConstant), so 352.8 samples (8 ms at 44.1 kHz) should take about
                // 1625 steps.
                if (stepsToOnePercent == 0 && std::abs (current - target) < 0.01f * target)
                    stepsToOnePercent = steps;
            }
            EXPECT_EQ (current, target) << c.timeMs << " ms at " << c.rate;
            EXPECT_NEAR (stepsToOnePercent / (timeConstant * std::log (100.0)), 1.0, 0.01);
            EXPECT_LE (steps, timeConstant * std::log (target / 1e-5) * 1.01)
                << c.timeMs << " ms at " << c.rate;
        }
}
