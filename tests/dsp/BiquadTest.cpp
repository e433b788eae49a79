/*
 * Tests the biquad section in three ways: measured gains against known targets, limits on the
 * design parameters, and the handling of the two state variables. designed makes coefficients from
 * a single setter call, so a design can be written as an expression; gainOf runs such a design
 * through a new section and measures it at one frequency. The gain targets sit in a table that
 * feeds one parameterised test, while the remaining tests compare coefficients or drive a section
 * directly.
 */
#include "dsp/primitives/Biquad.h"
#include "tests/dsp/SignalTools.h"

#include <gtest/gtest.h>

#include <limits>

using brekka::dsp::Biquad;
using brekka::dsp::BiquadCoefficients;
using signaltools::measureGainDb;

namespace
{
// Compares exactly, without a tolerance: a limited request should go through the same arithmetic
// as a request for the limit itself. A NaN coefficient makes the result false, since NaN is not
// equal even to itself, so a design spoilt by NaN cannot pass as a match.
bool sameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Uses a new section for each measurement, so no state left from an earlier design affects the
// gain.
double gainOf (const BiquadCoefficients& design, double frequency, double sampleRate)
{
    Biquad section;
    section.setCoefficients (design);
    return measureGainDb ([&] (float x) { return section.process (x); }, frequency, sampleRate);
}
} // namespace

TEST (Biquad, NewSectionPassesItsInputUnchanged)
{
    Biquad section;
    // The values change from sample to sample so that any leftover of an earlier input would show
    // in a later output; the comparison is exact.
    for (float x : {0.5f, -1.0f, 3.25f, 0.0f, 1e-3f})
        EXPECT_EQ (section.process (x), x);
}

TEST (Biquad, SettersKeepTheStates)
{
    Biquad section;
    section.setLowPass (48000.0f, 1000.0f, 0.707f);
    // Ten samples of a constant 1 move the states away from zero. The setters below must then
    // replace only the coefficients, because clearing the states would disturb a signal that is
    // running.
    for (int i = 0; i < 10; ++i)
        section.process (1.0f);
    const float s1 = section.s1, s2 = section.s2;
    section.setPeaking (48000.0f, 500.0f, 1.0f, 6.0f);
    section.setHighShelf (48000.0f, 500.0f, 0.7f, 6.0f);
    EXPECT_EQ (section.s1, s1);
    EXPECT_EQ (section.s2, s2);
    // Without this check the two comparisons above could pass as 0 == 0 and prove nothing.
    EXPECT_NE (s1, 0.0f);
}

// One row of the response table: a finished design, the rate it was made for, and the gain
// expected at one probe frequency. sampleRate must match the rate given to the setter, or the
// probe lands elsewhere on the curve.
struct ResponseCase
{
    const char* name;
    BiquadCoefficients design;
    // Some rows compute these values. For the low-pass stop row W is about 11.7, which puts the
    // target near -42.7 dB; the band-pass edge row probes at 1150 x 1.3156, about 1513 Hz. The
    // tolerance is in decibels too.
    double sampleRate, probeHz, expectedDb, toleranceDb;
};

// The setter has to take its argument by reference, since it fills in c and its return value is
// ignored.
BiquadCoefficients designed (auto&& setter)
{
    BiquadCoefficients c;
    setter (c);
    return c;
}

// Empty on purpose: it only ties the parameter type to the test.
class BiquadResponse : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P (BiquadResponse, MeetsItsTarget)
{
    const auto& c = GetParam();
    // The name is added to the message because the test framework identifies the rows only by
    // their index.
    EXPECT_NEAR (gainOf (c.design, c.probeHz, c.sampleRate), c.expectedDb, c.toleranceDb) << c.name;
}

