/*
 * Checks the log-cosh functions against exact formulas, then the clippers built on integrals
 * against their memoryless curves. An anti-aliased clipper returns the mean of its curve between
 * the previous input and the present one, so its output depends on history. For that reason the
 * tests make new instances, feed a value twice to read the plain curve, or compare with the curve
 * at the midpoint of a short step. The last test measures what the method is for: less energy
 * folded into the audible band.
 */
#include "dsp/primitives/AsymmetricTanhClipper.h"
#include "dsp/primitives/HardClipAdaa.h"
#include "dsp/primitives/LogCosh.h"
#include "dsp/primitives/TanhAdaa.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace brekka::dsp;

TEST (LogCosh, MatchesItsDefinition)
{
    for (double x : {0.0, 1e-4, 0.01, 0.2, 0.4999, 0.5, 0.75, 1.0, 3.0, 10.0, 40.0})
    {
        // The tolerance is absolute up to 1 and relative above it, so 4e-5 is allowed at 40. The
        // inputs 0.4999 and 0.5 lie on both sides of a branch.
        const long double reference = std::log (std::cosh ((long double)x));
        EXPECT_NEAR (logCosh ((float)x), (double)reference, 1e-6 * std::max (1.0, x)) << x;
    }
}

TEST (LogCosh, BranchesAgreeAndLargeValuesStayFinite)
{
    // The slope of log(cosh x) is tanh x, and tanh 0.5 = 0.4621172. Going back 1e-4 from 0.5 must
    // lower the value by that slope times 1e-4; a gap between the branches would break this.
    EXPECT_NEAR (logCosh (0.4999f), logCosh (0.5f) - 0.4621172f * 1e-4f, 1e-6f);
    // For large x the function tends to x - ln 2. Computing cosh first would overflow long before
    // 1e30.
    EXPECT_FLOAT_EQ (logCosh (1000.0f), 1000.0f - 0.6931472f);
    EXPECT_TRUE (std::isfinite (logCosh (1e30f)));
}

// The clippers' integrals need absolute accuracy at any size: their differences are divided by
// segments as short as 1e-5.
TEST (LogCosh, DoubleVersionIsAbsolutelyAccurateEverywhere)
{
    double worst = 0.0;
    for (int i = 0; i <= 160000; ++i)
    {
        const double x = i * 1e-4;
        // Equal to log(cosh x), but written with a decaying exponential so that nothing overflows
        // or cancels badly as x grows.
        const long double reference = x + std::log1p (std::exp (-2.0L * x)) - std::log (2.0L);
        worst = std::max (worst, (double)std::abs (logCoshAbsolute (x) - reference));
    }
    // Two integrals each wrong by 1e-10, divided by a step of 1e-5, put an error of up to 2e-5
    // into the output.
    EXPECT_LT (worst, 1e-10);
    // From 12 on, the term left out of x - ln 2 is log(1 + e^-24), about 4e-11, which is within
    // the tolerance. That tolerance grows above 1000 to follow the precision of a double.
    for (double x : {11.999999, 12.0, 100.0, 1000.0, 1e6})
        EXPECT_NEAR (logCoshAbsolute (x), x - 0.69314718055994530942, 1e-10 * std::max (1.0, x / 1e3)) << x;
    EXPECT_TRUE (std::isnan (logCoshAbsolute (std::numeric_limits<double>::quiet_NaN())));
}

namespace
{
// One clipper under test: a fresh instance behind two functions, and its memoryless curve.
struct ClipperUnderTest
{
    const char* name;
    // Each call builds a clipper with its own history. The returned function holds it by shared
    // pointer, so copies of that function share one state.
    std::function<std::function<float (float)>()> make;
    std::function<double (double)> curve;
};

std::vector<ClipperUnderTest> allClippers()
{
    auto asymmetric = []
    {
        auto clipper = std::make_shared<AsymmetricTanhClipper>();
        clipper->configure (0.03f, 0.06f);
        return std::function<float (float)> ([clipper] (float x) { return clipper->process (x); });
    };
    // The curve at rest: with x = 0 the biased input is 0.03, and subtracting this value, about
    // 0.02999, brings the output back to 0.
    const double offset = std::tanh (1.06 * 0.03) / 1.06;
    return {
        {"tanh",
         []
         {
             auto clipper = std::make_shared<TanhAdaa>();
             return std::function<float (float)> ([clipper] (float x) { return clipper->process (x); });
         },
         [] (double u) { return std::tanh (u); }},
        {"hard",
         []
         {
             auto clipper = std::make_shared<HardClipAdaa>();
             return std::function<float (float)> ([clipper] (float x) { return clipper->process (x); });
         },
         [] (double u) { return std::clamp (u, -1.0, 1.0); }},
        {"asymmetric", asymmetric,
         [offset] (double x)
         {
             // The drive is chosen by the sign of the biased input, so it changes at x = -0.03,
             // not at 0. Dividing by k keeps the slope at 1 on both sides of that point.
             const double u = x + 0.03, k = u >= 0 ? 1.06 : 0.967;
             return std::tanh (k * u) / k - offset;
         }},
    };
}
} // namespace