// Targets: -3.01 dB at the corner of a Butterworth pass, the peak gain at the centre, the full shelf
// gain far from the corner and half of it at the corner, unity far away.
INSTANTIATE_TEST_SUITE_P (
    Designs, BiquadResponse,
    ::testing::Values (
        ResponseCase{"low-pass corner", designed ([] (auto& c) { c.setLowPass (48000, 1000, 0.70710678f); }),
                     48000, 1000, -3.01, 0.02},
        ResponseCase{"low-pass band", designed ([] (auto& c) { c.setLowPass (48000, 1000, 0.70710678f); }),
                     48000, 50, 0.0, 0.02},
        // Butterworth through the bilinear transform: 1/sqrt(1 + W⁴), W = tan(πf/fs)/tan(πfc/fs).
        ResponseCase{"low-pass stop", designed ([] (auto& c) { c.setLowPass (48000, 1000, 0.70710678f); }),
                     48000, 10000,
                     -10 * std::log10 (1 + std::pow (std::tan (signaltools::pi * 10 / 48) /
                                                         std::tan (signaltools::pi / 48),
                                                     4)),
                     0.05},
        ResponseCase{"high-pass corner",
                     designed ([] (auto& c) { c.setHighPass (48000, 1000, 0.70710678f); }), 48000, 1000,
                     -3.01, 0.02},
        ResponseCase{"high-pass band", designed ([] (auto& c) { c.setHighPass (48000, 1000, 0.70710678f); }),
                     48000, 12000, 0.0, 0.05},
        ResponseCase{"high-pass 15 Hz", designed ([] (auto& c) { c.setHighPass (48000, 15, 0.707f); }), 48000,
                     15, -3.01, 0.05},
        ResponseCase{"band-pass centre", designed ([] (auto& c) { c.setBandPass (192000, 1150, 1.8f); }),
                     192000, 1150, 0.0, 0.02},
        // Upper -3 dB point of a band-pass with Q 1.8: f0·(sqrt(1 + 1/(4Q²)) + 1/(2Q)).
        ResponseCase{"band-pass edge", designed ([] (auto& c) { c.setBandPass (192000, 1150, 1.8f); }),
                     192000, 1150 * (std::sqrt (1.0 + 1.0 / (4 * 1.8 * 1.8)) + 1.0 / (2 * 1.8)), -3.01, 0.05},
        ResponseCase{"peak boost", designed ([] (auto& c) { c.setPeaking (48000, 1000, 1.2f, 6.0f); }), 48000,
                     1000, 6.0, 0.02},
        ResponseCase{"peak cut", designed ([] (auto& c) { c.setPeaking (192000, 700, 0.9f, -7.5f); }), 192000,
                     700, -7.5, 0.02},
        ResponseCase{"peak far away", designed ([] (auto& c) { c.setPeaking (48000, 1000, 1.2f, 6.0f); }),
                     48000, 20, 0.0, 0.05},
        ResponseCase{"low shelf floor", designed ([] (auto& c) { c.setLowShelf (96000, 300, 0.7f, 9.0f); }),
                     96000, 15, 9.0, 0.1},
        ResponseCase{"low shelf corner", designed ([] (auto& c) { c.setLowShelf (96000, 300, 0.7f, 9.0f); }),
                     96000, 300, 4.5, 0.05},
        ResponseCase{"low shelf top", designed ([] (auto& c) { c.setLowShelf (96000, 300, 0.7f, 9.0f); }),
                     96000, 15000, 0.0, 0.05},
        ResponseCase{"high shelf top",
                     designed ([] (auto& c) { c.setHighShelf (192000, 1600, 0.7f, -16.0f); }), 192000, 40000,
                     -16.0, 0.15},
        ResponseCase{"high shelf corner",
                     designed ([] (auto& c) { c.setHighShelf (192000, 1600, 0.7f, -16.0f); }), 192000, 1600,
                     -8.0, 0.05},
        ResponseCase{"high shelf floor",
                     designed ([] (auto& c) { c.setHighShelf (192000, 1600, 0.7f, -16.0f); }), 192000, 30,
                     0.0, 0.05}));