TEST (AntiAliasedClippers, SameValueTwiceGivesTheCurve)
{
    for (const auto& c : allClippers())
        for (float v : {-3.0f, -0.4f, 0.0f, 0.3f, 0.9f, 5.0f})
        {
            auto clip = c.make();
            // The first call moves the history to v. The second then has a step of zero length and
            // must return the curve itself.
            clip (v);
            EXPECT_NEAR (clip (v), c.curve (v), 1e-6) << c.name << " " << v;
        }
}

TEST (AntiAliasedClippers, FirstSampleAfterResetIsTheMeanFromZero)
{
    TanhAdaa tanhClipper;
    // Leaves a history other than 0, so that reset has something to clear.
    tanhClipper.process (0.7f);
    tanhClipper.reset();
    EXPECT_NEAR (tanhClipper.process (2.0f), std::log (std::cosh (2.0)) / 2.0, 1e-6);

    HardClipAdaa hardClipper;
    hardClipper.process (-0.2f);
    hardClipper.reset();
    // The integral of the hard curve is x²/2 up to 1 and x - 0.5 above it. From 0 to 3 the mean is
    // 2.5 / 3 = 0.833, and the repeated 3 on the next line gives the full 1.
    EXPECT_NEAR (hardClipper.process (3.0f), (3.0 - 0.5) / 3.0, 1e-6);
    EXPECT_NEAR (hardClipper.process (3.0f), 1.0, 1e-7);
}

TEST (AsymmetricTanhClipper, DerivesDrivesAndOffsetSoThatZeroGivesZero)
{
    AsymmetricTanhClipper clipper;
    clipper.configure (0.03f, 0.06f);
    EXPECT_FLOAT_EQ (clipper.getPositiveDrive(), 1.06f);
    EXPECT_FLOAT_EQ (clipper.getNegativeDrive(), 0.967f);
    EXPECT_NEAR (clipper.getOutputOffset(), 0.029989893f, 1e-8f);

    for (int i = 0; i < 4; ++i)
        clipper.process (0.0f);
    EXPECT_NEAR (clipper.process (0.0f), 0.0f, 1e-9f);

    // The two ceilings differ by polarity.
    for (int i = 0; i < 3; ++i)
        clipper.process (50.0f);
    // 1/1.06 - 0.02999 = 0.9134 above, against -1/0.967 - 0.02999 = -1.0641 below.
    EXPECT_NEAR (clipper.process (50.0f), 1.0 / 1.06 - 0.029989893, 1e-6);
    for (int i = 0; i < 3; ++i)
        clipper.process (-50.0f);
    EXPECT_NEAR (clipper.process (-50.0f), -1.0 / 0.967 - 0.029989893, 1e-6);
}

// Ramps at the magnitudes that high drive produces, with steps from just above the minimum segment
// up: the output must follow the memoryless curve within 1 %.
TEST (AntiAliasedClippers, StayAccurateAtLargeInputs)
{
    for (const auto& c : allClippers())
        for (double start : {30.0, -30.0, 300.0, -300.0, 511.995, 1000.0, -1000.0})
            for (double step : {1.2e-5, 1e-4, 1e-3, 3e-2})
            {
                auto clip = c.make();
                double worst = 0.0;
                float previous = (float)start;
                clip (previous);
                for (int i = 1; i < 400; ++i)
                {
                    // Each third sample goes to the other side of start, so steps vary in size and
                    // direction: from 30 with step 1e-4 come 30.0002, 29.9997, 30.0004. Near 1000
                    // neighbouring floats are 6.1e-5 apart, so the smallest steps often round to
                    // no step at all.
                    const float x = (float)(start + step * i * (i % 3 == 0 ? -1.0 : 1.0));
                    const double expected = c.curve (0.5 * ((double)x + previous));
                    worst = std::max (worst, std::abs (clip (x) - expected) / std::abs (expected));
                    previous = x;
                }
                EXPECT_LT (worst, 0.01) << c.name << " at " << start << " step " << step;
            }
}

// A slow, very large sine crosses the knee at full speed and rests on the flat tops.
TEST (AntiAliasedClippers, FollowALargeSlowSine)
{
    for (const auto& c : allClippers())
    {
        auto clip = c.make();
        double worst = 0.0;
        float previous = 0.0f;
        for (int i = 0; i < 20000; ++i)
        {
            const float x = (float)(1000.0 * std::sin (2.0 * 3.14159265358979 * 5.0 * i / 192000.0));
            const float y = clip (x);
            const double mid = 0.5 * ((double)x + previous);
            // Around zero the relative error would divide by almost nothing, so only the limited
            // parts are judged. The 20000 samples cover just over half a cycle, which reaches both
            // polarities.
            if (std::abs (mid) > 3.0)
                worst = std::max (worst, std::abs (y - c.curve (mid)) / std::abs (c.curve (mid)));
            previous = x;
        }
        EXPECT_LT (worst, 0.01) << c.name;
    }
}

// A voicing switch re-expresses the history in the new shape: right after the switch the clipper
// gives what one configured that way from the start gives.
TEST (AsymmetricTanhClipper, ReconfiguringGivesNoSpike)
{
    AsymmetricTanhClipper switched, reference;
    switched.configure (0.015f, 0.08f);
    reference.configure (0.045f, 0.06f);

    double worstAfterSwitch = 0.0;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = 0.8f * std::sin (0.01f * (float)i);
        // The previous integral belongs to the old shape. Left as it was, it would be subtracted
        // from one of the new shape and divided by a step of at most 0.008, turning a mismatch of
        // 0.001 into an error of 0.125 or more.
        if (i == 1000)
            switched.configure (0.045f, 0.06f);
        const float a = switched.process (x), b = reference.process (x);
        if (i >= 1000)
            worstAfterSwitch = std::max (worstAfterSwitch, (double)std::abs (a - b));
    }
    EXPECT_LT (worstAfterSwitch, 1e-5);
}

TEST (AsymmetricTanhClipper, SameConfigurationChangesNothing)
{
    AsymmetricTanhClipper a, b;
    a.configure (0.03f, 0.06f);
    b.configure (0.03f, 0.06f);
    for (int i = 0; i < 100; ++i)
    {
        const float x = std::sin (0.05f * (float)i) * 4.0f;
        // Repeated before each sample, while b is configured once; the outputs must match exactly.
        a.configure (0.03f, 0.06f);
        EXPECT_EQ (a.process (x), b.process (x));
    }
}

// Driven with a loud 7 kHz sine at four times 48 kHz, the anti-aliased clipper folds far less energy
// into the audible band below 20 kHz than the memoryless curve.
TEST (AntiAliasedClippers, FoldFarLessThanThePlainCurve)
{
    constexpr int n = 16384;
    constexpr int fundamentalBin = 597; // periodic in the block, near 7 kHz at 192 kHz
    constexpr double rate = 192000.0;
    const auto foldedIntoBand = [&] (auto&& clip)
    {
        std::vector<float> y (n);
        // Two periods are played and the second is kept, so the start from an empty history does
        // not appear in the spectrum.
        for (int i = 0; i < 2 * n; ++i)
        {
            const double phase = 2.0 * signaltools::pi * fundamentalBin * (double)i / n;
            const float v = clip ((float)(20.0 * std::sin (phase)));
            if (i >= n)
                y[(size_t)(i - n)] = v;
        }
        const auto power = signaltools::powerSpectrum (y);
        double folded = 0.0;
        // Starts above DC and ends at bin 1705, just below 20 kHz. True harmonics there are
        // multiples of 597 and are skipped; folded ones land elsewhere. Harmonic 27 would be bin
        // 16119 and folds to 16384 - 16119 = 265, about 3.1 kHz.
        for (int k = 1; k < (int)(20000.0 / rate * n); ++k)
            if (k % fundamentalBin != 0)
                folded += power[(size_t)k];
        // Relative to the fundamental, so a small difference in level between the two clippers
        // does not count.
        return folded / power[fundamentalBin];
    };
    HardClipAdaa antiAliased;
    const double adaa = foldedIntoBand ([&] (float x) { return antiAliased.process (x); });
    const double memoryless = foldedIntoBand ([] (float x) { return HardClipAdaa::curve (x); });
    EXPECT_LT (10.0 * std::log10 (adaa / memoryless), -20.0);
}