TEST (BiquadCoefficients, FrequenciesAreLimited)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // q has a default so that the same helper serves the frequency checks and the Q checks below.
    const auto lowPass = [] (float f, float q = 0.707f)
    { return designed ([=] (auto& c) { c.setLowPass (48000, f, q); }); };
    const auto highPass = [] (float f)
    { return designed ([=] (auto& c) { c.setHighPass (48000, f, 0.707f); }); };
    const auto peak = [] (float f)
    { return designed ([=] (auto& c) { c.setPeaking (48000, f, 1.0f, 3.0f); }); };

    // The lower limit depends on the design: 10 Hz for the low-pass and the peak, but 5 Hz for the
    // high-pass.
    EXPECT_TRUE (sameCoefficients (lowPass (3.0f), lowPass (10.0f)));
    // NaN has to end at the lower limit. A clamp that let it through would carry it into the
    // coefficients, and from there into the states.
    EXPECT_TRUE (sameCoefficients (lowPass (nan), lowPass (10.0f)));
    EXPECT_TRUE (sameCoefficients (highPass (3.0f), highPass (5.0f)));
    EXPECT_TRUE (sameCoefficients (highPass (nan), highPass (5.0f)));
    EXPECT_TRUE (sameCoefficients (peak (2.0f), peak (10.0f)));
    // The upper limit is 0.49 of the rate, here 23520 Hz, just under half the rate (24000 Hz).
    // Both requests, 30000 and 40000 Hz, lie above that half.
    EXPECT_TRUE (sameCoefficients (lowPass (30000.0f), lowPass (0.49f * 48000.0f)));
    EXPECT_TRUE (sameCoefficients (peak (40000.0f), peak (0.49f * 48000.0f)));
    // Q is limited from below at 0.05, so a Q of 0 gives a usable design. The next line shows that
    // 0.1 is still distinct from 0.05, which rules out a higher limit that would make both equal.
    EXPECT_TRUE (sameCoefficients (lowPass (1000.0f, 0.0f), lowPass (1000.0f, 0.05f)));
    EXPECT_FALSE (sameCoefficients (lowPass (1000.0f, 0.05f), lowPass (1000.0f, 0.1f)));

    const auto bandPass = [] (float f)
    { return designed ([=] (auto& c) { c.setBandPass (48000, f, 1.0f); }); };
    const auto shelf = [] (float f)
    { return designed ([=] (auto& c) { c.setLowShelf (48000, f, 0.7f, 6.0f); }); };
    EXPECT_TRUE (sameCoefficients (bandPass (30000.0f), bandPass (0.49f * 48000.0f)));
    EXPECT_TRUE (sameCoefficients (shelf (30000.0f), shelf (0.49f * 48000.0f)));
}

TEST (BiquadCoefficients, ZeroDecibelPeakIsFlat)
{
    const auto c = designed ([] (auto& d) { d.setPeaking (48000, 1150, 1.2f, 0.0f); });
    // At 0 dB the numerator must equal the denominator, so that the two cancel at every frequency.
    // The coefficients are compared exactly; only the measured gain gets a tolerance, because
    // filtering and measuring round.
    EXPECT_EQ (c.b0, 1.0f);
    EXPECT_EQ (c.b1, c.a1);
    EXPECT_EQ (c.b2, c.a2);
    EXPECT_NEAR (gainOf (c, 1150, 48000), 0.0, 1e-4);
}

// A decaying recursion can linger at extremely small values, where arithmetic is slow on many
// processors, or stick at one through rounding. The states must therefore reach zero itself, not
// just come close.
TEST (Biquad, DecayingStatesBecomeExactlyZero)
{
    Biquad section;
    section.setLowPass (48000, 1000, 0.707f);
    section.process (1.0f);
    int steps = 0;
    // The cap, about two seconds at 48000 Hz, turns a state that never reaches zero into a failed
    // check below instead of an endless loop.
    while ((section.s1 != 0.0f || section.s2 != 0.0f) && steps < 100000)
    {
        section.process (0.0f);
        ++steps;
    }
    EXPECT_LT (steps, 100000);
    EXPECT_EQ (section.process (0.0f), 0.0f);
}
